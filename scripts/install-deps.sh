#!/usr/bin/env bash
# Installs the Debian packages that Kelvara needs, with the names of the
# release it runs on (Debian 12 or 13). Does nothing when they are all present
# already.
#
#   scripts/install-deps.sh [--run] [--package] [--test] [--clean] [--piuparts]
#                           [--cross[=arm64,s390x]]
#
# --run:     what building and running the program needs (scripts/run.sh).
# --package: what cpack needs on top of that to write the Debian package.
# --test:    everything else that the tests, benchmarks, fuzzing, the
#            accessibility checks and the package test need, --package
#            included (scripts/test.sh gives --run --test).
# --clean:   what scripts/test-clean.sh needs to make clean Debian roots.
# --piuparts: what packaging/piuparts_test.sh needs (KELVARA_PIUPARTS=1).
# --cross:   the arm64 and s390x cross compilers (with their C and C++
#            libraries), qemu to run their binaries, GoogleTest's sources,
#            the build tools and the targets' package lists (multiarch),
#            from which scripts/test-cross.sh takes GMP; never part of the
#            default, since it adds the foreign architectures to dpkg.
#            --cross=arm64 (or s390x) sets up that one alone.
# With no option, all of them but --cross.
set -euo pipefail

# Debian 12 and 13 name every package alike but clang, whose unversioned
# package is the release's own (14 on 12, 19 on 13); the fuzz preset asks for
# that one, so that neither release needs the other's version.
release_packages=(clang libclang-rt-dev)

run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
)
package_packages=(dpkg-dev file)
clean_packages=(debootstrap)
test_packages=(
  "${package_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libssl-dev
  "${release_packages[@]}"
  xvfb xauth openbox xdotool xclip x11-utils imagemagick fonts-dejavu-core
  dbus dbus-x11 at-spi2-core python3-pyatspi orca
  lintian desktop-file-utils appstream
)
piuparts_packages=(piuparts debootstrap dpkg-dev)

cross_packages=(cmake ninja-build pkg-config qemu-user-static googletest)
declare -A cross_compilers=([arm64]=g++-aarch64-linux-gnu [s390x]=g++-s390x-linux-gnu)
cross_arches=()
new_lists=0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

packages=()
[ $# -gt 0 ] || set -- --run --package --test --clean --piuparts
for arg in "$@"; do
  case $arg in
    --run) packages+=("${run_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --test) packages+=("${test_packages[@]}") ;;
    --clean) packages+=("${clean_packages[@]}") ;;
    --piuparts) packages+=("${piuparts_packages[@]}") ;;
    --cross | --cross=*)
      cross_arches=(arm64 s390x)
      [ "$arg" = --cross ] || IFS=, read -ra cross_arches <<<"${arg#--cross=}"
      packages+=("${cross_packages[@]}")
      for a in "${cross_arches[@]}"; do
        [ -n "${cross_compilers[$a]:-}" ] || { echo "$0: no cross build for $a" >&2; exit 2; }
        packages+=("${cross_compilers[$a]}")
        # For the target's package lists only: scripts/test-cross.sh unpacks
        # the target's GMP into its build folder.
        if ! dpkg --print-foreign-architectures | grep -qx "$a"; then
          $sudo dpkg --add-architecture "$a"
          new_lists=1
        fi
      done
      ;;
    *) echo "usage: $0 [--run] [--package] [--test] [--clean] [--piuparts] [--cross[=arm64,s390x]]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || [ "$new_lists" = 1 ] || exit 0

# Through env: sudo would drop an exported variable.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
[ ${#missing[@]} -gt 0 ] || exit 0
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
