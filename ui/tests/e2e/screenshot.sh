#!/usr/bin/env bash
# Takes docs/screenshot.png: the real window, with its frame, under Xvfb and
# openbox. Usage: screenshot.sh PATH_TO_KELVARA OUTPUT.png
set -euo pipefail
program=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
trap xsession_cleanup EXIT
trap 'exit 130' INT TERM

xsession_start
xsession_run_app "$program" Kelvara_Calc
xdotool windowactivate --sync "$XSESSION_WID" >/dev/null 2>&1 || true
sleep 1
import -window "$XSESSION_WID" -frame "$output"
