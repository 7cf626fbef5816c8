#!/usr/bin/env bash
# The real program under Xvfb and openbox, worked with real keystrokes and
# clicks; results are read back from the running window through the clipboard.
# Usage: e2e_test.sh PATH_TO_KELVARA PATH_TO_KELVARA_CONTROL_PLACES
set -euo pipefail
program=$1
places=$("$2")  # NAME LEFT TOP WIDTH HEIGHT, one control a line: the window's own table
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

# The whole run is bounded, even if a tool hangs.
if [ -z "${KELVARA_E2E_BOUNDED:-}" ]; then
  export KELVARA_E2E_BOUNDED=1
  exec timeout --kill-after=10 150 "$0" "$@"
fi
trap xsession_cleanup EXIT
trap 'exit 130' INT TERM

for tool in Xvfb openbox xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

xsession_start
xsession_run_app "$program" Kelvara_Calc
wid=$XSESSION_WID
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"

# Controls are placed in 1/1440 inch, 15 units to a pixel at 96 dpi.
click_at() {  # click_at LEFT TOP WIDTH HEIGHT (the control's place, in those units)
  xdotool mousemove --window "$wid" $((($1 + $3 / 2) / 15)) $((($2 + $4 / 2) / 15)) click 1
  sleep 0.2
}
click_on() {  # click_on NAME: at the centre of the control's place
  local place
  place=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5 }' <<<"$places")
  [ -n "$place" ] || { echo "FAIL: the window has no control named $1" >&2; exit 1; }
  # shellcheck disable=SC2086  # four numbers
  click_at $place
}
click_acc() { click_on Acc; }
click_x() { click_on Xval; }
click_plus() { click_on Plus_X; }
click_hex() { click_on Option3_1; }
replace_text() {  # the focused field's text becomes $1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.2
}
# Copies the accumulator to the clipboard and waits until the clipboard holds
# WANTED; a slow (sanitizer) build may take a moment to answer.
expect_acc() {  # expect_acc WANTED WHAT
  local got="" deadline=$((SECONDS + 10))
  click_acc
  xdotool key --clearmodifiers ctrl+a ctrl+c
  while :; do
    got=$(xclip -o -selection clipboard 2>/dev/null) || got=""
    [ "$got" = "$1" ] && break
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "FAIL: $2: accumulator shows '$got', expected '$1'" >&2
      exit 1
    fi
    sleep 0.2
  done
  echo "ok: $2"
}

expect_acc 471949 "start value"

click_acc; replace_text 100
click_x; replace_text 7
click_plus
expect_acc 107 "100 + 7 typed and clicked"

click_hex
expect_acc 6B "107 shown in Hex"

click_x; replace_text ff
click_plus
expect_acc 16A "lower-case hex digits taken as upper case"

# Entering the alphabet field reads the fields: an invalid X asks once, and the
# focus that comes back to the field when the box closes asks nothing more.
click_x; replace_text q
click_on ABase
windows_titled() { xdotool search --onlyvisible --name '^Kelvara_Calc$' 2>/dev/null | wc -l; }
xsession_wait_for '[ "$(windows_titled)" -eq 2 ]' 10 || { echo "FAIL: no message box for the invalid X" >&2; exit 1; }
xdotool key --clearmodifiers Return
sleep 2
if [ "$(windows_titled)" -ne 1 ]; then
  echo "FAIL: the message box came back after it was answered" >&2
  exit 1
fi
echo "ok: one message box for one entry into the alphabet field"

# A base chosen from the keyboard ends as a click does: the focus in X with the
# whole of X selected, so that typing replaces it. Were the focus left on the
# base button, the typed digit would be lost (16B); were X not selected, it
# would be appended (184).
check_keyboard_base_change() {
  click_x; replace_text 1
  click_on Option3_0  # Decimal
  expect_acc 362 "16A shown in Decimal"
  click_x
  xdotool key --clearmodifiers Tab Tab Tab Right  # past "^ x" and "Modulo Math" to Decimal, then Hex
  sleep 0.3
  xdotool type --delay 20 A
  click_plus
  expect_acc 174 "Tab to Decimal and Right: Hex chosen, X focused with its text selected"
}
check_keyboard_base_change

# Closing the window ends the program, cleanly (a sanitizer build checks its exit too).
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  kill -0 "$XSESSION_APP_PID" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$XSESSION_APP_PID" 2>/dev/null; then
  echo "FAIL: the program is still running after its window was closed" >&2
  exit 1
fi
status=0
wait "$XSESSION_APP_PID" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the program exited with status $status" >&2
  exit 1
fi
echo "ok: closing the window ended the program"
echo "end-to-end: every check passed"
