#!/usr/bin/env bash
# What a bet pays, asked of the real program: the worked example's bet by keys, then Ctrl+I on the
# bet list, the winners and a dividend typed into What If…, and the return it shows, read over
# AT-SPI as a screen reader reads it, must be the one norq-bet gives for the same bet and result.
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

expected=$("$norq_bet" --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6 --result 1+3/7/4/1 \
    --dividend 12.40,3.10 | tail -1)
shown=$(timeout 60 /usr/bin/python3 - <<'PY'
import sys, time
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
            found = list(labels(app))
            if found:
                print(found[0])
                sys.exit(0)
    time.sleep(0.1)
sys.exit("no label reading 'Return: ...' on the AT-SPI bus")
PY
) || fail "What If… shows no return"
# norq-bet writes "return: $15.50", the dialog "Return: $15.50".
[ "${shown#Return: }" = "${expected#return: }" ] || fail "What If… shows '$shown', norq-bet '$expected'"
key Escape
echo "PASS: What If… on the bet list shows $shown, as norq-bet does"
