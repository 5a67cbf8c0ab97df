"""Drives the real program through the accessibility bus, as a screen reader would: finds the
fields by the names it announces, types into them through the editable-text interface, presses
実行 through its action, and reads the figure and its caption from the result label."""
import sys

from tavimo import CheckFailed, main, wait_for


def road_of_one_request(d):
    d.start_program()
    p = d.pyatspi

    def one(role, name, tab=0):
        found = [n for n in d.page_nodes[tab]
                 if n.getRole() == role and n.name == name and d.has_state(n, p.STATE_SHOWING)]
        if len(found) != 1:
            raise CheckFailed(f"expected one showing {role.value_nick} named {name!r}, "
                              f"found {len(found)}")
        return found[0]

    for name, text in (("掛込額", "10000"), ("期間 月", "12"), ("年利率 ％", "1")):
        one(p.ROLE_TEXT, name).queryEditableText().insertText(0, text, len(text))
    wait_for("the installment field to read 10,000",
             lambda: d.text_of(one(p.ROLE_TEXT, "掛込額")) == "10,000", d.log)
    one(p.ROLE_TEXT, "期間 年")
    one(p.ROLE_PUSH_BUTTON, "実行").queryAction().doAction(0)

    def result():
        labels = [n for n in d.page_nodes[0] if n.getRole() == p.ROLE_LABEL
                  and n.description == "契約額" and d.has_state(n, p.STATE_SHOWING)]
        for node in labels:
            node.clear_cache()
        names = [n.name for n in labels]
        return names == ["120,650"] or (False, f"labels described as 契約額 read {names}")

    wait_for("the result label to read 120,650 with the description 契約額", result, d.log)
    print("the result label reads 120,650, described as 契約額")


def refusal_is_announced(d):
    """A refused Execute shows its reason as an alert, which a screen reader announces: the
    client hears the alert's showing with the message as its name."""
    d.start_program()
    expected = "毎月の掛込額を入力してください。毎月の掛込額は、最高100,000円まで入力できます。"
    heard = d.alert_heard_after(lambda: (d.focus_field(0, "期間 月"), d.type("12")))
    if heard != expected:
        raise CheckFailed(f"the alert said {heard!r}, not {expected!r}")
    if d.text_of(d.field(0, "期間 月")) != "12":
        raise CheckFailed("the refused Execute changed a field")
    print(f"a screen reader heard: {heard}")


sys.exit(main([("the road of one request, as a screen reader drives it", road_of_one_request),
               ("a refused Execute is announced with its reason", refusal_is_announced)]))
