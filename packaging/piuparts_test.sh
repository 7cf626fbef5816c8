#!/usr/bin/env bash
# Runs piuparts, Debian's own install, upgrade and purge tester, on a built
# package in a fresh root of the given Debian release: it installs the package
# and purges it again with nothing left behind, then installs the previous
# version from a local repository and upgrades it to the new one. After every
# install and the upgrade, /usr/bin/kelvara has to start.
#
# Usage: piuparts_test.sh RELEASE NEW.deb [OLD.deb]
#   RELEASE  a Debian code name (bookworm, trixie): the package must have been
#            built there, since it links that release's Qt.
#   OLD.deb  the version to upgrade from. Without it, NEW.deb is repacked with a
#            lower version ("<version>~previous"), which is what a rebuild of
#            this tree with a lower version would hold.
#
# The mirror is the Debian archive of this machine's apt sources. The release's
# base root is kept as a tarball in $KELVARA_PIUPARTS_CACHE (default
# /var/cache/kelvara-piuparts) and made again with debootstrap when it is
# missing or older than a week; KELVARA_PIUPARTS_CACHE= (empty) builds a fresh
# one every run and keeps none. Exits 77 (skipped) when not root.
set -euo pipefail

usage() { echo "usage: $0 RELEASE NEW.deb [OLD.deb]" >&2; exit 2; }
[ $# -ge 2 ] && [ $# -le 3 ] || usage
release=$1 new_deb=$2 old_deb=${3:-}

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: piuparts needs root"
  exit 77
fi
for tool in piuparts debootstrap dpkg-deb dpkg-scanpackages; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh --piuparts installs it)" >&2; exit 1; }
done
[ -f "$new_deb" ] || { echo "no such package: $new_deb" >&2; exit 1; }
[ -z "$old_deb" ] || [ -f "$old_deb" ] || { echo "no such package: $old_deb" >&2; exit 1; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=scripts/apt-mirror.sh
source "$(dirname "$0")/../scripts/apt-mirror.sh"
mirror=$(apt_mirror debian) || fail "no Debian archive among the apt sources (/etc/apt/sources.list, /etc/apt/sources.list.d)"
mirror=${mirror%/}

package=$(dpkg-deb --field "$new_deb" Package)
version=$(dpkg-deb --field "$new_deb" Version)
echo "== piuparts: $package $version on Debian $release, mirror $mirror"

work=$(mktemp -d -t kelvara-piuparts.XXXXXX)
chmod 755 "$work"  # the root's apt reads the repository from here
# A root that piuparts left mounted is left alone: removing it would reach
# into the host's /proc and /dev.
cleanup() {
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "left in place, still mounted: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The previous version, in a repository that piuparts installs it from before
# upgrading to the new file.
mkdir "$work/repo"
if [ -n "$old_deb" ]; then
  cp "$old_deb" "$work/repo/"
else
  dpkg-deb -R "$new_deb" "$work/unpacked"
  sed -i "s/^Version: .*/Version: ${version}~previous/" "$work/unpacked/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$work/unpacked" "$work/repo/${package}_${version}~previous.deb" >/dev/null
  rm -rf "$work/unpacked"
fi
old_version=$(dpkg-deb --field "$work"/repo/*.deb Version)
dpkg --compare-versions "$old_version" lt "$version" || fail "the old version $old_version is not below $version"
(cd "$work/repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
chmod -R a+rX "$work/repo"

# Run by piuparts inside the root after each install and after the upgrade.
mkdir "$work/scripts"
cat >"$work/scripts/post_install_kelvara_starts" <<'EOF'
#!/bin/sh
# Without a display the program says so and exits 1, which needs every library
# it links; on Qt's offscreen platform it builds its window and keeps running
# until it is stopped.
set -u
dpkg-query -W -f='${Status}' kelvara 2>/dev/null | grep -q "ok installed" || exit 0
version=$(dpkg-query -W -f='${Version}' kelvara)
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/kelvara 2>&1)
status=$?
if [ "$status" != 1 ] || ! printf '%s\n' "$out" | grep -q '^kelvara: no display'; then
  echo "kelvara $version without a display: status $status, not 1 with its message: $out"
  exit 1
fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp \
  timeout 5 /usr/bin/kelvara 2>&1)
status=$?
if [ "$status" != 124 ]; then
  echo "kelvara $version on the offscreen platform ended with status $status before it was stopped: $out"
  exit 1
fi
echo "kelvara $version starts (${PIUPARTS_TEST:-?} test, ${PIUPARTS_PHASE:-?} phase)"
EOF
chmod 755 "$work/scripts/post_install_kelvara_starts"

args=(
  -d "$release" -m "$mirror"
  --tmpdir "$work"
  --scriptsdir "$work/scripts"
  --bindmount "$work/repo"
  --extra-repo "deb [trusted=yes] file://$work/repo ./"
  # Debian 13's debconf leaves this empty folder behind when apt preconfigures
  # the dependencies; no package owns it, and Debian 12's piuparts does not
  # know it yet. Anything left inside it still counts.
  -i /var/cache/debconf/tmp.ci/
)

cache=${KELVARA_PIUPARTS_CACHE-/var/cache/kelvara-piuparts}
tarball=""
if [ -n "$cache" ]; then
  mkdir -p "$cache"
  tarball=$cache/$release-$(dpkg --print-architecture).tar.gz
  # Runs of the same release share the tarball: one makes it, the others wait.
  exec 9>"$tarball.lock"
  flock -w 1800 9 || fail "another run holds $tarball.lock"
  if [ -s "$tarball" ] && [ -n "$(find "$tarball" -mmin -$((7 * 24 * 60)))" ]; then
    echo "base root: $tarball"
    args+=(-b "$tarball")
    exec 9>&-
  else
    echo "base root: debootstrap, saved to $tarball"
    args+=(-s "$work/base.tar.gz")
  fi
else
  echo "base root: debootstrap, not kept"
fi

start=$SECONDS
status=0
piuparts "${args[@]}" "$new_deb" >"$work/piuparts.out" 2>&1 || status=$?
echo "piuparts took $((SECONDS - start)) s"
if [ -s "$work/base.tar.gz" ] && gzip -t "$work/base.tar.gz" 2>/dev/null; then
  mv "$work/base.tar.gz" "$tarball.new" && mv "$tarball.new" "$tarball"
fi
grep -E 'kelvara .* starts \(|PASS:|FAIL:' "$work/piuparts.out" | grep -v 'All tests' | sed -E 's/^[0-9]+m[0-9.]+s //' || true
if [ "$status" != 0 ]; then
  tail -n 60 "$work/piuparts.out" >&2
  log=$(mktemp -t "kelvara-piuparts-$release.XXXXXX.log")
  cp "$work/piuparts.out" "$log"
  fail "piuparts exited with status $status; its whole log: $log"
fi
tail -n 2 "$work/piuparts.out"
