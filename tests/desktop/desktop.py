"""A private desktop on which checks drive the real program as a user does.

Each check gets an X server of its own (Xvfb chooses a free display number itself and reports it
through -displayfd, so two checks started at once never share one), a session bus of its own
(dbus-run-session) and a real window manager (openbox). The program is started as a user starts
it, input reaches it through the X server (xdotool), and what it shows is read back through the
accessibility bus (AT-SPI), the X server's window properties and the pixels on the screen.

Nothing waits a fixed time: every wait polls with short pauses up to a deadline. When a check
fails, its output holds the harness's own log and everything the program, the window manager and
the X server wrote.

A check script calls main() with a table of cases; each case runs against a freshly started
program and receives the Desktop. Run a script with --list to see its cases, --case NAME to run
one of them.
"""
import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

INNER = "TAVIMO_DESKTOP_INNER"
# How long a change the user caused may take to show, and how long starting may take (longer
# in the sanitizer build on a busy machine). Passing checks wait only as long as they must.
DEADLINE = float(os.environ.get("TAVIMO_DESKTOP_DEADLINE", "10"))
START_DEADLINE = 3 * DEADLINE
POLL = 0.05


class CheckFailed(Exception):
    pass


class Log:
    def __init__(self):
        self.start = time.monotonic()
        self.lines = []

    def __call__(self, message):
        self.lines.append(f"{time.monotonic() - self.start:8.3f}  {message}")

    def text(self):
        return "\n".join(self.lines)


def wait_for(what, probe, log, deadline=DEADLINE):
    """Polls probe() until it returns something true, and returns that; fails after the deadline
    with what the last probe saw. A probe may return (False, description) to say why not yet."""
    end = time.monotonic() + deadline
    seen = None
    while True:
        result = probe()
        if isinstance(result, tuple) and len(result) == 2 and result[0] is False:
            seen = result[1]
        elif result:
            return result
        if time.monotonic() >= end:
            break
        time.sleep(POLL)
    message = f"waited {deadline:.0f} s for {what}" + (f"; last seen: {seen}" if seen else "")
    log(message)
    raise CheckFailed(message)


def end_process(process, log, name, grace=10.0):
    """Ends a process that the harness started, by its process id: SIGTERM, then SIGKILL."""
    if process is None or process.poll() is not None:
        return
    log(f"ending {name} (pid {process.pid})")
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def file_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


