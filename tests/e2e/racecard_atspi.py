#!/usr/bin/python3
"""Waits for an accessible label of the program whose name starts with the text given and prints
its name; exits with a failure when none appears within ten seconds.

    racecard_atspi.py TEXT
"""
import sys
import time

from atspi_program import application


def labels(node, start):
    for child in node:
        if child is None:
            continue
        if child.getRoleName() == "label" and child.name.startswith(start):
            yield child.name
        yield from labels(child, start)


def main():
    start = sys.argv[1]
    app = application()
    for _ in range(100):
        found = next(labels(app, start), None)
        if found is not None:
            print(found)
            return
        time.sleep(0.1)
    print("labels:", list(labels(app, "")), file=sys.stderr)
    sys.exit(f"FAIL: no label starting {start!r} on the AT-SPI bus")


main()
