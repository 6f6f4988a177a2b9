#!/usr/bin/env bash
# The race card through the real dialogs, by keys, read back over AT-SPI as a screen reader reads
# it: Ctrl+O, the card's name typed into the file dialog, Enter on the first leg's race offered
# (race 5, the first with three more after it), and the status bar names the card. Then the card
# breaks a rule and Ctrl+R reads it again: a box names the file, the line and the rule, and the
# status bar still names the card.
#   racecard_e2e.sh <norq-vexter>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1

source "$here/atspi_session.sh"

card=$work/card.csv
{
    echo 'meeting,race,number,name,price,scratched'
    for race in 1 2 5 6 7 8; do
        for number in 1 2 3 4; do
            echo "MR,$race,$number,Runner $race-$number,$((number + 2)).50,no"
        done
    done
} >"$card"
read_label() { timeout 60 /usr/bin/python3 "$here/racecard_atspi.py" "$1"; }

# The file dialog starts in the home folder: the card's.
env HOME="$work" NORQ_BOOK="$work/bets.sqlite" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
shell=$(xdotool search --sync --onlyvisible --name '^NORQ' | head -1)
[ -n "$shell" ] || fail "the shell window did not appear"
xdotool windowfocus --sync "$shell"
settle
key ctrl+o
xdotool search --sync --onlyvisible --name '^Open Race Card$' >/dev/null
settle
xdotool type --delay 30 card.csv
settle
key Return
# The file dialog has gone and the race question is up.
settle
[ "$(xdotool search --onlyvisible --name '^Open Race Card$' | wc -l)" -ge 1 ] || fail "no question which race the first leg is"
key Return
shown=$(read_label 'Card ') || fail "the status bar does not name the card"
[ "$shown" = 'Card MR, legs from race 5' ] || fail "the status bar shows '$shown'"

echo 'MR,5,9,Runner 5-9,"4,2",no' >>"$card"
# Without a window manager nobody gives the shell the focus back after the dialogs.
xdotool windowfocus --sync "$shell"
settle
key ctrl+r
refusal=$(read_label "$card") || fail "no box says why the card was not read again"
[[ "$refusal" == "$card line 26: price \"4,2\" is not a number"* ]] || fail "the box says '$refusal'"
key Return
shown=$(read_label 'Card ') || fail "the status bar no longer names the card"
[ "$shown" = 'Card MR, legs from race 5' ] || fail "the status bar shows '$shown' after the refusal"
echo "PASS: the card opened by keys is named in the status bar; a broken card read again changes nothing"
