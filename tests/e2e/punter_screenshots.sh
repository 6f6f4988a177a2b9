#!/usr/bin/env bash
# Takes the two pictures of docs/ from the real program on a virtual X display: a forecast row's
# tool-tip (the split that row would give) and the selection grid's leg menu, opened with the Menu
# key on the cursor's cell.
#   punter_screenshots.sh <norq-vexter> <tool-tip.png> <leg-menu.png>
# Click targets come from the geometry report that the program writes when NORQ_GEOMETRY_REPORT
# names a file.
set -euo pipefail

program=$1
tooltip_png=$2
menu_png=$3
here=$(dirname "$0")
source "$here/x11session.sh"
source "$here/clicks.sh"

start_xvfb
start_program "$program"

mark_worked_example

click_control ONFORECASTCOSTS
# A row that leaves tickets at $0: $3 (tickets of $1, $1, $0 and $0).
row=$(awk '$1 == "forecast" && $3 == 3 { print $2; exit }' "$report")
[ -n "$row" ] || fail "no forecast row costs 3"
at=$(cell_centre BBFORECASTCOSTS "$row" 2)
[ -n "$at" ] || fail "forecast row $row is not on the screen"
# Rest the pointer on the row until its tool-tip shows.
pointer_to $at
sleep 0.2
pointer_to $(( ${at% *} + 2 )) ${at#* }
sleep 1.5
screenshot_builder "$tooltip_png"

# The leg menu from the keyboard: put the cursor on runner 9 of leg 2, press the Menu key.
click_at $(runner_cell 2 9)
settle
xdotool key Menu
sleep 0.8
screenshot_builder "$menu_png"
xdotool key Escape
echo "PASS: $tooltip_png $menu_png"
