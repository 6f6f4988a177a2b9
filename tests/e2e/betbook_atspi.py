#!/usr/bin/python3
"""Reads the Bet Book window over AT-SPI: its table of bets must hold the worked example's bet,
open, on meeting MR with a $40 stake, and the totals must count one bet.

Run by betbook_e2e.sh with the program up and the Bet Book chosen, on the same display and session
bus.
"""
import sys
import time

import pyatspi

from atspi_program import application

WANTED = {"Meeting": "MR", "Legs": "1,3*,5/2,7*/4*,8,13/1*,6", "Status": "open", "Stake": "$40.00"}


def find(node, name, role):
    """The first accessible below node with that name and role, cells left out."""
    for child in node:
        if child is None or child.getRoleName() in ("table cell", "table column header"):
            continue
        if child.name == name and child.getRoleName() == role:
            return child
        found = find(child, name, role)
        if found is not None:
            return found
    return None


def bet_book(app):
    for _ in range(100):
        window = find(app, "Bet Book", "panel") or find(app, "Bet Book", "filler")
        table = find(window, "Bets", "table") if window is not None else None
        if table is not None and table.queryTable().nRows > 0:
            return window, table
        time.sleep(0.1)
    sys.exit("FAIL: no Bet Book window with a table of bets on the AT-SPI bus")


def main():
    window, table = bet_book(application())
    cells = table.queryTable()
    row = {}
    for column in range(cells.nColumns):
        header = cells.getColumnHeader(column)
        cell = cells.getAccessibleAt(0, column)
        row[header.name if header is not None else str(column)] = cell.name if cell is not None else None
    failures = [f"{key}: {row.get(key)!r}, not {value!r}" for key, value in WANTED.items() if row.get(key) != value]
    if cells.nRows != 1:
        failures.append(f"{cells.nRows} bets shown, not 1")
    totals = find(window, "Totals", "label")
    if totals is None or not totals.description.startswith("Bets 1, "):
        failures.append("the totals do not count one bet")
    if failures:
        print("row 0:", row, file=sys.stderr)
        sys.exit("FAIL: " + "; ".join(failures))
    print("PASS: the Bet Book shows the bet calculated before the program was killed")


main()
