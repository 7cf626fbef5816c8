#!/usr/bin/env bash
# Sets up a fresh Debian 12 or 13 machine, builds Kelvara and runs every test:
# the ordinary build's suite (with the Debian package test), the window tests
# of a build without Qt's private headers, a short libFuzzer run of each fuzz
# target (clang), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, once more without the x86-64 assembly, and the
# arithmetic's suites cross-built for arm64 and s390x under qemu
# (scripts/test-cross.sh). Exits non-zero when anything fails, and says how
# long each stage took. The builds are the presets of CMakePresets.json.
#
# KELVARA_SKIP_FUZZ=1, KELVARA_SKIP_SANITIZE=1, KELVARA_SKIP_PORTABLE=1 and
# KELVARA_SKIP_CROSS=1 leave stages out; KELVARA_CROSS_ARCHES (default
# "arm64 s390x") names the cross stages.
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

cross_arches=()
[ "${KELVARA_SKIP_CROSS:-0}" = 1 ] || read -ra cross_arches <<<"${KELVARA_CROSS_ARCHES-arm64 s390x}"

deps=(--run --test)
[ "${KELVARA_PIUPARTS:-0}" != 1 ] || deps+=(--piuparts)
[ ${#cross_arches[@]} -eq 0 ] || deps+=("--cross=$(IFS=,; echo "${cross_arches[*]}")")
timed "installing what is missing" scripts/install-deps.sh "${deps[@]}"

# Configures, builds and tests one preset of CMakePresets.json.
preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j"$jobs"
  ctest --preset "$1" -j"$jobs"
}
timed "ordinary build and suite" preset ordinary

# The window tests again with number fields that are plain QLineEdits, as a
# build without Qt's private headers has them.
if [ "${KELVARA_SKIP_PLAIN:-0}" != 1 ]; then
  timed "plain-field build and window tests" preset plain
fi

if [ "${KELVARA_SKIP_FUZZ:-0}" != 1 ]; then
  timed "fuzzing" bash scripts/fuzz.sh "${KELVARA_FUZZ_SECONDS:-60}"
fi

if [ "${KELVARA_SKIP_SANITIZE:-0}" != 1 ]; then
  timed "sanitizer build and suite" preset sanitize
fi
if [ "${KELVARA_SKIP_PORTABLE:-0}" != 1 ]; then
  timed "portable build and suite (no assembly)" bash scripts/test-cross.sh portable
fi

for arch in "${cross_arches[@]}"; do
  timed "$arch build and suites under qemu" bash scripts/test-cross.sh "$arch"
done
echo "== scripts/test.sh passed in $((SECONDS - stage_start)) s on $jobs cores"
