# Shared by the end-to-end scripts that click their way through the bet builder. Source it after
# x11session.sh: every target comes from the program's geometry report.

# Reads the report again after the program has had time to write it.
settle() { sleep 0.35; }

control_centre() {
    awk -v n="$1" '$1 == "control" && $2 == n { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$report"
}
cell_centre() {
    awk -v g="$1" -v r="$2" -v c="$3" '$1 == "cell" && $2 == g && $3 == r && $4 == c { print $5, $6 }' "$report"
}
click_at() {
    pointer_to "$1" "$2"
    xdotool click 1
}
# A double click, slow enough for any double-click interval's lower end.
double_click_at() {
    pointer_to "$1" "$2"
    xdotool click --repeat 2 --delay 80 1
}
click_control() {
    local at
    at=$(control_centre "$1")
    [ -n "$at" ] || fail "no control $1 in the report"
    click_at $at
    settle
}

# The centre of runner n of leg k, as the program reports where it shows it.
runner_cell() {
    awk -v k="$1" -v n="$2" '$1 == "runner" && $2 == k && $3 == n { print $4, $5 }' "$report"
}
# Runner n of leg k marked with a click and the space bar; a Top Rater with a double click.
space_runner() {
    local at
    at=$(runner_cell "$1" "$2")
    [ -n "$at" ] || fail "no cell for runner $2 of leg $1"
    click_at $at
    xdotool key space
}
top_rater() {
    local at
    at=$(runner_cell "$1" "$2")
    double_click_at $at
}

# Chooses a meeting as a punter does with the mouse and the keyboard: a click on the chooser (which
# opens its list), Escape, then the arrow keys. On a busy machine the list can open after the
# Escape and take the arrows itself, so the choice is checked in the report and made again.
choose_meeting() {
    for _ in 1 2 3; do
        meeting_shown "$1" && return 0
        click_control CBXMEETING
        sleep 0.3
        xdotool key Escape
        settle
        step_to_meeting "$1" && return 0
    done
    fail "meeting $1 could not be chosen"
}

# Forecast Costs, then a double click on the forecast row that costs the dollars given, which takes
# its stake.
take_forecast_cost() {
    click_control ONFORECASTCOSTS
    local row at
    row=$(awk -v cost="$1" '$1 == "forecast" && $3 == cost { print $2; exit }' "$report")
    [ -n "$row" ] || fail "no forecast row costs $1"
    at=$(cell_centre BBFORECASTCOSTS "$row" 2)
    if [ -z "$at" ]; then
        # Out of view: put the cursor on the first row and walk down to it.
        click_at $(cell_centre BBFORECASTCOSTS 1 2)
        for _ in $(seq $((row - 1))); do xdotool key Down; done
        settle
        at=$(cell_centre BBFORECASTCOSTS "$row" 2)
    fi
    [ -n "$at" ] || fail "forecast row $row is not on the screen"
    double_click_at $at
    settle
}
