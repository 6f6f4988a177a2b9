"""The program as the AT-SPI bus shows it, shared by the end-to-end scripts that read it."""
import sys
import time

import pyatspi


def application():
    """The program's accessible application, waiting up to ten seconds for it to appear."""
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "NORQ Quaddie Vexter":
                return app
        time.sleep(0.1)
    sys.exit("FAIL: the program is not on the AT-SPI bus")
