#!/usr/bin/env bash
# Builds and tests Kelvara's arithmetic beyond the x86-64 assembly:
#
#   scripts/test-cross.sh [arm64|s390x|portable|all]...   (default: all)
#
# portable: x86-64 with the assembly and intrinsics left out (KELVARA_PORTABLE),
#           the whole suite, window included.
# arm64:    nat, bits, radix and calc with their tests, cross-built with Debian's
#           g++-aarch64-linux-gnu against the arm64 GMP package and run
#           under qemu-aarch64-static.
# s390x:    the same for s390x, which is big-endian.
#
# Every stage prints its time. On two cores a whole cross stage takes four
# minutes or more, most of it in qemu, so on a machine of fewer than
# KELVARA_CROSS_FULL_CORES cores (default 4) the cross stages build and run
# only the word core's and the radix layer's suites (nat_tests,
# bitstring_tests, radix_tests: every procedure whose result could depend on
# byte order or the word kernels), under half of that, and leave out
# calc_tests, the layer checks and the fuzz corpus replays;
# KELVARA_CROSS_FULL=1 or 0 forces the choice. KELVARA_JOBS sets the
# parallel jobs (default: nproc).
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=$(nproc)
jobs=${KELVARA_JOBS:-$cores}
[ $# -gt 0 ] || set -- all
stages=()
for arg in "$@"; do
  case $arg in
    all) stages+=(portable arm64 s390x) ;;
    portable | arm64 | s390x) stages+=("$arg") ;;
    *) echo "usage: $0 [arm64|s390x|portable|all]..." >&2; exit 2 ;;
  esac
done

full=${KELVARA_CROSS_FULL:-}
if [ -z "$full" ]; then
  if [ "$cores" -ge "${KELVARA_CROSS_FULL_CORES:-4}" ]; then full=1; else full=0; fi
fi

# The portable stage builds and tests the window too.
deps=()
arches=()
for stage in "${stages[@]}"; do
  case $stage in
    portable) deps+=(--run --test) ;;
    *) arches+=("$stage") ;;
  esac
done
[ ${#arches[@]} -eq 0 ] || deps+=("--cross=$(IFS=,; echo "${arches[*]}")")
scripts/install-deps.sh "${deps[@]}"

# Prints how long the stage named $1 took since $2 (seconds since the epoch).
report_time() {
  local took=$(($(date +%s) - $2))
  printf '== %s: %dm%02ds (nproc %d, -j%d)\n' "$1" $((took / 60)) $((took % 60)) "$cores" "$jobs"
}

portable_stage() {
  local start
  start=$(date +%s)
  cmake --preset portable
  cmake --build --preset portable -j"$jobs"
  ctest --preset portable -j"$jobs"
  report_time portable "$start"
}

# GoogleTest built for the target from the sources libgtest-dev ships, since
# the foreign libgtest-dev cannot be installed beside the host's.
build_googletest() {
  local toolchain=$1 build=$2
  [ -f "$build/googletest/.done" ] && return
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$PWD/$build/googletest"
  cmake --build "$build/googletest-build" -j"$jobs"
  cmake --install "$build/googletest-build"
  touch "$build/googletest/.done"
}

# The target's GMP (libgmp-dev:<arch> and what it needs) unpacked into the
# build folder, not installed: installing it would need libc6:<arch> at the
# host's very version, and Debian 12's security archive no longer carries
# s390x. The programs run on the cross compiler's C library instead.
unpack_gmp() {
  local arch=$1 build=$2 debs
  [ -f "$build/gmp/.done" ] && return
  debs=$(mktemp -d)
  (cd "$debs" && apt-get download "libgmp10:$arch" "libgmpxx4ldbl:$arch" "libgmp-dev:$arch")
  rm -rf "$build/gmp"
  mkdir -p "$build/gmp"
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$build/gmp"; done
  rm -rf "$debs"
  touch "$build/gmp/.done"
}

cross_stage() {
  local arch=$1 preset=cross-$1 start
  local build=build-$preset
  start=$(date +%s)
  build_googletest "cmake/toolchain-$arch.cmake" "$build"
  unpack_gmp "$arch" "$build"
  cmake --preset "$preset"
  if [ "$full" = 1 ]; then
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs"
  else
    echo "== $preset: the word core's and radix's suites only (nproc $cores)"
    cmake --build --preset "$preset" -j"$jobs" --target nat_tests bitstring_tests radix_tests
    ctest --preset "$preset" -j"$jobs" -L '^(nat_tests|bitstring_tests|radix_tests)$'
  fi
  report_time "$preset" "$start"
}

for stage in "${stages[@]}"; do
  case $stage in
    portable) portable_stage ;;
    *) cross_stage "$stage" ;;
  esac
done
