#!/usr/bin/env bash
# Installs the Debian 12 packages that Kelvara needs. Does nothing when they
# are all present already.
#
#   scripts/install-deps.sh [--run] [--package] [--test] [--piuparts]
#
# --run:     what building and running the program needs (scripts/run.sh).
# --package: what cpack needs on top of that to write the Debian package.
# --test:    everything else that the tests, benchmarks, fuzzing, the
#            accessibility checks and the package test need, --package
#            included (scripts/test.sh gives --run --test).
# --piuparts: what packaging/piuparts_test.sh needs (KELVARA_PIUPARTS=1).
# With no option, all of them but --piuparts.
set -euo pipefail

run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
)
package_packages=(dpkg-dev file)
test_packages=(
  "${package_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libssl-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth openbox xdotool xclip x11-utils imagemagick fonts-dejavu-core
  dbus dbus-x11 at-spi2-core python3-pyatspi orca
  lintian desktop-file-utils appstream
)
piuparts_packages=(piuparts debootstrap dpkg-dev)

packages=()
[ $# -gt 0 ] || set -- --run --package --test
for arg in "$@"; do
  case $arg in
    --run) packages+=("${run_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --test) packages+=("${test_packages[@]}") ;;
    --piuparts) packages+=("${piuparts_packages[@]}") ;;
    *) echo "usage: $0 [--run] [--package] [--test] [--piuparts]" >&2; exit 2 ;;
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
