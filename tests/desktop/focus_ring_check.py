"""Tab and Shift+Tab walk the eight fields of both tabs as one ring, pressed on the real
keyboard: each step brings the field's tab to the front (strip and page agree, only that tab's
controls show) with the focus in that field, and typing there shows in it."""
import sys

from tavimo import FIELDS, RING, label, main

KEYS = {+1: "Tab", -1: "shift+Tab"}
NAMES = {+1: "Tab", -1: "Shift+Tab"}


def reach(d, tab, name):
    """Puts the focus into a field by clicking it; a field of the target tab is reached from
    定額式's rate field with Tab, so that only the step under test crosses back."""
    if tab == 1:
        d.focus_field(0, FIELDS[0][3])
        d.key("Tab")
        d.expect_front(1, FIELDS[1][0], " after Tab from the rate field")
    if name != FIELDS[tab][0] or tab == 0:
        d.focus_field(tab, name)


def walk_the_ring(step):
    def case(d):
        d.start_program()
        at = 0
        d.expect_front(0, FIELDS[0][0], " at the start")
        for _ in range(len(RING)):
            at = (at + step) % len(RING)
            tab, name = RING[at]
            d.key(KEYS[step])
            d.expect_front(tab, name, f" after {NAMES[step]}")
            d.type_sample(tab, name)
    return case


def cross_boundary(start, step):
    """From the field RING[start], one step of `step` across to the other tab."""
    def case(d):
        d.start_program()
        reach(d, *RING[start])
        to_tab, to_name = RING[(start + step) % len(RING)]
        d.key(KEYS[step])
        d.expect_front(to_tab, to_name, f" after {NAMES[step]}")
        d.type_sample(to_tab, to_name)
        d.expect_front(to_tab, to_name, " after typing")
    return case


cases = [("Tab walks the ring forwards", walk_the_ring(+1)),
         ("Shift+Tab walks the ring backwards", walk_the_ring(-1))]
for start, step in ((3, +1), (7, +1), (4, -1), (0, -1)):
    to = (start + step) % len(RING)
    cases.append((f"{NAMES[step]} from {label(*RING[start])} to {label(*RING[to])}",
                  cross_boundary(start, step)))

sys.exit(main(cases))
