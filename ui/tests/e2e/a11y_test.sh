#!/usr/bin/env bash
# What a screen reader is told: the real program under Xvfb and openbox, in a
# D-Bus session of its own with the AT-SPI bus and the Orca screen reader,
# worked from the keyboard. atspi_check.py checks the roles, texts and events
# that reach an AT-SPI client, and what Orca said.
# Usage: a11y_test.sh PATH_TO_KELVARA. Exits 77 (skipped) when the
# accessibility packages are missing, or while another Orca of this user runs.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

# The whole run is bounded, even if a tool hangs.
if [ -z "${KELVARA_A11Y_BOUNDED:-}" ]; then
  export KELVARA_A11Y_BOUNDED=1
  exec timeout --kill-after=10 180 "$0" "$@"
fi

# pyatspi comes with the system's Python, not with one a user installed.
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then python=$candidate; break; fi
done
missing=()
[ -n "$python" ] || missing+=(python3-pyatspi)
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || missing+=(at-spi2-core)
command -v orca >/dev/null || missing+=(orca)
for tool in dbus-run-session dbus-send dbus-update-activation-environment; do
  command -v "$tool" >/dev/null || { missing+=(dbus); break; }
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: the screen-reader test needs ${missing[*]} (scripts/install-deps.sh installs them)"
  exit 77
fi
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# A private session bus, so that nothing of the desktop this runs on is seen.
if [ -z "${KELVARA_A11Y_SESSION:-}" ]; then
  export KELVARA_A11Y_SESSION=1
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  exec dbus-run-session -- "$0" "$@"
fi

source "$here/xsession.sh"
source "$here/orca.sh"
# On a failure the program's own output is shown (a sanitizer's report, say),
# without the bridge's complaints about keys that Orca was slow to answer.
finish() {
  local status=$?
  orca_stop
  if [ "$status" -ne 0 ] && [ -s "${XSESSION_APP_LOG:-}" ]; then
    echo "--- the program's output:" >&2
    grep -v 'keyEventError' "$XSESSION_APP_LOG" | tail -n 40 >&2 || true
  fi
  xsession_cleanup
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

xsession_start
export XSESSION_APP_LOG="$XSESSION_TMP/kelvara.log"
# Asking for the AT-SPI bus starts it (D-Bus activation); it ends with the
# session. It must know this run's display and runtime folder, or it puts its
# socket where every other run's bus puts it too.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME
xsession_wait_for 'dbus-send --session --reply-timeout=5000 --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress' 30 ||
  { echo "FAIL: the AT-SPI bus did not come up" >&2; exit 1; }

orca_log="$XSESSION_TMP/orca.log"
orca_status=0
orca_start "$orca_log" || orca_status=$?
if [ "$orca_status" -eq 2 ]; then
  echo "SKIP: another Orca of this user is running, and Orca runs once per user; the test needs its own"
  exit 77
fi
[ "$orca_status" -eq 0 ] || exit 1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xsession_run_app "$program" Kelvara_Calc
xdotool windowactivate --sync "$XSESSION_WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$XSESSION_WID"

"$python" "$here/atspi_check.py" "$orca_log"
orca_stop

# With the accessibility bridge at work the program still ends cleanly (a
# sanitizer build checks its exit too). Qt's bridge keeps a copy of each key
# event until the AT-SPI registry answers for it, and leaks the copies still
# waiting when the program ends; so Alt goes down well before F4 closes the
# window, and comes up only after the program has gone.
xdotool windowactivate --sync "$XSESSION_WID" >/dev/null 2>&1 || true
xdotool keydown alt
sleep 0.5
xdotool key F4
closed=0
xsession_wait_for "! kill -0 $XSESSION_APP_PID" 10 || closed=1
xdotool keyup alt
[ "$closed" -eq 0 ] || { echo "FAIL: the program did not end when closed" >&2; exit 1; }
status=0
wait "$XSESSION_APP_PID" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the program exited with status $status" >&2; exit 1; }
echo "ok: closing the window ended the program"
echo "screen reader: every check passed"
