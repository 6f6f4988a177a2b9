#!/usr/bin/env bash
# The bet builder as a screen reader sees it: the real program on a virtual X display, in a session
# bus of its own with an AT-SPI bus, Qt's accessibility switched on, read by betbuilder_atspi.py.
#   betbuilder_atspi.sh <norq-vexter>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1

source "$here/atspi_session.sh"
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
wait_for_report '^focus RBTTVEXTER' || fail "the focus is not on RBTTVEXTER"
timeout 120 /usr/bin/python3 "$here/betbuilder_atspi.py"
