#!/usr/bin/env bash
# What a bet pays, asked of the real program: the worked example's bet by keys, then Ctrl+I on the
# bet list, the winners and a dividend typed into What If…, and the return it shows, read over
# AT-SPI as a screen reader reads it, must be the one norq-bet gives for the same bet and result;
# then again with a runner scratched after the bet and its substitute.
#   whatif_e2e.sh <norq-vexter> <norq-bet>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
norq_bet=$2

source "$here/atspi_session.sh"
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"

calc_worked_example_by_keys
tab_to BBBETLIST
key ctrl+i
settle
xdotool type --delay 50 '1+3/7/4/1'
key Tab
xdotool type --delay 50 '12.40; 3.10'
settle

# The label reading "Return: ...", as a screen reader reads it, once it no longer reads $1.
shown_return() {
    PREVIOUS=${1:-} timeout 60 /usr/bin/python3 - <<'PY'
import os, sys, time
import pyatspi

def labels(node):
    for child in node:
        if child is None:
            continue
        if child.getRoleName() == "label" and child.name.startswith("Return: "):
            yield child.name
        yield from labels(child)

for _ in range(100):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "NORQ Quaddie Vexter":
            found = [name for name in labels(app) if name != os.environ["PREVIOUS"]]
            if found:
                print(found[0])
                sys.exit(0)
    time.sleep(0.1)
sys.exit("no label reading 'Return: ...' on the AT-SPI bus")
PY
}

expected=$("$norq_bet" --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6 --result 1+3/7/4/1 \
    --dividend 12.40,3.10 | tail -1)
shown=$(shown_return) || fail "What If… shows no return"
# norq-bet writes "return: $15.50", the dialog "Return: $15.50".
[ "${shown#Return: }" = "${expected#return: }" ] || fail "What If… shows '$shown', norq-bet '$expected'"
echo "PASS: What If… on the bet list shows $shown, as norq-bet does"

# Leg 2's Top Rater 7 scratched after the bet, 2 its substitute: the ticket that held both holds 2
# twice, and the winners are those of a race run without 7.
key alt+w
key ctrl+a
xdotool type --delay 50 '1+3/2/4/1'
key alt+r
xdotool type --delay 50 '2:7'
key alt+b
xdotool type --delay 50 '2:2'
settle
expected=$("$norq_bet" --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6 --result 1+3/2/4/1 \
    --dividend 12.40,3.10 --scratched 2:7 --substitute 2:2 | tail -1)
substituted=$(shown_return "$shown") || fail "What If… shows no return after the scratching"
[ "${substituted#Return: }" = "${expected#return: }" ] ||
    fail "What If… with 2:7 scratched shows '$substituted', norq-bet '$expected'"
key Escape
echo "PASS: with a runner scratched, What If… shows $substituted, as norq-bet does"
