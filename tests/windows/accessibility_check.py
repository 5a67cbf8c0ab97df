"""Drives the real program through the accessibility bus, as a screen reader would.

Finds the fields by the names a screen reader announces, types into them through the editable
text interface, presses 実行 through its action, and reads the figure and its caption from the
result label. Run by accessibility_check.sh inside its own D-Bus session and X server.
"""
import sys
import time

import pyatspi


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and app.name.lower() == "tavimo":
                return app
        time.sleep(0.1)
    sys.exit("the program never appeared on the accessibility bus")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    app = find_app()
    nodes = [n for n in walk(app) if showing(n)]

    def one(role, name):
        found = [n for n in nodes if n.getRole() == role and n.name == name]
        if len(found) != 1:
            sys.exit(f"expected one showing {role} named {name!r}, found {len(found)}")
        return found[0]

    fields = {
        "掛込額": "10000",
        "期間 月": "12",
        "年利率 ％": "1",
    }
    for name, text in fields.items():
        one(pyatspi.ROLE_TEXT, name).queryEditableText().insertText(0, text, len(text))
    amount = one(pyatspi.ROLE_TEXT, "掛込額").queryText()
    if amount.getText(0, -1) != "10,000":
        sys.exit(f"the installment field reads {amount.getText(0, -1)!r}")
    one(pyatspi.ROLE_TEXT, "期間 年")

    execute = one(pyatspi.ROLE_PUSH_BUTTON, "実行")
    execute.queryAction().doAction(0)

    for _ in range(50):
        results = [n for n in walk(app) if showing(n) and n.description == "契約額"
                   and n.getRole() == pyatspi.ROLE_LABEL]
        if results and results[0].name == "120,650":
            print("result label reads", results[0].name, "described as", results[0].description)
            return
        time.sleep(0.1)
    sys.exit("the result label never read 120,650 with the description 契約額")


main()
