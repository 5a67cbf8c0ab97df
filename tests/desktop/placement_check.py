"""The main window opens with its client area, the area below the title bar and the menu bar
where the tab control starts, at its designed spot: 3960, 3615 twips from the screen's top-left
corner, (264, 241) pixels; scaled by QT_SCALE_FACTOR=2 on a large screen, (528, 482) device
pixels.

The place is read from the X server (where the window's own area starts on the root window) and
from the accessibility bus (how far below that the first page tab starts, that is the menu bar's
height); the two are put on one scale by comparing the window's width in each."""
import sys

from tavimo import CheckFailed, main

DESIGNED = (264, 241)


def tab_control_corner(d):
    wx, wy = d.root_position(d.main)
    width = d.main.get_geometry().width
    fx, fy, fw, _ = d.extents(d.frame)
    px, py, _, _ = d.extents(d.page_tabs[0])
    scale = width / fw
    corner = (round(wx + (px - fx) * scale), round(wy + (py - fy) * scale))
    d.log(f"X: window area at {(wx, wy)}, {width} px wide; AT-SPI: window {(fx, fy, fw)}, "
          f"first page tab at {(px, py)}; scale {scale:g}; tab control at {corner}")
    return corner


def opens_at(factor):
    def case(d):
        d.start_program({"QT_SCALE_FACTOR": str(factor)} if factor != 1 else None)
        want = (DESIGNED[0] * factor, DESIGNED[1] * factor)
        corner = tab_control_corner(d)
        if corner != want:
            frame = d.root_position(d.frame_of(d.main))
            raise CheckFailed(f"the client area below the menu bar starts at {corner}, designed at "
                              f"{want} (window area at {d.root_position(d.main)}, frame at {frame})")
    return case


screen = (1024, 768)
if "--scaled" in sys.argv:
    cases = [("at scale factor 2 the client area opens at (528, 482)", opens_at(2))]
    screen = (2560, 1600)
else:
    cases = [("the client area opens at (264, 241)", opens_at(1))]

sys.exit(main(cases, screen))
