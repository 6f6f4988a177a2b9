#!/usr/bin/env bash
# The graded bet builder from the keyboard, through the real program on a virtual X display: open
# it from the File menu, grade the runners with the A, B and C keys and the space bar, set "At
# least 2 legs won by an A runner" and "At most 1 legs won by a C runner", choose meeting MR,
# Forecast Costs, type a $46 stake, CALC and Copy TAB Bets; the clipboard must hold exactly the
# lines norq-bet writes for the same bet, joined by CR LF.
#   graded_e2e.sh <norq-vexter> <norq-bet>
# The window's report (NORQ_GEOMETRY_REPORT) tells where the focus and the grid's cursor are, and
# which cell shows each runner: x11session.sh's go_to_runner steps the cursor there by those lines.
set -euo pipefail
source "$(dirname "$0")/x11session.sh"

program=$1
norq_bet=$2
start_xvfb

env NORQ_BOOK="$work/bets.sqlite" NORQ_GEOMETRY_REPORT="$report" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!
shell=$(xdotool search --sync --onlyvisible --name '^NORQ' | head -1)
[ -n "$shell" ] || fail "the shell window did not appear"
xdotool windowfocus --sync "$shell"
settle
key alt+f
settle
key g
wait_for_report '^window WINGRADED' || fail "File, Graded Quaddie did not open the window"
wait_for_report '^focus BBROWSER1' || fail "the selection grid does not have the focus"

# grade LEG RUNNER KEY: a, b, c or space.
grade() { go_to_runner "$1" "$2"; key "$3"; }

# 1a,3,5c  2a,7  4a,8,13c  1a,6,9c
grade 1 1 a; grade 1 3 space; grade 1 5 c
grade 2 2 a; grade 2 7 b
grade 3 4 a; grade 3 8 space; grade 3 13 c
grade 4 1 a; grade 4 6 b; grade 4 9 c

# The counts start at 1 and 4: step them with the arrows.
tab_to SPNATLEASTA
key Up
tab_to SPNATMOSTC
key Down Down Down
wait_tries 20 grep -q '^terms a>=2,c<=1$' "$report" || fail "the structure is not a>=2,c<=1: $(grep '^terms' "$report")"

tab_to CBXMEETING
xdotool type MR
wait_tries 20 grep -q '^meeting MR$' "$report" || fail "typing MR did not choose meeting MR"

tab_to ONFORECASTCOSTS
key Return
tab_to SLEDOLLARS2INVEST
xdotool type 46
key Return
tab_to ONCALC
key Return
tab_to ONCOPYBETS
key Return
settle

lines=$("$norq_bet" --meeting MR --structure 'a>=2,c<=1' --stake 46 1a,3,5c 2a,7 4a,8,13c 1a,6,9c)
[ "$(printf '%s\n' "$lines" | grep -c '^MR-QL-')" -gt 1 ] || fail "norq-bet wrote no tickets: $lines"
expected=$(printf '%s\n' "$lines" | awk 'NR > 1 { printf "\r\n" } { printf "%s", $0 }' | od -c)
actual=$(xclip -o -selection clipboard | od -c)
if [ "$actual" != "$expected" ]; then
    echo "expected:" >&2; echo "$expected" >&2
    echo "clipboard:" >&2; echo "$actual" >&2
    fail "the clipboard does not hold norq-bet's lines for the same bet"
fi
echo "PASS: a graded bet by keyboard: the clipboard holds norq-bet's lines for a>=2,c<=1 at \$46"
