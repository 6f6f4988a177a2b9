#!/usr/bin/env bash
# The real program on a virtual X display with an error injected while a modal window is open (the
# leave question, the about box), answered Quit in the real error box: the program must end with
# the general code (28, an exception that is no error record), leave exactly one record, and no
# processor-exception record.
#   injected_quit_e2e.sh <norq-vexter> <libnorq_inject.so>
set -euo pipefail

program=$1
preload=$2
source "$(dirname "$0")/../e2e/x11session.sh"

# Shows the program log and error log of every case so far.
fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*/program.log "$work"/*/QXERROR.LOG; do
        [ -f "$f" ] && { echo "--- $f" >&2; head -60 "$f" >&2; }
    done
    exit 1
}

# The last visible window whose name matches: prints its id; false when there is none.
last_window() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && echo "$id"
}
# Waits up to 10 s for a visible window whose name matches; prints its id.
window() {
    wait_tries 100 last_window "$1"
}
# True when at least the given number of visible windows have a name that matches.
windows_shown() {
    [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" -ge "$2" ]
}

start_xvfb

run_case() {
    local name=$1 keys=$2 modal=$3 count=$4
    local dir=$work/$name
    mkdir -p "$dir"
    local started=$SECONDS
    (cd "$dir" && LD_PRELOAD=$preload NORQ_INJECT_TRIGGER=$dir/inject \
        ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 QT_QPA_PLATFORM=xcb \
        exec "$program" >"$dir/program.log" 2>&1) &
    program_pid=$!

    local shell
    shell=$(window '^NORQ Quaddie Vexter$') || fail "$name: the shell window did not appear"
    xdotool windowfocus --sync "$shell"
    sleep 0.3
    xdotool key "$keys"
    # The modal window: a second one of that name (the leave question has the shell's caption).
    wait_tries 100 windows_shown "$modal" "$count" || fail "$name: the modal window did not open"

    touch "$dir/inject"
    local box
    box=$(window '^ERROR$') || fail "$name: no error box after the injected error"
    xdotool windowfocus --sync "$box"
    sleep 0.2
    # Quit is the only way on from an exception that is no error record, and the default button.
    xdotool key Return

    await_program_end 200 || fail "$name: the program did not end after Quit"
    local code=$program_status

    [ "$code" -eq 28 ] || fail "$name: exit code $code, not 28"
    local records
    records=$(grep -c '^\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*ERROR' "$dir/QXERROR.LOG" || true)
    [ "$records" -eq 1 ] || fail "$name: $records records, not 1"
    grep -q $'^ArgType         :std::runtime_error\r$' "$dir/QXERROR.LOG" || fail "$name: the record lacks the type"
    ! grep -q '5333' "$dir/QXERROR.LOG" || fail "$name: a processor-exception record"
    echo "[ figures  ] injected error inside the $name, answered Quit: exit $code, $records record," \
        "$((SECONDS - started)) s"
}

run_case "leave question" alt+F4 '^NORQ Quaddie Vexter$' 2
run_case "about box" ctrl+a '^About Application$' 1
echo "PASS"
