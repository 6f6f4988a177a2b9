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
work=$(mktemp -d)
report=$work/geometry.txt
xvfb_pid=
program_pid=

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=$(head -1 "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=:$display

NORQ_GEOMETRY_REPORT=$report QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

shell=$(xdotool search --sync --onlyvisible --name '^NORQ' | head -1)
[ -n "$shell" ] || fail "the shell window did not appear"
xdotool windowfocus --sync "$shell"
sleep 0.3
xdotool key alt+q
for _ in $(seq 100); do
    grep -q '^control BBROWSER1 ' "$report" 2>/dev/null && break
    sleep 0.1
done
grep -q '^control BBROWSER1 ' "$report" 2>/dev/null || fail "the bet builder did not open"

settle() { sleep 0.35; }
cell_centre() {
    awk -v g="$1" -v r="$2" -v c="$3" '$1 == "cell" && $2 == g && $3 == r && $4 == c { print $5, $6 }' "$report"
}
control_centre() {
    awk -v n="$1" '$1 == "control" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$report"
}
click_at() { xdotool mousemove --sync $1 $2 click 1; }
click_control() {
    click_at $(control_centre "$1")
    settle
}
runner_cell() {
    local leg=$1 runner=$2 row col
    if [ "$runner" -le 12 ]; then row=$runner; col=$((3 * leg - 1)); else row=$((runner - 12)); col=$((3 * leg)); fi
    cell_centre BBROWSER1 $row $col
}
space_runner() {
    click_at $(runner_cell "$1" "$2")
    xdotool key space
}
top_rater() {
    xdotool mousemove --sync $(runner_cell "$1" "$2") click --repeat 2 --delay 80 1
}

# The worked example: tickets of 12, 12, 4 and 4 combinations.
space_runner 1 1; space_runner 1 5; top_rater 1 3
space_runner 2 2; top_rater 2 7
space_runner 3 8; space_runner 3 13; top_rater 3 4
space_runner 4 6; top_rater 4 1
settle

click_control ONFORECASTCOSTS
# A row that leaves tickets at $0: $3 (tickets of $1, $1, $0 and $0).
row=$(awk '$1 == "forecast" && $3 == 3 { print $2; exit }' "$report")
[ -n "$row" ] || fail "no forecast row costs 3"
at=$(cell_centre BBFORECASTCOSTS "$row" 2)
[ -n "$at" ] || fail "forecast row $row is not on the screen"
# Rest the pointer on the row until its tool-tip shows.
xdotool mousemove --sync $at
sleep 0.2
xdotool mousemove --sync $(( ${at% *} + 2 )) ${at#* }
sleep 1.5
size=$(awk '$1 == "control" { if ($3 + $5 > w) w = $3 + $5; if ($4 + $6 > h) h = $4 + $6 }
            END { printf "%dx%d", w + 12, h + 12 }' "$report")
import -window root -crop "$size+0+0" +repage "$tooltip_png"

# The leg menu from the keyboard: put the cursor on runner 9 of leg 2, press the Menu key.
click_at $(runner_cell 2 9)
settle
xdotool key Menu
sleep 0.8
import -window root -crop "$size+0+0" +repage "$menu_png"
xdotool key Escape
echo "PASS: $tooltip_png $menu_png"
