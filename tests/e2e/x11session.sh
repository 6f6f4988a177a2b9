# Shared by the end-to-end scripts that drive the real program on a virtual X display. Source it,
# then call start_xvfb and start_program. Cleans up on exit: the program, the window manager (a
# script that starts one keeps its process id in wm_pid), Xvfb and the work folder.
#   work        a fresh folder for logs and the geometry report
#   report      the geometry report the program writes (NORQ_GEOMETRY_REPORT)

work=$(mktemp -d)
report=$work/geometry.txt
xvfb_pid=
wm_pid=
program_pid=
program_status=

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Runs a command every tenth of a second until it succeeds, at most the given number of times;
# false when it never did.
#   wait_tries TRIES COMMAND [ARGUMENT...]
wait_tries() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# True once the program started in the background (program_pid) has ended.
program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}

# Waits the given number of tenths of a second for the program to end; false when it still runs.
# Once it has ended, sets program_status to its exit status and forgets its process id.
await_program_end() {
    wait_tries "$1" program_ended || return 1
    program_status=0
    wait "$program_pid" || program_status=$?
    program_pid=
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$report" ] && grep -E '^(focus|cursor|items)' "$report" >&2
    [ -f "$work/program.log" ] && tail -5 "$work/program.log" >&2
    # NORQ_E2E_DEBUG names a file for a grab of the screen and, beside it, the last report.
    [ -n "${NORQ_E2E_DEBUG:-}" ] && { import -window root "$NORQ_E2E_DEBUG"; cp "$report" "$NORQ_E2E_DEBUG.txt"; }
    exit 1
}

# A display of our own, 1280x800 unless a size is given; Xvfb tells which number it took. Exports
# DISPLAY.
start_xvfb() {
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_tries 100 test -s "$work/display" || true
    local display
    display=$(head -1 "$work/display")
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=:$display
}

# Starts the program (with any environment given as VAR=value arguments before it), gives the
# shell the focus and opens the bet builder with its menu's accelerator.
# The bet book is a file of the test's own unless the caller names one.
start_program() {
    env NORQ_BOOK="${NORQ_BOOK:-$work/bets.sqlite}" NORQ_GEOMETRY_REPORT="$report" QT_QPA_PLATFORM=xcb "$@" \
        >"$work/program.log" 2>&1 &
    program_pid=$!
    local shell
    shell=$(xdotool search --sync --onlyvisible --name '^NORQ' | head -1)
    [ -n "$shell" ] || fail "the shell window did not appear"
    # Without a window manager, focus is given directly.
    xdotool windowfocus --sync "$shell"
    sleep 0.3
    xdotool key alt+q
    wait_for_report '^control BBROWSER1 ' || fail "the bet builder did not open"
}

# Waits until a line of the geometry report matches; false after ten seconds.
wait_for_report() {
    wait_tries 100 grep -q "$1" "$report" 2>/dev/null
}

# The control with the keyboard focus, as the report last said.
focused() {
    awk '$1 == "focus" { print $2 }' "$report" 2>/dev/null
}

