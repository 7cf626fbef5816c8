#!/usr/bin/env bash
# Installs the Debian packages that Kelvara needs, with the names of the
# release it runs on (Debian 12 or 13). Does nothing when they are all present
# already.
#
#   scripts/install-deps.sh [--run] [--package] [--test] [--clean] [--piuparts]
#
# --run:     what building and running the program needs (scripts/run.sh).
# --package: what cpack needs on top of that to write the Debian package.
# --test:    everything else that the tests, benchmarks, fuzzing, the
#            accessibility checks and the package test need, --package
#            included (scripts/test.sh gives --run --test).
# --clean:   what scripts/test-clean.sh needs to make clean Debian roots.
# --piuparts: what packaging/piuparts_test.sh needs (KELVARA_PIUPARTS=1).
# With no option, all of them.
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

packages=()
[ $# -gt 0 ] || set -- --run --package --test --clean --piuparts
for arg in "$@"; do
  case $arg in
    --run) packages+=("${run_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --test) packages+=("${test_packages[@]}") ;;
    --clean) packages+=("${clean_packages[@]}") ;;
    --piuparts) packages+=("${piuparts_packages[@]}") ;;
    *) echo "usage: $0 [--run] [--package] [--test] [--clean] [--piuparts]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
# Through env: sudo would drop an exported variable.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
