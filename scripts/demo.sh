#!/usr/bin/env bash
# Shows the program at work where there is no display: runs it on a virtual X display of its own and
# works the README's worked example in a bet builder window by keys, as a punter would (the bet
# norq-bet --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6): marks the runners and the Top Raters,
# chooses meeting MR, forecasts, takes the $40 row and presses CALC. Saves a screenshot of the
# window, copies the bet with Copy TAB Bets and prints its lines as the clipboard holds them.
#   demo.sh <norq-vexter> <screenshot.png>
# Keys go to the controls that the program's geometry report (NORQ_GEOMETRY_REPORT) names; the bet
# goes into a bet book of the run's own, never the user's. Needs Xvfb, xdotool, xclip and ImageMagick.
set -euo pipefail

program=$1
screenshot=$2
# shellcheck source=tests/e2e/x11session.sh
source "$(dirname "$0")/../tests/e2e/x11session.sh"

start_xvfb
# A book of the run's own even when NORQ_BOOK names the user's.
NORQ_BOOK="$work/bets.sqlite" start_program "$program"
calc_worked_example_by_keys
settle
screenshot_builder "$screenshot"
tab_to ONCOPYBETS
key Return
settle
# The clipboard holds the lines joined by CR LF, as a tote account's bet slip takes them.
lines=$(xclip -o -selection clipboard | tr -d '\r')
[ -n "$lines" ] || fail "Copy TAB Bets put nothing on the clipboard"
printf '%s\n' "$lines"
