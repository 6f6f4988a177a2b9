#!/usr/bin/env bash
# The shell of the real program on a virtual X display, without a window manager or under a real
# one (openbox):
#   shell_e2e.sh <norq-vexter> [--window-manager]
# Checks:
#   - without a window manager the shell covers the screen exactly; under one it is maximised and
#     its whole frame lies on the screen, so the status bar at the bottom of its client window is
#     on the screen too;
#   - Ctrl+A with the focus in the results box of a bet builder window opens the about box (the
#     shell's accelerators win over a focused text field);
#   - Alt+F4 and, under a window manager, the frame's close box ask the leave question: No keeps
#     the program running, Yes ends it.
# Click targets come from the geometry report that the program writes when NORQ_GEOMETRY_REPORT
# names a file, and from the frame extents the window manager publishes.
set -euo pipefail

program=$1
with_wm=0
[ "${2:-}" = "--window-manager" ] && with_wm=1
screen_w=1280
screen_h=800
source "$(dirname "$0")/x11session.sh"
source "$(dirname "$0")/clicks.sh"

# Shows the tail of every log, and grabs the screen when NORQ_E2E_DEBUG names a file.
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log"):" >&2; tail -5 "$log" >&2; }
    done
    [ -n "${NORQ_E2E_DEBUG:-}" ] && import -window root "$NORQ_E2E_DEBUG"
    exit 1
}

# Waits up to 30 seconds for a command to succeed: the machine may be busy.
wait_for() {
    wait_tries 300 "$@" >/dev/null 2>&1
}

start_xvfb "${screen_w}x${screen_h}"
wait_for xprop -root || fail "the display :${DISPLAY#:} does not answer"

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# True once the window manager has taken the display or has given up.
wm_running_or_gone() { wm_running || ! kill -0 "$wm_pid"; }
if [ "$with_wm" = 1 ]; then
    # Openbox with its stock configuration, its own files kept in the work folder; started again
    # should it give up early on a busy machine.
    for _ in 1 2 3; do
        HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache openbox --sm-disable \
            >>"$work/openbox.log" 2>&1 &
        wm_pid=$!
        wait_for wm_running_or_gone || true
        wm_running && break
    done
    wm_running || fail "openbox did not take the display"
fi

NORQ_GEOMETRY_REPORT=$report QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

shell=$(timeout 60 xdotool search --sync --onlyvisible --name '^NORQ Quaddie Vexter$' | head -1) || true
[ -n "$shell" ] || fail "the shell window did not appear"
sleep 0.5

focus_shell() {
    if [ "$with_wm" = 1 ]; then
        xdotool windowactivate --sync "$shell"
    else
        xdotool windowfocus --sync "$shell"
    fi
    sleep 0.2
}

# The client window's rectangle on the screen: "x y width height".
client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}
# The frame's widths: "left right top bottom" (all 0 without a window manager).
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+' || true)
    [ -n "$extents" ] && echo "${extents//,/}" || echo "0 0 0 0"
}

# 1. Where the shell is.
measure() {
    read -r cx cy cw ch < <(client_rect "$shell")
    read -r fl fr ft fb < <(frame_extents "$shell")
    fx=$((cx - fl)); fy=$((cy - ft)); fw=$((cw + fl + fr)); fh=$((ch + ft + fb))
}
# Under a window manager: framed (a title bar), maximised, the whole frame inside the screen.
# Without one: the client window is the screen.
in_place() {
    measure
    if [ "$with_wm" = 1 ]; then
        [ "$ft" -gt 0 ] && xprop -id "$shell" _NET_WM_STATE | grep -q MAXIMIZED_VERT &&
            [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le $screen_w ] && [ $((fy + fh)) -le $screen_h ]
    else
        [ "$cx $cy $cw $ch" = "0 0 $screen_w $screen_h" ]
    fi
}
# The status bar is the bottom strip of the client window, drawn (not one flat colour) and on the
# screen.
status_bar_shown() {
    measure
    [ $((cy + ch)) -le $screen_h ] &&
        [ "$(import -window root -crop "${cw}x20+${cx}+$((cy + ch - 20))" +repage -format '%k' info:)" -gt 1 ]
}
wait_for in_place || true
measure
echo "shell client ${cw}x${ch}+${cx}+${cy}, frame ${fw}x${fh}+${fx}+${fy} (extents $fl $fr $ft $fb)"
if [ "$with_wm" = 1 ]; then
    [ "$ft" -gt 0 ] || fail "the window manager gave the shell no title bar"
    xprop -id "$shell" _NET_WM_STATE | grep -q MAXIMIZED_VERT || fail "the shell is not maximised"
    in_place || fail "the shell's frame ${fw}x${fh}+${fx}+${fy} is not inside the ${screen_w}x${screen_h} screen"
else
    in_place || fail "without a window manager the shell does not cover the screen exactly"
fi
wait_for status_bar_shown || fail "the status bar is not on the screen"
echo "PASS: the shell is in place and its status bar on the screen"

# 2. Ctrl+A from the focused results box of a bet builder window opens the about box.
focus_shell
xdotool key alt+q
wait_for grep -q '^control MLERESULTS ' "$report" || fail "the bet builder did not open"
sleep 0.3
click_at $(control_centre MLERESULTS)
xdotool type --delay 20 'MR'
sleep 0.2
xdotool key ctrl+a
about=$(timeout 30 xdotool search --sync --onlyvisible --name '^About Application$' | head -1) || true
[ -n "$about" ] || fail "Ctrl+A in the results box did not open the about box"
xdotool key --window "$about" Return 2>/dev/null || xdotool key Return
about_closed() { ! xdotool search --onlyvisible --name '^About Application$'; }
wait_for about_closed || fail "the about box did not close"
echo "PASS: Ctrl+A in the focused results box opens the about box"

# 3. The leave question: a second window titled like the shell, on top of it.
question() {
    xdotool search --onlyvisible --name '^NORQ Quaddie Vexter$' | grep -vx "$shell" | head -1
}
question_gone() { [ -z "$(question)" ]; }
# Answers the question with a key: Escape is No, Return the default Yes.
answer() {
    local box
    wait_for question || fail "$2 did not ask the leave question"
    box=$(question)
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key "$1"
}
answer_no() {
    answer Escape "$1"
    wait_for question_gone || fail "the leave question did not go away after No"
    kill -0 "$program_pid" 2>/dev/null || fail "No to the leave question ended the program"
    echo "PASS: $1 asks the leave question; No keeps the program running"
}

if [ "$with_wm" = 1 ]; then
    # The close box: the right-most button of the title bar.
    measure
    click_at $((cx + cw + fr - ft / 2 - 2)) $((cy - ft / 2))
    answer_no "the frame's close box"
fi

focus_shell
xdotool key alt+F4
answer_no "Alt+F4"

focus_shell
xdotool key alt+F4
answer Return "Alt+F4, the second time,"
await_program_end 300 || fail "Yes to the leave question did not end the program"
[ "$program_status" = 0 ] || fail "the program ended with status $program_status"
echo "PASS: Yes to the leave question ends the program"
