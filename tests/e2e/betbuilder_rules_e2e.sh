#!/usr/bin/env bash
# Two rules of the bet builder through the real program on a virtual X display:
#   - the selection grid's cursor is drawn in the colour of the runner under it: with a Top Rater of
#     leg 4 under the cursor, Treble moves the cursor on to leg 3, where it must be grey;
#   - a window that holds a calculated bet asks before the shell's Close All (Window menu) closes it:
#     No keeps it, Yes closes it.
#   betbuilder_rules_e2e.sh <norq-vexter>
set -euo pipefail
source "$(dirname "$0")/x11session.sh"
source "$(dirname "$0")/clicks.sh"

program=$1
start_xvfb
start_program "$program"

# The colour drawn just inside the top-left corner of runner n of leg k, clear of its number.
runner_colour() {
    local leg=$1 runner=$2 x y below right
    read -r x y <<<"$(runner_cell "$leg" "$runner")"
    read -r _ below <<<"$(runner_cell "$leg" $((runner % 12 == 0 ? runner - 1 : runner + 1)))"
    read -r right _ <<<"$(runner_cell "$leg" $((runner > 12 ? runner - 12 : runner + 12)))"
    local h=$(((below > y ? below - y : y - below) / 2)) w=$(((right > x ? right - x : x - right) / 2))
    import -window root -crop "1x1+$((x - w + 3))+$((y - h + 3))" txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# --- The cursor's colour after Treble ------------------------------------------------------------
top_rater 4 21
settle
click_control RBTQTREBLE
settle
read -r row col <<<"$(awk '$1 == "cursor" && $2 == "BBROWSER1" { print $3, $4 }' "$report")"
read -r leg runner <<<"$(awk -v r="$row" -v c="$col" '$1 == "runnercell" && $4 == r && $5 == c { print $2, $3 }' "$report")"
[ -n "${runner:-}" ] && [ "$leg" -le 3 ] || fail "the cursor is not on a runner of legs 1 to 3 after Treble"
colour=$(runner_colour "$leg" "$runner")
[ "$colour" = "#C9C9C9" ] || fail "the cursor on leg $leg runner $runner, not selected, is drawn $colour, not #C9C9C9"
echo "PASS: after Treble the cursor on leg $leg runner $runner is drawn $colour"

# --- A bet, then Close All --------------------------------------------------------------------------
for leg in 1 2 3; do space_runner "$leg" 2; top_rater "$leg" 1; done
settle
choose_meeting MR
click_control ONFORECASTCOSTS
# The first row that costs a dollar or more.
row=$(awk '$1 == "forecast" && $3 >= 1 { print $2; exit }' "$report")
[ -n "$row" ] && at=$(cell_centre BBFORECASTCOSTS "$row" 2) && [ -n "$at" ] || fail "no forecast row of \$1 in view"
double_click_at $at
settle
click_control ONCALC
settle
wait_for_report '^cell BBBETLIST 1 ' || fail "CALC put no bet into the tally"

question() { xdotool search --onlyvisible --name '^Close Program$' 2>/dev/null | head -1; }
# Close All from the Window menu, by its mnemonics; true when the question comes within five
# seconds. A menu that opened too late for its mnemonic is closed, and the whole is tried again,
# up to the number of tries given (three by default).
ask_close() {
    local deadline
    for _ in $(seq "${1:-3}"); do
        click_control MLERESULTS
        xdotool key alt+w
        sleep 0.5
        xdotool key l
        deadline=$((SECONDS + 5))
        while [ "$SECONDS" -lt "$deadline" ]; do
            [ -n "$(question)" ] && return 0
            sleep 0.1
        done
        xdotool key Escape
        settle
    done
    return 1
}
question_gone() { [ -z "$(question)" ]; }
answer() {
    xdotool windowfocus --sync "$(question)"
    xdotool key "$1"
    wait_tries 50 question_gone || fail "the question stayed after $1"
}
ask_close || fail "Close All closed a window holding a bet without asking"
answer alt+n
settle
ask_close || fail "after No the window is gone"
answer alt+y
settle
if ask_close 1; then fail "after Yes the window is still there"; fi
echo "PASS: Close All asks before closing a window that holds a bet; No keeps it, Yes closes it"
