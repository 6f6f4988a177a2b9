#!/usr/bin/env bash
# The real program on a virtual X display, used as a punter uses it: open the bet builder from the
# menu, mark the runners with clicks, the space bar and double clicks, choose the meeting, forecast,
# double-click the $40 row, CALC, Copy TAB Bets, and read the clipboard with xclip.
#   betbuilder_e2e.sh <norq-vexter> [screenshot.png]
# Click targets come from the geometry report that the program writes when NORQ_GEOMETRY_REPORT
# names a file.
set -euo pipefail
source "$(dirname "$0")/x11session.sh"

program=$1
screenshot=${2:-}
start_xvfb
start_program "$program"

source "$(dirname "$0")/clicks.sh"

mark_worked_example

choose_meeting MR

take_forecast_cost 40

click_control ONCALC
[ -n "$screenshot" ] && { settle; screenshot_builder "$screenshot"; }
click_control ONCOPYBETS

expect_worked_example_on_clipboard
echo "PASS: the clipboard holds the four NSW lines joined by CR LF"
