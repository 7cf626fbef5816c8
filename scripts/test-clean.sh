#!/usr/bin/env bash
# Runs the README's test command on a clean Debian 12 or 13 machine: a minimal
# root made with debootstrap, into which goes nothing but this source tree and
# what scripts/install-deps.sh installs, so that a package that a fresh
# machine lacks fails here instead of on a user's first run.
#
#   scripts/test-clean.sh 12|13
#
# Needs root (debootstrap, mounts, chroot). The root gets its own mount and
# process namespaces: its mounts and processes end with it, whatever fails,
# and its Xvfb and Orca never meet another run's. The mirror is the one that
# this machine's apt sources name.
#
# KELVARA_CLEAN_CACHE: folder for the debootstrap result and the downloaded
#   packages, kept between runs (default /var/cache/kelvara-clean; empty: no
#   cache). A cached base older than a week is made anew.
# KELVARA_CLEAN_SANITIZE: 1 runs the sanitizer suite inside the root too
#   (default: 1 on machines with 8 cores or more).
# KELVARA_FUZZ_SECONDS: the fuzzing time per target inside (default 10).
# KELVARA_PIUPARTS: 1 (the default here) has the package test run piuparts in
#   the root as well.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
here=scripts/test-clean.sh

case ${1:-} in
  12) codename=bookworm ;;
  13) codename=trixie ;;
  *) echo "usage: $here 12|13" >&2; exit 2 ;;
esac
release=$1
[ "$(id -u)" -eq 0 ] || { echo "$here: needs root (debootstrap, mount, chroot)" >&2; exit 1; }
scripts/install-deps.sh --clean

# shellcheck source=scripts/apt-mirror.sh
source scripts/apt-mirror.sh
mirror=$(apt_mirror debian) || { echo "$here: no Debian mirror in this machine's apt sources" >&2; exit 1; }
security=$(apt_mirror security) || security=""

cache=${KELVARA_CLEAN_CACHE-/var/cache/kelvara-clean}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kelvara-clean-$release.XXXXXX")
root=$work/root
cleanup() {
  # The mounts live in the root's own namespace; this only guards against a
  # mount that leaked, which --one-file-system would then not enter.
  if findmnt -R -n -o TARGET "$root" >/dev/null 2>&1; then
    umount -R -l "$root" 2>/dev/null || true
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

stage_start=$SECONDS
stage() {
  echo "== [debian $release] $1 ($((SECONDS - stage_start)) s since start)"
}

# A minbase root, from the cache when it is there and fresh.
make_base() {
  debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; echo "$here: debootstrap failed" >&2; exit 1; }
  {
    echo "deb $mirror $codename main"
    echo "deb $mirror $codename-updates main"
    [ -z "$security" ] || echo "deb $security $codename-security main"
  } >"$root/etc/apt/sources.list"
  rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*_Packages
}
stage "making the root"
base=""
[ -z "$cache" ] || base=$cache/debian-$release-minbase.tar
mkdir -p "$root"
if [ -n "$base" ] && [ -n "$(find "$base" -mtime -7 2>/dev/null)" ]; then
  tar -xf "$base" -C "$root"
  echo "from the cached base"
else
  make_base
  if [ -n "$base" ]; then
    mkdir -p "$cache"
    tar -cf "$base.new" -C "$root" . && mv "$base.new" "$base"
  fi
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The source as git has it (with uncommitted changes, without build folders).
stage "copying the source"
mkdir -p "$root/src/kelvara"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$root/src/kelvara"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$root/src/kelvara"
fi

sanitize=${KELVARA_CLEAN_SANITIZE:-}
if [ -z "$sanitize" ]; then
  if [ "$(nproc)" -ge 8 ]; then sanitize=1; else sanitize=0; fi
fi
inner_env=(
  HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb
  KELVARA_FUZZ_SECONDS="${KELVARA_FUZZ_SECONDS:-10}" KELVARA_SKIP_SANITIZE=$((1 - sanitize))
  KELVARA_PIUPARTS="${KELVARA_PIUPARTS:-1}"
)
[ -z "${KELVARA_SEED:-}" ] || inner_env+=(KELVARA_SEED="$KELVARA_SEED")
apt_cache=""
if [ -n "$cache" ]; then
  apt_cache=$cache/apt-$codename
  mkdir -p "$apt_cache/partial"
fi

stage "scripts/test.sh in the root (sanitizers: $([ "$sanitize" = 1 ] && echo yes || echo no))"
# Inside new mount and PID namespaces: the root's /proc shows its own
# processes only, and every mount and process goes when the shell ends.
status=0
unshare --mount --pid --fork --propagation private env ROOT="$root" APT_CACHE="$apt_cache" bash -euc '
  mount -t proc proc "$ROOT/proc"
  mount --rbind /sys "$ROOT/sys"
  mount --rbind /dev "$ROOT/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$ROOT/dev/shm"
  mkdir -p "$ROOT/run/lock"
  if [ -n "$APT_CACHE" ]; then mount --bind "$APT_CACHE" "$ROOT/var/cache/apt/archives"; fi
  exec chroot "$ROOT" /usr/bin/env -i "$@" bash -c "cd /src/kelvara && exec bash scripts/test.sh"
' bash "${inner_env[@]}" </dev/null || status=$?

stage "done: $([ $status = 0 ] && echo passed || echo "FAILED (status $status)")"
exit $status
