"""The about window under a window manager, opened from the menu with the real mouse: its client
area at its designed spot, no icon in its title bar, the main window blocked while it is open,
and closing by OK, by Enter and by the window manager's close box, after each of which typing
reaches the main window again."""
import sys

from tavimo import FIELDS, CheckFailed, main, wait_for

# 4875, 3765 twips from the screen's top-left corner, 15 twips to a pixel.
DESIGNED_CLIENT_AREA = (325, 251)
# Within the client area: the panel that holds everything has a 2-pixel sunken border, and its
# children are placed inside it. OK at 4680, 1280 twips; the link at 480, 120 twips within its
# frame, which is at 840, 1200.
BORDER = 2
DESIGNED_INSIDE = {
    "OK": (4680 // 15 + BORDER, round(1280 / 15) + BORDER),
    "the link": ((840 + 480) // 15 + BORDER, (1200 + 120) // 15 + BORDER),
}


def typing_works_again(d):
    """After the about window closed: the focus is back in the field it was in before, typing
    shows there, and a clicked field takes typing too."""
    d.expect_front(0, FIELDS[0][0], " after the about window closed")
    d.type_sample(0, FIELDS[0][0])
    d.focus_field(0, "期間 月")
    d.type_sample(0, "期間 月")


def close_by_ok(d):
    d.click(d.about_button(), "OK")
    d.expect_about_closed()


def placed_at_designed_spot(d):
    d.start_program()
    d.open_about()
    client = d.root_position(d.about)
    frame = d.root_position(d.frame_of(d.about))
    if client != DESIGNED_CLIENT_AREA:
        raise CheckFailed(f"the about window's client area is at {client} (its frame at {frame}), "
                          f"designed at {DESIGNED_CLIENT_AREA}")
    d.log(f"the about window's client area is at {client}, its frame at {frame}")
    close_by_ok(d)


def controls_inside_the_border(d):
    d.start_program()
    d.open_about()
    wx, wy = d.root_position(d.about)
    link = [n for n in d.walk(d.dialog) if n.getRole() == d.pyatspi.ROLE_LABEL
            and n.name.startswith("https://")]
    if len(link) != 1:
        raise CheckFailed("the about window shows no home-page link")
    found = {}
    for name, node in (("OK", d.about_button()), ("the link", link[0])):
        x, y, _, _ = d.extents(node)
        found[name] = (x - wx, y - wy)
    d.log(f"within the about window's client area: {found}; designed {DESIGNED_INSIDE}")
    if found != DESIGNED_INSIDE:
        raise CheckFailed(f"the about window's controls sit at {found} of its client area, "
                          f"designed at {DESIGNED_INSIDE}")
    close_by_ok(d)


def shows_no_icon(d):
    d.start_program()
    d.open_about()
    icon = d.window_property(d.about, "_NET_WM_ICON")
    if icon is None:
        d.log("the about window has no _NET_WM_ICON")
        close_by_ok(d)
        return
    # Width, height, then ARGB pixels, for each size offered.
    at, sizes = 0, []
    while at + 2 <= len(icon):
        width, height = icon[at], icon[at + 1]
        pixels = icon[at + 2:at + 2 + width * height]
        sizes.append((width, height))
        if any(pixel >> 24 for pixel in pixels):
            raise CheckFailed(f"the about window offers a visible {width}x{height} icon "
                              f"(_NET_WM_ICON holds sizes {sizes}...)")
        at += 2 + width * height
    d.log(f"the about window's icons {sizes} are fully transparent")
    close_by_ok(d)


def blocks_the_main_window(d):
    d.start_program()
    d.open_about()
    d.click_beside(d.field(0, "期間 月"), d.about, "定額式 期間 月 (blocked)")
    d.type("5")
    d.click_beside(d.button(0, "消去"), d.about, "消去 (blocked)")
    d.click_beside(d.page_tabs[1], d.about, "tab caption 目標式 (blocked)")
    # The click on OK comes after all of the above through the same X connection, so once the
    # window has closed the program has seen, and ignored, everything before it.
    d.click(d.about_button(), "OK")
    d.expect_about_closed()
    snapshot = d.expect_front(0, FIELDS[0][0], " as before the about window opened")
    typed = {key: text for key, text in snapshot.texts.items() if text}
    if typed:
        raise CheckFailed(f"input reached the blocked main window: {typed}")
    typing_works_again(d)


def closes_by_ok(d):
    d.start_program()
    d.open_about()
    close_by_ok(d)
    typing_works_again(d)


def closes_by_enter(d):
    d.start_program()
    d.open_about()
    d.key("Return")
    d.expect_about_closed()
    typing_works_again(d)


def closes_by_close_box(d):
    d.start_program()
    d.open_about()
    d.click_at(*d.close_box(d.about))
    d.expect_about_closed()
    typing_works_again(d)


def click_on_main_window_hands_focus_back(d):
    d.start_program()
    d.open_about()
    d.click_beside(d.field(0, "期間 月"), d.about, "定額式 期間 月 (blocked)")

    def about_has_keyboard():
        active = d.active_window()
        if active != d.about.id:
            return False, (f"the active window is {active:#x}; the about window is "
                           f"{d.about.id:#x}, the main window {d.main.id:#x}")
        if not d.has_state(d.dialog, d.pyatspi.STATE_ACTIVE):
            return False, "the about window is not active on the accessibility bus"
        return True

    wait_for("the about window to take back the activation and the keyboard",
             about_has_keyboard, d.log)
    d.key("Return")
    d.expect_about_closed()
    typing_works_again(d)


cases = [
    ("its client area sits at its designed spot", placed_at_designed_spot),
    ("its controls sit inside the panel's sunken border", controls_inside_the_border),
    ("it shows no icon in its title bar", shows_no_icon),
    ("the main window takes no input while it is open", blocks_the_main_window),
    ("OK closes it", closes_by_ok),
    ("Enter closes it", closes_by_enter),
    ("the close box closes it", closes_by_close_box),
    ("a click on the main window hands the keyboard back to it", click_on_main_window_hands_focus_back),
]

sys.exit(main(cases))
