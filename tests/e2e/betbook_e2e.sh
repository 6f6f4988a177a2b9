#!/usr/bin/env bash
# A bet survives the program's death: the real program on a virtual X display CALCs the worked
# example, is killed with SIGKILL as soon as the bet is in its book, starts again, and File, Bet
# Book must show the bet, read over AT-SPI as a screen reader reads it (betbook_atspi.py).
#   betbook_e2e.sh <norq-vexter>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1

source "$here/atspi_session.sh"

book=$work/bets.sqlite
# Read-only: a look never makes the file.
bets() { sqlite3 -readonly "$book" "SELECT count(*) FROM bets" 2>/dev/null || echo 0; }
one_bet() { [ "$(bets)" = 1 ]; }

start_program NORQ_BOOK="$book" "$program"
calc_worked_example_by_keys
wait_tries 100 one_bet || fail "CALC left $(bets) bets in the book"

kill -9 "$program_pid"
await_program_end 50 || fail "the program outlived SIGKILL"
[ "$(sqlite3 "$book" 'PRAGMA integrity_check')" = ok ] || fail "the book fails its integrity check"

# Again, without opening a bet builder: File, Bet Book by keys.
env NORQ_BOOK="$book" NORQ_GEOMETRY_REPORT="$report" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >>"$work/program.log" 2>&1 &
program_pid=$!
shell=$(xdotool search --sync --onlyvisible --name '^NORQ' | head -1)
[ -n "$shell" ] || fail "the shell window did not appear again"
xdotool windowfocus --sync "$shell"
sleep 0.5
xdotool key alt+f
sleep 0.3
xdotool key b
timeout 120 /usr/bin/python3 "$here/betbook_atspi.py"
