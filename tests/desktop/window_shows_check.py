"""The program, started as a user starts it, shows its main window on the desktop and ends with
status 0 when the window is closed."""
import sys

from tavimo import SESSIONS, main


def shows_and_closes(d):
    d.start_program()
    d.expect_front(0, "掛込額", " when the window opens")


sys.exit(main([("shows its main window and closes cleanly", shows_and_closes, SESSIONS)]))