# A grab of the shell's menu bar and the bet builder, from the top-left corner of the screen.
screenshot_builder() {
    local size
    size=$(awk '$1 == "control" { if ($3 + $5 > w) w = $3 + $5; if ($4 + $6 > h) h = $4 + $6 }
                END { printf "%dx%d", w + 12, h + 12 }' "$report")
    import -window root -crop "$size+0+0" +repage "$1"
}

# Fails unless the clipboard holds the worked example's four NSW lines ($40 on meeting MR), joined
# by CR LF.
expect_worked_example_on_clipboard() {
    local expected actual
    expected=$(printf 'MR-QL-00015.0-F/3/2,7/4,8,13/1,6/\r\nMR-QL-00015.0-F/1,5/7/4,8,13/1,6/\r\nMR-QL-00005.0-F/1,5/2/4/1,6/\r\nMR-QL-00005.0-F/1,5/2/8,13/1/' | od -c)
    actual=$(xclip -o -selection clipboard | od -c)
    if [ "$actual" != "$expected" ]; then
        echo "clipboard:" >&2
        xclip -o -selection clipboard | od -c >&2 || true
        fail "the clipboard does not hold the four bet-slip lines"
    fi
}

# How many steps down the meeting chooser's list (negative: up) lead from its current item to the
# meeting code given, as the report shows the chooser; fails when the tote has no such meeting.
meeting_steps() {
    local items current target
    items=$(awk '$1 == "items" && $2 == "CBXMEETING" { $1 = ""; $2 = ""; print substr($0, 3) }' "$report")
    current=${items%%|*}
    target=$(printf '%s\n' "${items#*|}" | tr '|' '\n' | grep -n -x "$1" | cut -d: -f1)
    [ -n "$target" ] || fail "no meeting $1"
    echo $((target - 1 - current))
}

# True once the report shows the meeting code given as the chooser's current item.
meeting_shown() {
    [ "$(meeting_steps "$1")" -eq 0 ]
}

# Presses Down (or Up) the given number of times; with a negative count, Up.
step_keys() {
    local n=$1
    if [ "$n" -gt 0 ]; then
        for _ in $(seq "$n"); do xdotool key Down; done
    elif [ "$n" -lt 0 ]; then
        for _ in $(seq $((-n))); do xdotool key Up; done
    fi
}

# With the meeting chooser focused and its list closed, presses the arrow keys that lead to the
# meeting code given; false unless the report shows that meeting within two seconds.
step_to_meeting() {
    step_keys "$(meeting_steps "$1")"
    wait_tries 20 meeting_shown "$1"
}

# The worked example: tickets of 12, 12, 4 and 4 combinations. Uses space_runner LEG RUNNER (marks
# a runner) and top_rater LEG RUNNER (makes a runner its leg's Top Rater): the keyboard's below, or a
# script's own, and settle.
mark_worked_example() {
    space_runner 1 1; space_runner 1 5; top_rater 1 3
    space_runner 2 2; top_rater 2 7
    space_runner 3 8; space_runner 3 13; top_rater 3 4
    space_runner 4 6; top_rater 4 1
    settle
}

# Moves the pointer to x y and waits until it is there. xdotool's own --sync waits in vain, for
# many seconds, when the pointer is there already.
pointer_to() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] || xdotool mousemove --sync "$1" "$2"
}

# --- The keyboard alone -------------------------------------------------------------------------
# Where the report says the focus and the cursors are; nothing is clicked.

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

# Moves the selection grid's cursor to runner RUNNER of leg LEG with the arrow keys. The report says
# which cell shows each runner; Left and Right step over the columns that show none.
go_to_runner() {
    local leg=$1 runner=$2 target at columns from to
    settle
    target=($(awk -v l="$leg" -v r="$runner" '$1 == "runnercell" && $2 == l && $3 == r { print $4, $5 }' "$report"))
    [ ${#target[@]} -eq 2 ] || fail "the report shows no cell for runner $runner of leg $leg"
    at=($(cursor BBROWSER1))
    # The runner columns, in order: a step of Left or Right moves from one to the next.
    columns=$(awk '$1 == "runnercell" { print $5 }' "$report" | sort -n -u)
    from=$(printf '%s\n' "$columns" | grep -n -x "${at[1]}" | cut -d: -f1)
    to=$(printf '%s\n' "$columns" | grep -n -x "${target[1]}" | cut -d: -f1)
    [ -n "$from" ] || fail "the cursor is on $(cursor BBROWSER1), in no runner column"
    step_keys $((target[0] - at[0]))
    local steps=$((to - from))
    while [ $steps -gt 0 ]; do key Right; steps=$((steps - 1)); done
    while [ $steps -lt 0 ]; do key Left; steps=$((steps + 1)); done
    settle
    [ "$(cursor BBROWSER1)" = "${target[0]} ${target[1]}" ] ||
        fail "the cursor is on $(cursor BBROWSER1), not on runner $runner of leg $leg"
}
space_runner() { go_to_runner "$1" "$2"; key space; }
top_rater() { go_to_runner "$1" "$2"; key Return; }

# The worked example's $40 bet on meeting MR by keys: the grid, the meeting chooser, Forecast Costs,
# the forecast's $40 row and CALC. Leaves the focus on CALC.
calc_worked_example_by_keys() {
    wait_for_report '^focus RBTTVEXTER' || fail "the focus is not on RBTTVEXTER"
    tab_to BBROWSER1
    mark_worked_example

    tab_to CBXMEETING
    step_to_meeting MR || fail "the arrow keys did not choose meeting MR"

    tab_to ONFORECASTCOSTS
    key Return
    tab_to BBFORECASTCOSTS
    local row at
    row=$(awk '$1 == "forecast" && $3 == 40 { print $2; exit }' "$report")
    [ -n "$row" ] || fail "no forecast row costs 40"
    at=($(cursor BBFORECASTCOSTS))
    for _ in $(seq $((row - at[0]))); do key Down; done
    settle
    [ "$(cursor BBFORECASTCOSTS | cut -d' ' -f1)" = "$row" ] || fail "the forecast cursor is not on row $row"
    key KP_Enter

    tab_to ONCALC
    key Return
}
