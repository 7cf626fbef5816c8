#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Kelvara and runs every test: the
# ordinary build's suite (with the Debian package test), a short libFuzzer run
# of each fuzz target (clang), and the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when
# anything fails. The builds are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh --run --test

cmake --preset ordinary
cmake --build --preset ordinary -j"$jobs"
ctest --preset ordinary -j"$jobs"

if [ "${KELVARA_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${KELVARA_FUZZ_SECONDS:-60}"
fi

if [ "${KELVARA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake --preset sanitize
  cmake --build --preset sanitize -j"$jobs"
  ctest --preset sanitize -j"$jobs"
fi
