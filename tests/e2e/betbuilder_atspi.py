#!/usr/bin/python3
"""Reads the bet builder over AT-SPI, as a screen reader does, while key presses mark runners.

Run by betbuilder_atspi.sh with the program up and its bet builder open, on the same display and
session bus. Checks that the tree holds every control with its name and role, that the runner
cells say their leg, number and state, that marking a runner changes its cell's words and is
announced as a name change of that cell, and that a stake warning after CALC is announced as the
name of the status bar's note.
"""
import subprocess
import sys
import time

import pyatspi

from atspi_program import application
from gi.repository import GLib

# (name, role) of every control of the form, as assistive technology must see them.
CONTROLS = [
    ("Ticket Type", "panel"), ("Vexter", "radio button"), ("All Ways", "radio button"),
    ("Treble or Quaddie", "panel"), ("Quaddie", "radio button"), ("Treble", "radio button"),
    ("Runners", "table"), ("Clear 1st", "push button"), ("Clear 2nd", "push button"),
    ("Clear 3rd", "push button"), ("Clear 4th", "push button"), ("Tote", "combo box"),
    ("Meeting", "combo box"), ("Forecast Costs", "push button"), ("ForeCast Costs", "table"),
    ("CALC", "push button"), ("Copy TAB Bets", "push button"), ("TAB Bets", "text"),
    ("Clear TAB Bets", "push button"), ("Exit", "push button"), ("Bet List", "table"),
    ("After Vexter", "text"), ("All Ways", "text"), ("$'s To Invest", "text"),
    ("Units To Invest", "text"), ("Forecast Costs per $1 Unit", "panel"),
    ("Colour Legend for Selections", "panel"), ("Not Selected", "label"), ("Selected", "label"),
    ("Top Rater", "label"), ("Tote", "label"), ("Meeting", "label"), ("All Ways", "label"),
    ("After Vexter", "label"), ("$'s To Invest", "label"), ("Units To Invest", "label"),
    ("Ist Leg", "label"), ("2nd Leg", "label"), ("3rd Leg", "label"), ("4th Leg", "label"),
    ("Clear Tally", "push button"),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def descendants(node, skip_roles=("table cell", "list item", "table row header", "table column header")):
    """Every accessible below node, cells and list items left out."""
    found = []
    for child in node:
        if child is None:
            continue
        found.append(child)
        if child.getRoleName() not in skip_roles and child.getRoleName() != "table":
            found.extend(descendants(child, skip_roles))
    return found


def form_of(app):
    """The accessible whose children are the form's controls, as many as CONTROLS lists."""
    for _ in range(100):
        for node in [app] + descendants(app):
            if node.childCount == len(CONTROLS):
                return node
        time.sleep(0.1)
    sys.exit(f"FAIL: no bet builder form with {len(CONTROLS)} controls on the AT-SPI bus")


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def main():
    app = application()
    form = form_of(app)
    controls = [(child.name, child.getRoleName()) for child in form]
    for expected in CONTROLS:
        check(expected in controls, f"no control named {expected[0]!r} with the role {expected[1]!r}")
    check(len(controls) == len(CONTROLS) and all(name for name, _ in controls),
          f"not every control has a name: {[c for c in controls if not c[0]]}")

    runners = next(child for child in form if child.name == "Runners")
    table = runners.queryTable()
    check(table.nRows == 12 and table.nColumns == 12, f"the runner grid is {table.nRows} x {table.nColumns}")

    def words(row, column):
        return table.getAccessibleAt(row, column).name

    check(words(0, 1) == "Leg 1 runner 1, Not Selected", f"runner 1 of leg 1 says {words(0, 1)!r}")
    check(words(6, 4) == "Leg 2 runner 7, Not Selected", f"runner 7 of leg 2 says {words(6, 4)!r}")
    check(words(11, 11) == "Leg 4 runner 24, Not Selected", f"runner 24 of leg 4 says {words(11, 11)!r}")

    announced = []

    def on_name_change(event):
        # Only the runner grid's cells: the status bar's clock changes its name every second.
        if event.source is not None and event.source.getRoleName() == "table cell":
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    pump(0.5)

    # The focus starts on the Vexter button: Tab, Tab reaches the runner grid, whose cursor is
    # on runner 1 of leg 1.
    key("Tab", "Tab")
    pump(0.5)
    check(runners.getState().contains(pyatspi.STATE_FOCUSED), "Tab Tab did not reach the runner grid")
    key("space")
    pump(1.0)
    check(words(0, 1) == "Leg 1 runner 1, Selected", f"after the space bar runner 1 says {words(0, 1)!r}")
    check("Leg 1 runner 1, Selected" in announced, f"the change was not announced: {announced}")
    key("Return")
    pump(1.0)
    check(words(0, 1) == "Leg 1 runner 1, Top Rater", f"after Enter runner 1 says {words(0, 1)!r}")
    check("Leg 1 runner 1, Top Rater" in announced, f"the Top Rater was not announced: {announced}")
    check(words(1, 1) == "Leg 1 runner 2, Not Selected", f"runner 2 of leg 1 says {words(1, 1)!r}")
    check(len(set(announced)) == 2, f"other cells were announced too: {announced}")

    # A bet whose stake rounds a ticket to $0, by keyboard alone: a Top Rater and one more runner
    # in every leg, a meeting, the forecast, "3" typed to reach the first $3 row, Enter, CALC. The
    # warning in the status bar is announced as the name of its label.
    notes = []

    def on_note(event):
        source = event.source
        if source is not None and source.getRoleName() == "label" and "$" in (source.name or ""):
            notes.append(source.name)

    pyatspi.Registry.registerEventListener(on_note, "object:property-change:accessible-name")
    key("Down", "space")
    for _ in range(3):
        key("Up", "Right", "Right", "Return", "Down", "space")
    key(*["Tab"] * 6, "Down")
    key("Tab", "Return")
    pump(0.5)
    key("Tab", "3", "Return")
    key("Tab", "Return")
    pump(1.5)
    check(any("rounds to $0" in note for note in notes), f"no warning was announced: {notes}")

    if failures:
        print("\n".join("FAIL: " + f for f in failures), file=sys.stderr)
        sys.exit(1)
    print(f"PASS: {len(CONTROLS)} named controls with their roles; runner cells say and announce their state;"
          " the stake warning is announced")


main()
