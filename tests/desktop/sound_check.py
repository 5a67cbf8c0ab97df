"""The beep where users hear it: a real sound server runs in the check's session (PulseAudio
with a null sink), and each refused Execute must reach it as one sound played, on X11 and on
Wayland alike, where the window system's own beep is silent. The server counts what it was given
to play."""
import sys

from tavimo import FIELDS, SESSIONS, CheckFailed, main, wait_for


def refusals_beep_through_the_sound_server(times):
    def case(d):
        d.start_sound_server()
        d.start_program()
        d.expect_front(0, FIELDS[0][0], " at the start")
        before = d.sounds_played()
        for refusal in range(1, times + 1):
            # Execute on an empty tab is refused, with a beep.
            d.key("Return")
            wait_for(f"the sound server to play beep {refusal}",
                     lambda: d.sounds_played() - before >= refusal
                     or (False, f"it played {d.sounds_played() - before}"), d.log)
        d.stop_program()
        played = d.sounds_played() - before
        if played != times:
            raise CheckFailed(f"{times} refusals played {played} sounds")
        d.log(f"{times} refusals, {played} sounds played by the sound server")
    return case


sys.exit(main([("each refused Execute plays one beep through the sound server",
                refusals_beep_through_the_sound_server(3), SESSIONS)]))
