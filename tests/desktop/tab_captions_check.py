"""Clicking a tab's caption brings that tab to the front at once, from any state: the strip and
the page agree, only that tab's controls show, and the focus is in a field that shows (the new
tab's first field, unless it already was in that tab), so typed digits appear where the user
looks. Each case starts the program afresh and clicks with the real mouse."""
import sys

from tavimo import DEADLINE, FIELDS, RING, TAB_CAPTIONS, label, main


def click_from_start(tab):
    def case(d):
        d.start_program()
        d.click_caption(tab)
        d.expect_front(tab, FIELDS[tab][0])
        d.type_sample(tab, FIELDS[tab][0])
        d.expect_front(tab, FIELDS[tab][0], " after typing")
    return case


def click_with_focus_in(field_tab, name, tab):
    def case(d):
        d.start_program()
        if field_tab == 1:
            d.bring_to_front(1)
        d.focus_field(field_tab, name)
        d.click_caption(tab)
        focus = name if tab == field_tab else FIELDS[tab][0]
        d.expect_front(tab, focus)
        d.type_sample(tab, focus)
        d.expect_front(tab, focus, " after typing")
    return case


def click_while_another_window_is_active(tab):
    def case(d):
        d.start_program()
        d.start_other_window()
        d.expect_front(0, None, " while another window is active")
        d.click_caption(tab)
        d.expect_front(tab, FIELDS[tab][0])
        d.type_sample(tab, FIELDS[tab][0])
    return case


def click_while_inactive_many_times(times):
    """A user turning back to the program by its captions again and again: before each click
    another program's window is active, and each click must switch the tab as well as activate
    the window."""
    def case(d):
        d.start_program()
        d.start_other_window()
        tab = 0
        for attempt in range(1, times + 1):
            if attempt > 1:
                d.activate_other_window()
            tab = 1 - tab
            d.click_caption(tab)
            d.expect_front(tab, FIELDS[tab][0], f" after caption click {attempt} of {times}")
        d.type_sample(tab, FIELDS[tab][0])
    return case


def click_while_details_window_is_active(times):
    """The same with the program's own details window active before each click: another window
    of the same program, so that Qt itself moves the activation between its windows."""
    def case(d):
        d.start_program()
        d.type("10000")
        d.key("Tab", "Tab")
        d.type("12")
        d.key("Tab")
        d.type("1")
        d.key("Return")
        d.expect_result(0, "契約額", "120,650")
        d.click(d.menu_items["明細"], "menu item 明細")
        details = d.wait_for_window("明細", DEADLINE)
        d.wait_until_active(details, "the details window")
        tab = 0
        for attempt in range(1, times + 1):
            if attempt > 1:
                d.click_in(details, "the details window")
                d.wait_until_active(details, "the details window")
            tab = 1 - tab
            d.click_caption(tab)
            d.expect_front(tab, None, f" after caption click {attempt} of {times}")
    return case


def click_back_and_forth(d):
    d.start_program()
    for tab in (1, 0, 1, 1, 0, 0, 1, 0):
        d.click_caption(tab)
        d.expect_front(tab, FIELDS[tab][0], f" after clicking {TAB_CAPTIONS[tab]}")
    d.type_sample(0, FIELDS[0][0])


def click_after_about_window(d):
    d.start_program()
    d.open_about()
    d.click(d.about_button(), "OK")
    d.expect_about_closed()
    d.click_caption(1)
    d.expect_front(1, FIELDS[1][0])
    d.type_sample(1, FIELDS[1][0])
    d.click_caption(0)
    d.expect_front(0, FIELDS[0][0])
    d.type_sample(0, FIELDS[0][0])


cases = [
    ("just started, click 目標式", click_from_start(1)),
    ("just started, click 定額式", click_from_start(0)),
]
for field_tab, name in RING:
    for tab in (1 - field_tab, field_tab):
        cases.append((f"focus in {label(field_tab, name)}, click {TAB_CAPTIONS[tab]}",
                      click_with_focus_in(field_tab, name, tab)))
cases += [
    ("another window active, click 目標式", click_while_another_window_is_active(1)),
    ("another window active, click 定額式", click_while_another_window_is_active(0)),
    ("another window active before each of 24 clicks, the caption switches every time",
     click_while_inactive_many_times(24)),
    ("the details window active before each of 24 clicks, the caption switches every time",
     click_while_details_window_is_active(24)),
    ("clicks back and forth", click_back_and_forth),
    ("after the about window, click 目標式 then 定額式", click_after_about_window),
]

# Wide enough for the details window to open beside the main window, not over its captions.
sys.exit(main(cases, screen=(1600, 1000)))
