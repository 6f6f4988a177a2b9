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

key() { xdotool key "$@"; }
# Lets the program handle the keys and rewrite its report.
settle() { sleep 0.3; }

# Tab until the named control has the focus.
tab_to() {
    for _ in $(seq 40); do
        settle
        [ "$(focused)" = "$1" ] && return 0
        key Tab
    done
    fail "Tab never reached $1 (the focus is on $(focused))"
}

cursor() { awk -v g="$1" '$1 == "cursor" && $2 == g { print $3, $4 }' "$report"; }

# The selection grid's cursor moves with the arrows; the blank columns between legs are skipped.
# Runner n of leg k is in row n (or n - 12) and the k-th pair of runner columns.
go_to_runner() {
    local leg=$1 runner=$2 row pair_column at
    if [ "$runner" -le 12 ]; then row=$runner; pair_column=0; else row=$((runner - 12)); pair_column=1; fi
    settle
    at=($(cursor BBROWSER1))
    local rows=$((row - at[0]))
    # Grid column c (3k - 1 or 3k for leg k) is runner column 2(k - 1) + (0 or 1).
    local from=$((((at[1] + 1) / 3 - 1) * 2 + (at[1] % 3 == 0 ? 1 : 0)))
    local to=$(((leg - 1) * 2 + pair_column))
    local columns=$((to - from))
    while [ $rows -gt 0 ]; do key Down; rows=$((rows - 1)); done
    while [ $rows -lt 0 ]; do key Up; rows=$((rows + 1)); done
    while [ $columns -gt 0 ]; do key Right; columns=$((columns - 1)); done
    while [ $columns -lt 0 ]; do key Left; columns=$((columns + 1)); done
    settle
    local expected_column=$((3 * leg - 1 + pair_column))
    [ "$(cursor BBROWSER1)" = "$row $expected_column" ] ||
        fail "the cursor is on $(cursor BBROWSER1), not on runner $runner of leg $leg"
}
space_runner() { go_to_runner "$1" "$2"; key space; }
top_rater() { go_to_runner "$1" "$2"; key Return; }

# The first paint puts the focus on the Vexter button.
wait_for_report '^focus RBTTVEXTER' || fail "the focus is not on RBTTVEXTER"
tab_to BBROWSER1
mark_worked_example

tab_to CBXMEETING
step_to_meeting MR || fail "the arrow keys did not choose meeting MR"

tab_to ONFORECASTCOSTS
key Return
tab_to BBFORECASTCOSTS
row=$(awk '$1 == "forecast" && $3 == 40 { print $2; exit }' "$report")
[ -n "$row" ] || fail "no forecast row costs 40"
at=($(cursor BBFORECASTCOSTS))
for _ in $(seq $((row - at[0]))); do key Down; done
settle
[ "$(cursor BBFORECASTCOSTS | cut -d' ' -f1)" = "$row" ] || fail "the forecast cursor is not on row $row"
key KP_Enter

tab_to ONCALC
key Return
[ -n "$screenshot" ] && { settle; screenshot_builder "$screenshot"; }
tab_to ONCOPYBETS
key Return
settle

expect_worked_example_on_clipboard
echo "PASS: a whole bet by keyboard: the clipboard holds the four NSW lines joined by CR LF"
