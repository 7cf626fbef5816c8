#!/usr/bin/env bash
# Builds the Debian package as `cmake --workflow --preset package` does, in a
# scratch tree, and uses it the way a user does: checks it with lintian and the
# desktop and AppStream validators, installs it with apt-get, starts
# /usr/bin/kelvara under Xvfb and closes its window, looks for the menu entry
# and the icons where desktops look, then purges the package and checks that
# none of its files is left. The package is removed again whatever fails.
# With KELVARA_PIUPARTS=1 it then runs packaging/piuparts_test.sh on it in a
# fresh root of this machine's Debian release, upgrading from a build of the
# same tree packed with a lower version.
# Usage: package_test.sh CMAKE CPACK SOURCE_DIR VERSION
# Exits 77 (skipped) when not run as root or without dpkg.
set -euo pipefail
cmake=$1 cpack=$2 source=$3 version=$4

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing a package needs root"
  exit 77
fi
if ! command -v dpkg >/dev/null || ! command -v apt-get >/dev/null; then
  echo "SKIPPED: not a Debian system (no dpkg or apt-get)"
  exit 77
fi
for tool in lintian desktop-file-validate appstreamcli Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh --test installs it)" >&2; exit 1; }
done

# One run at a time on this machine, whichever build tree it comes from.
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/kelvara-package-test.lock"
flock -w 600 9 || { echo "another package test holds the lock" >&2; exit 1; }

if dpkg-query -W -f='${Status}' kelvara 2>/dev/null | grep -q "ok installed"; then
  echo "SKIPPED: a kelvara package is installed already; this test would replace and remove it"
  exit 77
fi

source "$source/ui/tests/e2e/xsession.sh"
work=$(mktemp -d -t kelvara-package.XXXXXX)
chmod 755 "$work"  # apt's download user reads the package from here
installed=0
cleanup() {
  xsession_cleanup
  if [ "$installed" = 1 ]; then
    apt-get purge -y -o DPkg::Lock::Timeout=300 kelvara </dev/null >/dev/null 2>&1 || dpkg --purge kelvara >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== build and pack (preset package)"
(cd "$source" && "$cmake" --preset package -B "$work/build" && "$cmake" --build "$work/build" &&
  cd "$work/build" && "$cpack" -G DEB) >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "building the package failed"; }
deb=$work/build/kelvara_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack did not write $(basename "$deb"): $(ls "$work/build")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Architecture Section Priority Depends

echo "== lintian"
# Warnings count as failures: each one is fixed or overridden in the package.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian"
echo "lintian: clean"

echo "== validators"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/kelvara.desktop" || fail "desktop-file-validate"
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo in /usr/share/metainfo"
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"

echo "== install"
installed=1
apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" </dev/null >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install"; }
dpkg-query -W -f='${Status} ${Version}\n' kelvara | grep -qx "install ok installed $version" ||
  fail "kelvara $version is not installed after apt-get install"
dpkg -L kelvara >"$work/files"

[ "$(command -v kelvara)" = /usr/bin/kelvara ] || fail "kelvara is not /usr/bin/kelvara on PATH"
entry=/usr/share/applications/kelvara.desktop
[ -f "$entry" ] || fail "no menu entry $entry"
grep -qx 'Exec=kelvara' "$entry" && grep -qx 'Icon=kelvara' "$entry" || fail "$entry does not start kelvara with its icon"
for size in 16 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/kelvara.png
  [ -f "$icon" ] || fail "no icon $icon"
  # "PNG image data, 48 x 48, ...": the size that the folder promises.
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon is not a ${size}x$size PNG: $(file -b "$icon")"
done
zcat /usr/share/man/man1/kelvara.1.gz | grep -q '^\.TH KELVARA 1' || fail "no manual page kelvara(1)"

echo "== start and close"
export XSESSION_APP_LOG=$work/kelvara.log
xsession_start
xsession_run_app /usr/bin/kelvara Kelvara_Calc || { cat "$work/kelvara.log" >&2; fail "no window"; }
sleep 1
kill -0 "$XSESSION_APP_PID" 2>/dev/null || fail "kelvara ended by itself"
# Closing the only window through the window manager ends the program.
xdotool windowactivate --sync "$XSESSION_WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$XSESSION_WID"
xdotool key --clearmodifiers alt+F4
status=""
for _ in $(seq 50); do
  if ! kill -0 "$XSESSION_APP_PID" 2>/dev/null; then
    wait "$XSESSION_APP_PID" && status=0 || status=$?
    break
  fi
  sleep 0.2
done
[ -n "$status" ] || fail "kelvara still runs 10 s after its window was closed"
[ "$status" = 0 ] || { cat "$work/kelvara.log" >&2; fail "kelvara exited with status $status"; }
echo "kelvara showed its window and exited with status 0 when it was closed"
xsession_cleanup

echo "== purge"
apt-get purge -y -o DPkg::Lock::Timeout=300 kelvara </dev/null >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge"; }
installed=0
! dpkg-query -W -f='${Status}' kelvara 2>/dev/null | grep -q "ok installed" || fail "kelvara is still installed"
left=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder stays where another package still has files in it.
  if [ -d "$path" ] && [ ! -L "$path" ] && { dpkg-query -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; }; then
    continue
  fi
  echo "left after purge: $path" >&2
  left=1
done <"$work/files"
[ "$left" = 0 ] || fail "files of the package are left"
echo "purged: none of its $(wc -l <"$work/files") paths is left"

if [ "${KELVARA_PIUPARTS:-0}" = 1 ]; then
  echo "== piuparts"
  previous="${version}~previous"
  (cd "$work/build" && "$cpack" -G DEB -D CPACK_PACKAGE_VERSION="$previous") >"$work/cpack-previous.log" 2>&1 ||
    { cat "$work/cpack-previous.log" >&2; fail "packing version $previous"; }
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$release" ] || fail "no VERSION_CODENAME in /etc/os-release"
  "$source/packaging/piuparts_test.sh" "$release" "$deb" \
    "$work/build/kelvara_${previous}_$(dpkg --print-architecture).deb" || fail "piuparts"
fi
