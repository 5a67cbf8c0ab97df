"""Runs a command on a desktop of its own: a private display, session bus, runtime folder and
window manager (openbox by default; --session mutter-x11 or mutter-wayland for mutter's).

    with_desktop.py [--screen WxH] [--session NAME] -- COMMAND [ARGUMENTS...]
"""
import sys

from desktop import run_command

sys.exit(run_command(sys.argv[1:]))
