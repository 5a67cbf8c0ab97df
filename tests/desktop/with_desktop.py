"""Runs a command on a desktop of its own: a private X server, session bus and window manager.

    with_desktop.py [--screen WxH] -- COMMAND [ARGUMENTS...]
"""
import sys

from desktop import run_command

sys.exit(run_command(sys.argv[1:]))
