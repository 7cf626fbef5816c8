#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Kelvara and runs every test: the
# ordinary build's suite, a short libFuzzer run of each fuzz target (clang),
# and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${KELVARA_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${KELVARA_FUZZ_SECONDS:-60}"
fi

if [ "${KELVARA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARA_SANITIZE=ON -DKELVARA_BUILD_BENCH=OFF
  cmake --build build-sanitize -j"$jobs"
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
