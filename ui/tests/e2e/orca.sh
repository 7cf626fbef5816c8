# Sourced by the accessibility test: the Orca screen reader with settings of
# its own (its defaults), its speech written to a debug log instead of a voice.
# Needs: orca, and the AT-SPI bus of the current D-Bus session.

ORCA_PID=""

# True while an Orca of this user runs: Orca starts only once per user (not
# per session), and refuses to start beside another.
orca_other_running() {
  local d
  for d in /proc/[0-9]*; do
    [ -O "$d" ] && [ "$(cat "$d/comm" 2>/dev/null)" = orca ] || continue
    [ "$(cut -d' ' -f3 "$d/stat" 2>/dev/null)" = Z ] || return 0
  done
  return 1
}

# orca_start LOG: starts Orca and waits until it is taking events. Runs of
# this test take turns through a lock (held until the test's processes end);
# an Orca of the user's own is waited for a while. Returns 2 when Orca cannot
# have its turn.
orca_start() {
  local prefs="$XSESSION_TMP/orca-prefs" lock="${TMPDIR:-/tmp}/kelvara-orca-$(id -u).lock"
  exec 9>>"$lock"
  flock -w 90 9 || return 2
  xsession_wait_for '! orca_other_running' 20 || return 2
  mkdir -p "$prefs"
  # Orca loads this from its settings folder: the log is then written line by
  # line, so that it can be followed while Orca runs. Speech stays on, for with
  # it off Orca drops its messages (announcements among them) unlogged; it only
  # finds no speech server, and then logs each utterance instead of speaking.
  cat >"$prefs/orca-customizations.py" <<'PY'
import orca.debug
import orca.settings
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
orca.settings.speechServerFactory = "no_speech_server"
orca.settings.speechFactoryModules = []
PY
  orca --user-prefs "$prefs" --debug-file="$1" --disable braille </dev/null >/dev/null 2>&1 &
  ORCA_PID=$!
  disown "$ORCA_PID"  # its end by SIGKILL is not to be reported here
  XSESSION_PIDS+=("$ORCA_PID")
  xsession_wait_for "orca_started '$1' || ! kill -0 $ORCA_PID" 30
  orca_started "$1" && return 0
  kill -0 "$ORCA_PID" 2>/dev/null || return 2  # another Orca came first
  echo "FAIL: Orca did not start (its log: $(tail -n 3 "$1" 2>/dev/null))" >&2
  return 1
}

# The line Orca writes once it takes events: Orca 43's, then Orca 48's.
orca_started() {
  grep -q -e 'ORCA: Starting registry' -e 'ORCA: Starting Atspi main event loop' "$1"
}

# Orca may take its time over SIGTERM; what it said is in the log already.
orca_stop() {
  [ -n "$ORCA_PID" ] || return 0
  kill "$ORCA_PID" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$ORCA_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$ORCA_PID" 2>/dev/null || true
  ORCA_PID=""
}
