"""Takes the README's pictures of the real program on a private desktop: types the road of one
request on each tab with the real keyboard, clicks 実行 where the program says the button is,
and opens the about window from its menu item with the pointer over the link.

    screenshots.py PROGRAM --out FOLDER
"""
import os
import subprocess
import sys

from desktop import CheckFailed, main, wait_for

out = sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else "docs"


def fill(d, texts):
    """Types into the focused field and the ones after it, Tab between them."""
    for i, text in enumerate(texts):
        if i:
            d.key("Tab")
        if text:
            d.type(text)


def result_reads(d, tab, figure):
    p = d.pyatspi
    labels = [n for n in d.page_nodes[tab] if n.getRole() == p.ROLE_LABEL and n.description]

    def shown():
        for node in labels:
            node.clear_cache()
        return any(n.name == figure for n in labels) or (False, [n.name for n in labels])

    wait_for(f"the result {figure}", shown, d.log)


def save(d, window, name):
    path = os.path.join(out, name)
    subprocess.run(["import", "-window", str(window.id), path], check=True,
                   env=dict(os.environ))
    print(f"saved {path}")


def take(d):
    d.start_program()
    d.expect_front(0, "掛込額")
    fill(d, ["10000", "", "12", "1"])
    d.click(d.button(0, "実行"), "実行")
    result_reads(d, 0, "120,650")
    save(d, d.main, "screenshot-fixed-installment.png")

    d.key("Tab")  # on from the last field of one tab to the first of the other
    d.expect_front(1, "契約額")
    fill(d, ["1000000", "1", "", "1"])
    d.click(d.button(1, "実行"), "実行")
    result_reads(d, 1, "82,885")
    save(d, d.main, "screenshot-target.png")

    d.open_about()
    link = [n for n in d.walk(d.dialog) if n.getRole() == d.pyatspi.ROLE_LABEL
            and n.name.startswith("https://")]
    if len(link) != 1:
        raise CheckFailed("the about window shows no home-page link")
    x, y, w, h = d.extents(link[0])
    d.xdotool("mousemove", "--sync", x + w // 3, y + h // 2)
    # The link turns red under the pointer.
    wait_for("the link to turn red",
             lambda: any(d.pixel(px, y + h // 2)[0] > 200 and d.pixel(px, y + h // 2)[2] < 80
                         for px in range(x, x + w, 2)), d.log)
    save(d, d.about, "screenshot-about.png")
    d.click(d.about_button(), "OK")
    d.expect_about_closed()


sys.exit(main([("screenshots", take)]))
