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
# --cross:   the arm64 and s390x cross compilers, qemu to run their
#            binaries, GMP for both (multiarch), GoogleTest's sources and the
#            build tools (scripts/test-cross.sh); never part of the default,
#            since it adds the foreign architectures to dpkg. --cross=arm64
#            (or s390x) sets up that one alone.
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
cross_libraries=(libgmp-dev)
cross_arches=()

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# A foreign libc6 must be the very version of the host's (Multi-Arch: same),
# but a release's security archive may carry fewer architectures than the
# release (Debian 12's has no s390x since its long-term support began). So
# the C library of every architecture is held to the newest version that all
# of them carry, for this install only: priority 990 never downgrades, and a
# host whose libc6 is newer than that fails here, naming both versions.
glibc_pin() {
  local arch version common="" native installed
  native=$(dpkg --print-architecture)
  for arch in "$native" "${cross_arches[@]}"; do
    version=$(apt-cache madison "libc6:$arch" | awk '{print $3}' | sort -u)
    if [ -z "$common" ]; then common=$version; else common=$(comm -12 <(echo "$common") <(echo "$version")); fi
  done
  [ -n "$common" ] || { echo "$0: no libc6 version that $native and ${cross_arches[*]} all carry" >&2; return 1; }
  version=$(echo "$common" | head -n1)
  for v in $common; do if dpkg --compare-versions "$v" gt "$version"; then version=$v; fi; done
  installed=$(dpkg-query -W -f='${Version}' libc6)
  if dpkg --compare-versions "$installed" gt "$version"; then
    echo "$0: libc6 $installed is newer than $version, the newest that ${cross_arches[*]} carry too" >&2
    return 1
  fi
  # src: covers the host's architecture only.
  local names=(src:glibc)
  for arch in "${cross_arches[@]}"; do names+=("libc6:$arch"); done
  printf 'Package: %s\nPin: version %s\nPin-Priority: 990\n\n' "${names[0]}" "$version" "${names[*]:1}" "$version"
}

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
        dpkg --print-foreign-architectures | grep -qx "$a" || $sudo dpkg --add-architecture "$a"
        for p in "${cross_libraries[@]}" libc6; do packages+=("$p:$a"); done
      done
      ;;
    *) echo "usage: $0 [--run] [--package] [--test] [--clean] [--piuparts] [--cross[=arm64,s390x]]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# Through env: sudo would drop an exported variable.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
options=()
if [ ${#cross_arches[@]} -gt 0 ]; then
  pin=$(mktemp)
  trap 'rm -f "$pin"' EXIT
  glibc_pin >"$pin"
  chmod 644 "$pin"
  options+=(-o Dir::Etc::Preferences="$pin")
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${options[@]}" "${missing[@]}" </dev/null