class XServer:
    """Xvfb on a display number of its own choosing, read from -displayfd once it accepts
    clients."""

    def __init__(self, width, height, log, workdir):
        self.log = log
        self.output = os.path.join(workdir, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(self.output, "wb") as out:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        os.close(write_end)
        number = b""
        end = time.monotonic() + START_DEADLINE
        try:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    raise CheckFailed(f"Xvfb named no display within {START_DEADLINE:.0f} s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise CheckFailed(f"Xvfb ended (status {self.process.wait()}) naming no display")
                number += chunk
        except CheckFailed:
            end_process(self.process, log, "Xvfb")
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        log(f"Xvfb (pid {self.process.pid}) serves {self.display} at {width}x{height}")

    def stop(self):
        end_process(self.process, self.log, "Xvfb")


class Snapshot:
    """What a screen reader sees of the main window at one moment."""

    def __init__(self, selected, showing, focused, texts, frame_active):
        self.selected = selected            # indices of the page tabs the strip marks current
        self.showing = showing              # per tab: does its page show
        self.focused = focused              # (tab, field name, showing) of each focused field
        self.texts = texts                  # (tab, field name) -> text
        self.frame_active = frame_active

    def describe(self):
        tabs = ", ".join(TAB_CAPTIONS[i] for i in self.selected) or "none"
        pages = ", ".join(TAB_CAPTIONS[i] for i, shows in enumerate(self.showing) if shows) or "none"
        focus = ", ".join(f"{TAB_CAPTIONS[t]} {n}{'' if s else ' (hidden)'}"
                          for t, n, s in self.focused) or "none"
        texts = ", ".join(f"{TAB_CAPTIONS[t]} {n}={v!r}" for (t, n), v in self.texts.items() if v)
        return (f"strip selects [{tabs}], page showing [{pages}], focus in [{focus}], "
                f"window {'active' if self.frame_active else 'inactive'}, texts [{texts}]")


TAB_CAPTIONS = ("定額式", "目標式")
FIELDS = (("掛込額", "期間 年", "期間 月", "年利率 ％"),
          ("契約額", "期間 年", "期間 月", "年利率 ％"))
RING = [(tab, name) for tab in (0, 1) for name in FIELDS[tab]]

# What a person types into each field and then reads there.
SAMPLES = {
    (0, "掛込額"): ("1234", "1,234"),
    (0, "期間 年"): ("7", "7"),
    (0, "期間 月"): ("12", "12"),
    (0, "年利率 ％"): ("1.5", "1.5"),
    (1, "契約額"): ("1000000", "1,000,000"),
    (1, "期間 年"): ("3", "3"),
    (1, "期間 月"): ("06", "6"),
    (1, "年利率 ％"): ("2.25", "2.25"),
}


def label(tab, name):
    return f"{TAB_CAPTIONS[tab]} {name}"


class Desktop:
    """The inside of a check: openbox on the check's own display and bus, the program, and the
    means to drive and read them."""

    def __init__(self, log, workdir, program):
        from Xlib import display as xdisplay
        import pyatspi
        self.pyatspi = pyatspi
        self.log = log
        self.workdir = workdir
        self.program_path = program
        self.x = xdisplay.Display()
        self.root = self.x.screen().root
        self.wm = None
        self.app = None
        self.process = None
        self.runs = 0
        self.outputs = []   # (title, path) of every file worth showing on failure
        self.extra_processes = []

    def atom(self, name):
        return self.x.intern_atom(name)

    # The window manager.

    def start_window_manager(self):
        env = dict(os.environ)
        # The user's own openbox settings must not change what the checks see.
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                                 ("XDG_DATA_HOME", "data")):
            env[variable] = os.path.join(self.workdir, folder)
            os.makedirs(env[variable], exist_ok=True)
        output = os.path.join(self.workdir, "openbox.log")
        self.outputs.append(("openbox", output))
        with open(output, "wb") as out:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        self.log(f"openbox started (pid {self.wm.pid})")

        def managing():
            if self.wm.poll() is not None:
                raise CheckFailed(f"openbox ended with status {self.wm.returncode}")
            check = self.window_property(self.root, "_NET_SUPPORTING_WM_CHECK")
            if not check:
                return False, "no _NET_SUPPORTING_WM_CHECK on the root window"
            child = self.x.create_resource_object("window", check[0])
            if self.window_property(child, "_NET_SUPPORTING_WM_CHECK") != check:
                return False, "the supporting window does not name itself"
            return self.window_text(child, "_NET_WM_NAME") or "(unnamed)"

        name = wait_for("the window manager to take over the screen", managing, self.log,
                        START_DEADLINE)
        self.log(f"window manager {name} manages the screen")

    # X window properties.

    def window_property(self, window, name, kind=None):
        from Xlib import X, error
        try:
            reply = window.get_full_property(self.atom(name), kind or X.AnyPropertyType)
        except error.XError:
            return None
        return list(reply.value) if reply is not None else None

    def window_text(self, window, name):
        from Xlib import error
        try:
            reply = window.get_full_property(self.atom(name), self.atom("UTF8_STRING"))
        except error.XError:
            return None
        if reply is None:
            return None
        value = reply.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def client_windows(self):
        """The top-level windows the window manager manages, as (window, title, pid)."""
        found = []
        for wid in self.window_property(self.root, "_NET_CLIENT_LIST") or []:
            window = self.x.create_resource_object("window", wid)
            pid = self.window_property(window, "_NET_WM_PID")
            found.append((window, self.window_text(window, "_NET_WM_NAME"), pid[0] if pid else None))
        return found

    def describe_clients(self):
        return ", ".join(f"{name!r} (pid {pid})" for _, name, pid in self.client_windows()) or "none"

    def describe_program_windows(self):
        """The program's top-level windows, managed or not, with their map state: tells a program
        that never showed its window from a window manager that never took it on."""
        from Xlib import X, error
        states = {X.IsUnmapped: "unmapped", X.IsUnviewable: "unviewable", X.IsViewable: "viewable"}
        found = []
        for frame in self.root.query_tree().children:
            try:
                for window in [frame, *frame.query_tree().children]:
                    pid = self.window_property(window, "_NET_WM_PID")
                    if self.process is not None and pid == [self.process.pid]:
                        name = self.window_text(window, "_NET_WM_NAME")
                        state = states.get(window.get_attributes().map_state, "?")
                        found.append(f"{name!r} {state}")
            except error.XError:
                continue
        return ", ".join(found) or "none"

    def record_program_threads(self):
        """Where each of the program's threads is, for a program that seems stuck (when gdb is
        installed)."""
        if self.process is None or self.process.poll() is not None or not shutil.which("gdb"):
            return
        output = os.path.join(self.workdir, f"threads-{self.runs}.log")
        with open(output, "wb") as out:
            try:
                subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-nx",
                                "-ex", "thread apply all bt 30"],
                               stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                               timeout=START_DEADLINE)
            except subprocess.TimeoutExpired:
                out.write(b"gdb took too long\n")
        self.outputs.append((f"the program's threads (start {self.runs})", output))

    def client_window(self, title):
        for window, name, pid in self.client_windows():
            if name == title and self.process is not None and pid == self.process.pid:
                return window
        return None

    def root_position(self, window):
        """Where the window's own (client) area starts, in root coordinates."""
        reply = window.translate_coords(self.root, 0, 0)
        return -reply.x, -reply.y

    def frame_of(self, window):
        """The window manager's frame around a client window: the child of the root holding it."""
        while True:
            tree = window.query_tree()
            if tree.parent == 0 or tree.parent.id == self.root.id:
                return window
            window = tree.parent

    def active_window(self):
        value = self.window_property(self.root, "_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def pixel(self, x, y):
        from Xlib import X
        image = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        blue, green, red = image.data[0], image.data[1], image.data[2]
        return red, green, blue

    # The program.

    def start_program(self, extra_env=None, title="Tavimo", accessible=True):
        """Starts the program and waits until its main window is managed, framed and shown and,
        when `accessible`, until its controls are on the accessibility bus."""
        self.runs += 1
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for variable in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(variable, None)
        for variable, value in (extra_env or {}).items():
            if value is None:
                env.pop(variable, None)
            else:
                env[variable] = value
        output = os.path.join(self.workdir, f"tavimo-{self.runs}.log")
        self.outputs.append((f"the program's stderr (start {self.runs})", output))
        with open(output, "wb") as out:
            self.process = subprocess.Popen([self.program_path], env=env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=out)
        self.log(f"program started (pid {self.process.pid})"
                 + (f" with {extra_env}" if extra_env else ""))
        self.main = self.wait_for_window(title)
        if accessible:
            self.app = wait_for("the program on the accessibility bus", self.find_app, self.log,
                                START_DEADLINE)
            self.index_main_window()
        self.log(f"main window ready: client area at {self.root_position(self.main)}")

    def wait_for_window(self, title, deadline=START_DEADLINE):
        """Waits for the program's top-level window `title` to be managed by the window manager,
        framed and mapped; returns it."""
        from Xlib import X

        def managed():
            self.alive()
            window = self.client_window(title)
            if window is not None:
                return window
            return False, (f"managed: {self.describe_clients()}; the program's own: "
                           f"{self.describe_program_windows()}")

        try:
            window = wait_for(f"the window {title} to be managed by the window manager", managed,
                              self.log, deadline)
        except CheckFailed:
            self.record_program_threads()
            raise

        def mapped():
            frame = self.frame_of(window)
            viewable = window.get_attributes().map_state == X.IsViewable
            extents = self.window_property(window, "_NET_FRAME_EXTENTS")
            if frame.id == window.id or not viewable or not extents:
                return False, "not yet framed and mapped"
            return True

        wait_for(f"the window {title} to be framed and shown", mapped, self.log, deadline)
        return window

    def wait_until_active(self, window, what):
        def active():
            if self.active_window() != window.id:
                return False, f"the active window is {self.active_window():#x}, not {window.id:#x}"
            return True
        wait_for(f"{what} to be active", active, self.log)

    def alive(self):
        if self.process.poll() is not None:
            raise CheckFailed(f"the program ended with status {self.process.returncode}")
        return True

    def find_app(self):
        self.alive()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    frames = [f for f in self.children(app) if f.getRole() == self.pyatspi.ROLE_FRAME]
                    if frames and self.has_state(frames[0], self.pyatspi.STATE_SHOWING):
                        return app
            except Exception:
                continue
        return None

    def stop_program(self):
        """Closes the main window as its close box does and expects a clean exit: in the sanitizer
        build a report of leaks or errors makes the status non-zero."""
        if self.process is None or self.process.poll() is not None:
            return
        if self.main is not None:
            self.send_close(self.main)
            try:
                status = self.process.wait(START_DEADLINE)
            except subprocess.TimeoutExpired:
                end_process(self.process, self.log, "the program")
                raise CheckFailed("closing the main window did not end the program")
            self.log(f"program ended with status {status}")
            if status != 0:
                raise CheckFailed(f"the program ended with status {status} when its window closed")

    def kill_program(self):
        end_process(self.process, self.log, "the program")

    def send_close(self, window):
        """What the window manager sends when the user clicks the close box."""
        from Xlib import X, protocol
        message = protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.x.flush()

    # Reading the program through AT-SPI.

    def children(self, node):
        result = []
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                result.append(child)
        return result

    def walk(self, node):
        yield node
        for child in self.children(node):
            yield from self.walk(child)

    def states(self, node):
        # Asked afresh every time: a cached state set would lag behind the program.
        node.clear_cache()
        return node.getState()

    def has_state(self, node, state):
        return self.states(node).contains(state)

    def text_of(self, node):
        node.clear_cache()
        return node.queryText().getText(0, -1)

    def extents(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def index_main_window(self):
        """Finds, once per start, the nodes the checks read: the page tabs, the two pages with
        everything on them, the eight fields, the menu bar and its item."""
        p = self.pyatspi
        frame = [f for f in self.children(self.app) if f.getRole() == p.ROLE_FRAME][0]
        self.frame = frame
        nodes = list(self.walk(frame))
        self.page_tabs = [None, None]
        for node in nodes:
            if node.getRole() == p.ROLE_PAGE_TAB and node.name in TAB_CAPTIONS:
                self.page_tabs[TAB_CAPTIONS.index(node.name)] = node
        if None in self.page_tabs:
            raise CheckFailed("the tab strip's page tabs are not on the accessibility bus")
        self.menu_items = {n.name: n for n in nodes if n.getRole() == p.ROLE_MENU_ITEM}
        self.menu_bar = next((n for n in nodes if n.getRole() == p.ROLE_MENU_BAR), None)
        # A page is the node whose subtree holds its tab's first field and not the other's.
        self.pages = [None, None]
        self.page_nodes = [[], []]
        self.fields = {}

        def find_page(node):
            below = list(self.walk(node))
            names = {n.name for n in below if n.getRole() == p.ROLE_TEXT}
            for tab in (0, 1):
                if FIELDS[tab][0] in names and FIELDS[1 - tab][0] not in names:
                    self.pages[tab] = node
                    self.page_nodes[tab] = below
                    return
            for child in self.children(node):
                find_page(child)

        find_page(frame)
        if None in self.pages:
            raise CheckFailed("could not tell the two tab pages apart on the accessibility bus")
        for tab in (0, 1):
            for node in self.page_nodes[tab]:
                if node.getRole() == p.ROLE_TEXT and node.name in FIELDS[tab]:
                    self.fields[(tab, node.name)] = node
        if len(self.fields) != 8:
            raise CheckFailed(f"found {len(self.fields)} of the eight fields: {sorted(self.fields)}")

    def field(self, tab, name):
        return self.fields[(tab, name)]

    def button(self, tab, caption):
        for node in self.page_nodes[tab]:
            if node.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and node.name == caption:
                return node
        raise CheckFailed(f"no button {caption} on {TAB_CAPTIONS[tab]}")

    def current_tabs(self):
        """The page tabs that the strip marks as current. Qt 6.4 marks the current page tab
        FOCUSED rather than SELECTED; a toolkit that reports SELECTED is read by that."""
        p = self.pyatspi
        states = [self.states(tab) for tab in self.page_tabs]
        if any(s.contains(p.STATE_SELECTED) for s in states):
            return [i for i, s in enumerate(states) if s.contains(p.STATE_SELECTED)]
        return [i for i, s in enumerate(states) if s.contains(p.STATE_FOCUSED)]

    def snapshot(self):
        p = self.pyatspi
        self.alive()
        selected = self.current_tabs()
        showing = [self.has_state(self.pages[tab], p.STATE_SHOWING) for tab in (0, 1)]
        focused = []
        texts = {}
        for (tab, name), node in self.fields.items():
            states = self.states(node)
            if states.contains(p.STATE_FOCUSED):
                focused.append((tab, name, states.contains(p.STATE_SHOWING)))
            texts[(tab, name)] = self.text_of(node)
        return Snapshot(selected, showing, focused, texts,
                        self.has_state(self.frame, p.STATE_ACTIVE))

    def showing_on_hidden_tab(self, front):
        """The controls of the tab that is not in front which a screen reader sees as showing."""
        p = self.pyatspi
        other = 1 - front
        return [f"{n.getRoleName()} {n.name!r}" for n in self.page_nodes[other]
                if self.has_state(n, p.STATE_SHOWING)]

    def strip_colour(self, tab):
        """The colour of the page's upper strip in the gap left of its amount field, read from
        the screen: salmon where the installment is entered, light blue for the target."""
        x, y, w, h = self.extents(self.field(tab, FIELDS[tab][0]))
        return self.pixel(x - 6, y + h // 2)

    def expect_front(self, tab, focus=None, what=""):
        """Waits until tab `tab` is in front in every respect: the strip selects it, its page and
        only its page shows (to a screen reader and on the screen), and the focus is in the field
        `focus` (a name on that tab), which shows. Then the state must stay so."""
        want_colour = (255, 128, 128) if tab == 0 else (128, 128, 255)

        def front():
            s = self.snapshot()
            problems = []
            if s.selected != [tab]:
                problems.append("strip")
            if s.showing != [tab == 0, tab == 1]:
                problems.append("page")
            if focus is not None and [(t, n) for t, n, _ in s.focused] != [(tab, focus)]:
                problems.append("focus")
            if any(not shows for _, _, shows in s.focused):
                problems.append("focus in a hidden field")
            if not problems:
                hidden = self.showing_on_hidden_tab(tab)
                if hidden:
                    problems.append(f"showing on the hidden tab: {', '.join(hidden[:3])}")
            if not problems and self.strip_colour(tab) != want_colour:
                problems.append(f"screen shows strip colour {self.strip_colour(tab)}")
            if problems:
                return False, f"{'; '.join(problems)} — {s.describe()}"
            return s

        target = f"{TAB_CAPTIONS[tab]} in front" + (f" with the focus in {focus}" if focus else "")
        snapshot = wait_for(f"{target}{what}", front, self.log)
        self.log(f"{target}: {snapshot.describe()}")
        return snapshot

    def expect_typing(self, tab, name, keys, shown):
        """Types keys with the real keyboard and waits for field (tab, name) to read `shown`;
        every other field must keep its text."""
        before = self.snapshot().texts
        self.type(keys)

        def arrived():
            s = self.snapshot()
            if s.texts[(tab, name)] != shown:
                return False, f"{TAB_CAPTIONS[tab]} {name} reads {s.texts[(tab, name)]!r} — {s.describe()}"
            changed = [k for k in s.texts if k != (tab, name) and s.texts[k] != before[k]]
            if changed:
                return False, f"typing changed {changed}"
            return True

        wait_for(f"typing {keys!r} to show {shown!r} in {TAB_CAPTIONS[tab]} {name}", arrived, self.log)
        self.log(f"typed {keys!r}: {TAB_CAPTIONS[tab]} {name} reads {shown!r}")

    # Real input.

    def xdotool(self, *arguments):
        self.log("xdotool " + " ".join(str(a) for a in arguments))
        result = subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True)
        if result.returncode != 0:
            raise CheckFailed(f"xdotool {arguments} failed: {result.stderr.strip()}")

    def move_pointer(self, x, y):
        """Moves the pointer and waits until it is there. xdotool's --sync waits for the pointer to
        leave where it was, which never happens when it is there already (xdotool then gives up
        after 15 s), so a pointer already in place stays."""
        pointer = self.root.query_pointer()
        if (pointer.root_x, pointer.root_y) != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click_at(self, x, y):
        self.move_pointer(x, y)
        self.xdotool("click", "1")

    def click(self, node, what=None):
        x, y, w, h = self.extents(node)
        if w <= 0 or h <= 0:
            raise CheckFailed(f"{what or node.name} has no place on the screen")
        self.log(f"click {what or node.name!r} at its centre, extents {(x, y, w, h)}")
        self.click_at(x + w // 2, y + h // 2)

    def click_beside(self, node, window, what):
        """Clicks a point of a control that the top-level `window` (with its frame) does not
        cover, so that the click lands on the control's own window."""
        x, y, w, h = self.extents(node)
        frame = self.frame_of(window)
        fx, fy = self.root_position(frame)
        geometry = frame.get_geometry()
        cover = (fx, fy, fx + geometry.width, fy + geometry.height)

        def covered(px, py):
            return cover[0] <= px < cover[2] and cover[1] <= py < cover[3]

        candidates = [(x + w // 2, y + h // 2),
                      ((x + min(cover[0], x + w)) // 2, y + h // 2),
                      ((max(cover[2], x) + x + w) // 2, y + h // 2),
                      (x + w // 2, (y + min(cover[1], y + h)) // 2),
                      (x + w // 2, (max(cover[3], y) + y + h) // 2)]
        for px, py in candidates:
            if x <= px < x + w and y <= py < y + h and not covered(px, py):
                self.log(f"click {what} at {(px, py)}, beside the window covering {cover}")
                self.click_at(px, py)
                return
        raise CheckFailed(f"{what} {(x, y, w, h)} is wholly covered by the window at {cover}")

    def click_caption(self, tab):
        self.click(self.page_tabs[tab], f"tab caption {TAB_CAPTIONS[tab]}")

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def focus_field(self, tab, name):
        """Puts the focus into a field with a click, the way a user does; the field's tab must
        be in front already."""
        self.click(self.field(tab, name), f"{TAB_CAPTIONS[tab]} {name}")
        self.expect_front(tab, name, " after clicking the field")

    def type_sample(self, tab, name):
        keys, shown = SAMPLES[(tab, name)]
        self.expect_typing(tab, name, keys, shown)

    def bring_to_front(self, tab):
        """Clicks a tab's caption and waits for that tab in front with the focus in one of its
        fields (used to set up a case)."""
        self.click_caption(tab)
        self.expect_front(tab, None, " after clicking its caption")

    # The about window.

    def open_about(self, at=None):
        """Clicks the menu item バージョン情報 (where the accessibility bus says it is, or at the
        point `at`) and waits for the about window: managed, framed, shown and active."""
        if at is None:
            item = self.menu_items.get("バージョン情報")
            if item is None:
                raise CheckFailed(f"no menu item バージョン情報 among {sorted(self.menu_items)}")
            self.click(item, "menu item バージョン情報")
        else:
            self.log("click the menu item バージョン情報")
            self.click_at(*at)
        self.about = self.wait_for_window("バージョン情報", DEADLINE)
        self.wait_until_active(self.about, "the about window")
        if at is None:
            def on_bus():
                dialog = self.about_dialog()
                if dialog is None or not self.has_state(dialog, self.pyatspi.STATE_ACTIVE):
                    return False, "not active on the accessibility bus"
                return dialog
            self.dialog = wait_for("the about window to be active on the accessibility bus",
                                   on_bus, self.log)
        self.log(f"about window shown: client area at {self.root_position(self.about)}, "
                 f"frame at {self.root_position(self.frame_of(self.about))}")

    def about_dialog(self):
        for node in self.children(self.app):
            if node.getRole() == self.pyatspi.ROLE_DIALOG and node.name == "バージョン情報":
                return node
        return None

    def about_button(self):
        for node in self.walk(self.dialog):
            if node.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and node.name == "OK":
                return node
        raise CheckFailed("the about window has no OK button")

    def close_box(self, window):
        """The close button of openbox's frame around `window`: the rightmost square button
        window in the title band that the frame extents leave above the client area."""
        from Xlib import X
        frame = self.frame_of(window)
        fx, fy = self.root_position(frame)
        top = self.window_property(window, "_NET_FRAME_EXTENTS")[2]
        buttons = []

        def visit(node):
            for child in node.query_tree().children:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = child.get_geometry()
                x, y = self.root_position(child)
                if (geometry.width == geometry.height and geometry.width < top
                        and fy <= y and y + geometry.height <= fy + top):
                    buttons.append((x, y, geometry.width))
                visit(child)

        visit(frame)
        if not buttons:
            raise CheckFailed("found no button in the about window's title bar")
        x, y, size = max(buttons)
        self.log(f"title-bar buttons {sorted(buttons)}; the close box is at {(x, y)}, {size} px")
        return x + size // 2, y + size // 2

    def expect_about_closed(self, accessible=True):
        def closed():
            if self.client_window("バージョン情報") is not None:
                return False, "the about window is still there"
            if self.active_window() != self.main.id:
                return False, f"the active window is {self.active_window():#x}, not the main window"
            if accessible:
                if self.about_dialog() is not None:
                    return False, "the about window is still on the accessibility bus"
                if not self.has_state(self.frame, self.pyatspi.STATE_ACTIVE):
                    return False, "the main window is not active on the accessibility bus"
            return True

        wait_for("the about window to close and the main window to be active", closed, self.log)
        self.log("the about window closed")

    def centre_within(self, node, window):
        """The centre of a control, relative to where its window's own area starts."""
        x, y, w, h = self.extents(node)
        wx, wy = self.root_position(window)
        return x + w // 2 - wx, y + h // 2 - wy

    def at(self, window, offset):
        wx, wy = self.root_position(window)
        return wx + offset[0], wy + offset[1]

    def start_other_window(self):
        """Another program's window, which takes the activation away from Tavimo."""
        output = os.path.join(self.workdir, "other.log")
        with open(output, "wb") as out:
            other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another program"],
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        self.extra_processes.append(other)

        def active():
            ours = {window.id for window, _, pid in self.client_windows()
                    if pid == self.process.pid}
            wid = self.active_window()
            if not wid or wid in ours:
                return False, f"the active window is {wid:#x}"
            return True
        wait_for("the other program's window to become active", active, self.log)
        self.log(f"another window is active (xmessage, pid {other.pid})")

    def cleanup(self):
        for process in self.extra_processes:
            end_process(process, self.log, "another program")
        self.extra_processes = []


def section(title, text):
    print(f"----- {title} -----")
    print(text.rstrip() if text.strip() else "(nothing)")


def run_inner(cases, program, chosen):
    log = Log()
    workdir = tempfile.mkdtemp(prefix="tavimo-desktop-")
    failed = []
    desktop = None
    try:
        desktop = Desktop(log, workdir, program)
        desktop.start_window_manager()
        for name, case in cases:
            if chosen and name not in chosen:
                continue
            log(f"=== {name}")
            mark = len(log.lines)
            outputs_before = len(desktop.outputs)
            try:
                case(desktop)
                desktop.cleanup()
                desktop.stop_program()
                print(f"ok    {name}")
            except Exception as error:
                if not isinstance(error, CheckFailed):
                    log(traceback.format_exc().rstrip())
                failed.append(name)
                print(f"FAIL  {name}: {error}")
                desktop.cleanup()
                desktop.kill_program()
                section(f"harness log of {name}", "\n".join(log.lines[mark:]))
                for title, path in desktop.outputs[outputs_before:]:
                    section(title, file_text(path))
            desktop.process = None
    except Exception as error:
        if not isinstance(error, CheckFailed):
            log(traceback.format_exc().rstrip())
        failed.append("(harness)")
        print(f"FAIL  setting up the desktop: {error}")
        section("harness log", log.text())
    finally:
        if desktop is not None:
            desktop.cleanup()
            desktop.kill_program()
            if failed:
                for title, path in desktop.outputs:
                    if title == "openbox":
                        section(title, file_text(path))
            end_process(desktop.wm, log, "openbox")
        shutil.rmtree(workdir, ignore_errors=True)
    ran = [n for n, _ in cases if not chosen or n in chosen]
    passed = len([n for n in ran if n not in failed])
    print(f"{passed} passed, {len(failed)} failed" + (": " + ", ".join(failed) if failed else ""))
    return 1 if failed else 0


def run_command_inner(command):
    """Inside the bus: the window manager, then the command, whose output passes straight on."""
    log = Log()
    workdir = tempfile.mkdtemp(prefix="tavimo-desktop-")
    desktop = None
    status = 1
    try:
        desktop = Desktop(log, workdir, None)
        desktop.start_window_manager()
        log(f"running {command}")
        sys.stdout.flush()
        status = subprocess.run(command, stdin=subprocess.DEVNULL).returncode
        log(f"{command[0]} ended with status {status}")
    except CheckFailed as error:
        print(f"FAIL  setting up the desktop: {error}")
    finally:
        if desktop is not None:
            end_process(desktop.wm, log, "openbox")
        if status != 0:
            section("harness log", log.text())
            section("openbox", file_text(os.path.join(workdir, "openbox.log")))
        shutil.rmtree(workdir, ignore_errors=True)
    return status


def run_command(argv):
    """with_desktop.py [--screen WxH] -- COMMAND...: runs a command on a desktop of its own."""
    parser = argparse.ArgumentParser(prog="with_desktop.py")
    parser.add_argument("--screen", default="1024x768")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args(argv)
    command = arguments.command[1:] if arguments.command[:1] == ["--"] else arguments.command
    if not command:
        parser.error("no command to run")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    if os.environ.get(INNER):
        return run_command_inner(command)
    width, height = (int(v) for v in arguments.screen.split("x"))
    return run_outside([sys.executable, os.path.abspath(sys.argv[0]), *argv], (width, height))


def main(cases, screen=(1024, 768)):
    """Runs the cases of a check script. Outside, it starts the X server and runs itself again
    inside a session bus of its own; inside, it starts the window manager and the cases."""
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", help="the tavimo executable")
    parser.add_argument("--case", action="append", default=[], help="run only this case")
    parser.add_argument("--list", action="store_true")
    # A script may read options of its own from sys.argv (they pass on to the inner run).
    arguments, _ = parser.parse_known_args()
    if arguments.list:
        for name, _ in cases:
            print(name)
        return 0
    if not arguments.program:
        parser.error("the program to check is missing")
    program = os.path.abspath(arguments.program)
    # CTest ends a check that overruns with SIGTERM: the harness still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    if os.environ.get(INNER):
        return run_inner(cases, program, arguments.case)
    return run_outside([sys.executable, *sys.argv], screen)


def run_outside(command, screen):
    log = Log()
    workdir = tempfile.mkdtemp(prefix="tavimo-x-")
    server = None
    status = 1
    try:
        server = XServer(screen[0], screen[1], log, workdir)
        env = dict(os.environ, DISPLAY=server.display, **{INNER: "1"})
        for variable in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                         "XAUTHORITY", "DBUS_STARTER_ADDRESS"):
            env.pop(variable, None)
        log(f"running {command[1:]} in a session bus of its own")
        bus_log = os.path.join(workdir, "dbus.log")
        with open(bus_log, "wb") as out:
            status = subprocess.run(["dbus-run-session", "--", *command], env=env,
                                    stdin=subprocess.DEVNULL, stderr=out).returncode
        log(f"ended with status {status}")
    except CheckFailed as error:
        print(f"FAIL  {error}")
    finally:
        if server is not None:
            server.stop()
    if status != 0:
        section("harness log (X server)", log.text())
        section("Xvfb", file_text(os.path.join(workdir, "xvfb.log")))
        section("the session bus and the checks' own errors", file_text(os.path.join(workdir, "dbus.log")))
    shutil.rmtree(workdir, ignore_errors=True)
    return status
