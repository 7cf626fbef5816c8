#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Kelvara and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kelvara
exec build/ui/kelvara "$@"
