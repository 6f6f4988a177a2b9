#!/usr/bin/env bash
# The worked example's bet with key presses only, through the real program on a virtual X display:
# Tab to the selection grid, the arrows, the space bar and Enter to mark the runners, the arrows to
# choose meeting MR, Enter on Forecast Costs, Tab to the forecast grid and the keypad's Enter on
# the $40 row, Enter on CALC and on Copy TAB Bets; then the clipboard must hold the four lines.
#   betbuilder_keyboard_e2e.sh <norq-vexter> [screenshot.png]
# The program's geometry report (NORQ_GEOMETRY_REPORT) tells where the focus and the cursors are;
# nothing is clicked.
set -euo pipefail
source "$(dirname "$0")/x11session.sh"

program=$1
screenshot=${2:-}
start_xvfb
start_program "$program"

calc_worked_example_by_keys
[ -n "$screenshot" ] && { settle; screenshot_builder "$screenshot"; }
tab_to ONCOPYBETS
key Return
settle

expect_worked_example_on_clipboard
echo "PASS: a whole bet by keyboard: the clipboard holds the four NSW lines joined by CR LF"
