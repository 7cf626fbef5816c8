# Sourced by the accessibility test: the Orca screen reader with settings of
# its own (its defaults), its speech written to a debug log instead of a voice.
# Needs: orca, and the AT-SPI bus of the current D-Bus session.

ORCA_PID=""

# orca_start LOG: starts Orca and waits until it is taking events.
orca_start() {
  local prefs="$XSESSION_TMP/orca-prefs"
  mkdir -p "$prefs"
  # Orca loads this from its settings folder: the log is then written line by
  # line, so that it can be followed while Orca runs.
  cat >"$prefs/orca-customizations.py" <<'PY'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
PY
  orca --user-prefs "$prefs" --debug-file="$1" --disable speech --disable braille </dev/null >/dev/null 2>&1 &
  ORCA_PID=$!
  disown "$ORCA_PID"  # its end by SIGKILL is not to be reported here
  XSESSION_PIDS+=("$ORCA_PID")
  xsession_wait_for "grep -q 'ORCA: Starting registry' '$1'" 30 ||
    { echo "FAIL: Orca did not start (its log: $(tail -n 3 "$1" 2>/dev/null))" >&2; return 1; }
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
