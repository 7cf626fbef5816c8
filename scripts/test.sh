#!/usr/bin/env bash
# Sets up a fresh Debian 12 or 13 machine, builds Kelvara and runs every test:
# the ordinary build's suite (with the Debian package test), the window tests
# of a build without Qt's private headers, a short libFuzzer run of each fuzz
# target (clang), and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero when anything fails, and says how
# long each stage took. The builds are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

stage_start=$SECONDS
timed() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

deps=(--run --test)
[ "${KELVARA_PIUPARTS:-0}" != 1 ] || deps+=(--piuparts)
timed "installing what is missing" scripts/install-deps.sh "${deps[@]}"

ordinary() {
  cmake --preset ordinary
  cmake --build --preset ordinary -j"$jobs"
  ctest --preset ordinary -j"$jobs"
}
timed "ordinary build and suite" ordinary

# The window tests again with number fields that are plain QLineEdits, as a
# build without Qt's private headers has them.
plain() {
  cmake --preset plain
  cmake --build --preset plain -j"$jobs"
  ctest --preset plain -j"$jobs"
}
if [ "${KELVARA_SKIP_PLAIN:-0}" != 1 ]; then
  timed "plain-field build and window tests" plain
fi

if [ "${KELVARA_SKIP_FUZZ:-0}" != 1 ]; then
  timed "fuzzing" bash scripts/fuzz.sh "${KELVARA_FUZZ_SECONDS:-60}"
fi

sanitized() {
  cmake --preset sanitize
  cmake --build --preset sanitize -j"$jobs"
  ctest --preset sanitize -j"$jobs"
}
if [ "${KELVARA_SKIP_SANITIZE:-0}" != 1 ]; then
  timed "sanitizer build and suite" sanitized
fi
echo "== scripts/test.sh passed in $((SECONDS - stage_start)) s on $jobs cores"
