#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what building and running Kelvara
# needs, builds the program as the package does and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --run
cmake --preset package
cmake --build --preset run -j"$(nproc)"
exec build-package/ui/kelvara "$@"
