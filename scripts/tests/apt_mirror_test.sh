#!/usr/bin/env bash
# The mirror finder of scripts/apt-mirror.sh over the source files that
# Debian machines carry: one-line and deb822, options in brackets, comments,
# third-party sources before Debian's own, and no security source at all.
set -euo pipefail
source "$(dirname "$0")/../apt-mirror.sh"
etc=$(mktemp -d)
trap 'rm -rf "$etc"' EXIT
failed=0

# check NAME KIND EXPECTED: EXPECTED "-" means that the finder must fail.
check() {
  local got status=0
  got=$(APT_MIRROR_ETC=$etc apt_mirror "$2") || status=$?
  if [ "$3" = - ]; then
    [ $status -ne 0 ] || { echo "FAIL $1: expected no $2 mirror, got '$got'"; failed=1; }
  elif [ $status -ne 0 ] || [ "$got" != "$3" ]; then
    echo "FAIL $1: $2 mirror '$got' (status $status), expected '$3'"
    failed=1
  fi
}
reset() { rm -rf "${etc:?}"/*; mkdir -p "$etc/sources.list.d"; }

reset
cat >"$etc/sources.list" <<'L'
# deb http://old.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://third.example/apt cloud-sdk-bookworm main
deb [ arch=amd64 ] http://mirror.example/debian/ bookworm main contrib
deb http://mirror.example/debian-security bookworm-security main
L
check one-line debian http://mirror.example/debian/
check one-line security http://mirror.example/debian-security

reset
cat >"$etc/sources.list.d/nodesource.sources" <<'S'
Types: deb
URIs: https://third.example/node_20.x
Suites: nodistro
Components: main
S
cat >"$etc/sources.list.d/debian.sources" <<'S'
Types: deb
URIs: http://disabled.example/debian
Suites: trixie
Components: main
Enabled: no

Types: deb deb-src
# a snapshot, commented out
URIs: http://deb.example/debian http://other.example/debian
Suites: trixie trixie-updates
Components: main

Types: deb-src
URIs: http://src-only.example/debian-security
Suites: trixie-security
Components: main

Types: deb
URIs: http://deb.example/debian-security
Suites: trixie-security
Components: main
S
check deb822 debian http://deb.example/debian
check deb822 security http://deb.example/debian-security

reset
echo "deb http://only.example/debian stable main" >"$etc/sources.list"
check no-security debian http://only.example/debian
check no-security security -
reset
check nothing debian -
KELVARA_DEBIAN_MIRROR=http://set.example/debian check override debian http://set.example/debian

exit $failed
