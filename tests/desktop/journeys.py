#!/usr/bin/env python3
"""Random journeys on the real program: sequences of what users do, in the order
they mix them, with the invariants that keep a user out of dead ends checked as it
goes. Run inside a private X session (journeys.sh enters one).

    journeys.py --seed N --steps M [--portal never|late|refused] [--mix all|window]

The "window" mix leaves the dialogs and the bus out, for long walks between the
window's own places (shown, minimised, in the tray, aside for a capture).

Every failure names the seed and the steps so far: the same seed replays them."""
import argparse
import hashlib
import os
import random
import re
import subprocess
import sys
import time

BIN = os.environ["VELQUIN_BIN"]
WORK = os.environ["WORK"]
PORTAL_CONTROL = os.environ.get("JOURNEY_PORTAL_CONTROL", "")
BUS_NAME = "org.velquin.Velquin"
BUS_PATH = "/org/velquin/Velquin"
MODES = ["rectangle", "freeform", "window", "fullscreen"]
# Where the controls sit in the main window, logical pixels from its top-left corner.
TITLE_ROW, TOOLBAR_ROW = 18, 56
CONTROL_X = {"close": 20, "minimise": 43, "about": 97, "mode": 130, "delay": 275, "clear": 528}
# A generous wait: a loaded machine is slower, never red.
WAIT = float(os.environ.get("VELQUIN_WAIT_FLOOR", "60"))
# How long a capture may keep the window away with no overlay to show for it: the
# desktop's own limit on its question, and some.
PORTAL_LIMIT = 40


def run(*args, timeout=30, check=False):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout, check=check).stdout
    except (subprocess.TimeoutExpired, subprocess.CalledProcessError):
        return ""


def xdo(*args):
    run("xdotool", *map(str, args))


def wait_until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


class Desktop:
    """What the X server shows of the program."""

    def __init__(self):
        self.screen = tuple(int(v) for v in re.search(r"dimensions:\s+(\d+)x(\d+)", run("xdpyinfo")).groups())

    def windows(self, visible=True):
        found = []
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--classname", "velquin"]
        # The search ends at the first X error, having found nothing, when a window
        # goes away while it looks (a tooltip fading): then it looks again.
        for _ in range(5):
            answer = subprocess.run(args, capture_output=True, text=True, timeout=30)
            if "X Error" not in answer.stderr:
                break
        for wid in answer.stdout.split():
            geometry = run("xdotool", "getwindowgeometry", "--shell", wid)
            values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
            if "WIDTH" in values:
                found.append((wid, int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])))
        return found

    @staticmethod
    def kind(wid):
        # The first standard type: Qt names KDE's own before it on frameless windows.
        m = re.search(r"[= ]_NET_WM_WINDOW_TYPE_([A-Z_]+)", run("xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"))
        return m.group(1) if m else ""

    def main_window(self):
        for w in self.windows():
            if w[3] >= 552 and self.kind(w[0]) == "NORMAL":
                return w
        return None

    def overlay(self):
        for w in self.windows():
            if w[1:] == (0, 0) + self.screen and self.kind(w[0]) == "UTILITY":
                return w
        return None

    def dialog(self):
        for w in self.windows():
            if self.kind(w[0]) == "DIALOG":
                return w
        return None

    def tray_icon(self):
        # The icon's window in trayer: 22 x 22 at a "+X+Y" position on the root.
        for line in run("xwininfo", "-root", "-tree").splitlines():
            if '"velquin"' in line and "22x22" in line:
                places = re.findall(r"\s\+(-?\d+)\+(-?\d+)", line)
                if places:
                    x, y = places[-1]
                    return (int(x) + 11, int(y) + 11)
        return None

    def tray_menu_open(self):
        return any(self.kind(w[0]) == "POPUP_MENU" for w in self.windows())


class Journey:
    def __init__(self, seed, steps, portal, mix="all"):
        self.rng = random.Random(seed)
        self.seed, self.steps, self.portal, self.mix = seed, steps, portal, mix
        self.desk = Desktop()
        self.done = []
        self.proc = None
        self.main_id = None
        self.has_snip = False
        self.seen_back = set()  # portal requests during which the window was seen shown
        self.user_files = self._user_files()
        self.sums = self._sums()

    # ---- the program ----------------------------------------------------------
    def start(self):
        log = open(os.path.join(WORK, "velquin.log"), "ab")
        self.proc = subprocess.Popen([BIN], stdout=log, stderr=log, cwd=WORK)
        if not wait_until(lambda: self.desk.main_window() is not None, WAIT):
            self.fail("the main window never showed after a start")
        self.main_id = self.desk.main_window()[0]
        self.has_snip = False
        time.sleep(0.3)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def answers_on_bus(self):
        out = run("gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path", BUS_PATH,
                  "--method", "org.freedesktop.DBus.Peer.Ping", timeout=WAIT)
        return out.strip() == "()"

    def bus(self, method, *args):
        run("gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path", BUS_PATH,
            "--method", "org.freedesktop.Application." + method, *args, timeout=WAIT)

    # ---- what a user does ------------------------------------------------------
    def focus_main(self):
        main = self.desk.main_window()
        if main:
            xdo("windowactivate", "--sync", main[0])
            time.sleep(0.2)
        return main

    def click_control(self, name, row=TITLE_ROW):
        main = self.desk.main_window()
        if not main:
            return False
        xdo("mousemove", main[1] + CONTROL_X[name], main[2] + row, "click", "1")
        time.sleep(0.3)
        return True

    def tray_menu(self, *keys):
        icon = self.desk.tray_icon()
        if not icon:
            self.fail("no tray icon")
        xdo("mousemove", icon[0] - 6, icon[1], "sleep", "0.1", "mousemove", *icon, "sleep", "0.1", "click", "3")
        if wait_until(self.desk.tray_menu_open, 5):
            time.sleep(0.2)
            xdo("key", *keys)
        else:
            xdo("key", "Escape")  # a menu blocked by a dialog: the user gives up

    def act_ctrl_n(self):
        if self.focus_main():
            xdo("key", "ctrl+n")

    def act_print(self):
        xdo("key", "Print")

    def act_escape(self):
        xdo("key", "Escape")

    def act_right_click(self):
        # On an overlay only: on the bare desktop it opens the window manager's own
        # menu, which holds the keyboard until it is closed.
        if self.desk.overlay():
            xdo("mousemove", self.desk.screen[0] // 2, self.desk.screen[1] // 2, "click", "3")

    def act_drag(self):
        w, h = self.desk.screen
        x, y = self.rng.randrange(20, w // 2), self.rng.randrange(20, h // 2)
        xdo("mousemove", x, y, "sleep", "0.1", "mousedown", "1")
        for i in range(1, 6):
            xdo("mousemove", x + 30 * i, y + 20 * i)
            time.sleep(0.03)
        xdo("mouseup", "1")
        if self.desk.main_window():
            self.has_snip = True  # likely; only the paste step relies on it, and checks

    def act_save_dialog(self):
        if self.focus_main():
            xdo("key", "ctrl+s")

    def act_about(self):
        self.click_control("about")

    def act_minimise_button(self):
        self.click_control("minimise")

    def act_close_button(self):
        if self.click_control("close"):
            self._after_quit()

    def act_tray_click(self):
        icon = self.desk.tray_icon()
        if icon:
            xdo("mousemove", *icon, "click", "1")

    def act_tray_show(self):
        self.tray_menu("Down", "Return")

    def act_tray_capture(self):
        self.tray_menu("Down", "Down", "Return")
        time.sleep(0.4)  # its 300 ms before the capture

    def act_tray_quit(self):
        self.tray_menu("Up", "Return")
        self._after_quit()

    def act_task_bar(self):
        # What a click on the task bar's entry sends, also for a minimised or hidden
        # window; not while an overlay covers the task bar (the bus's Activate is the
        # way in then).
        if self.main_id and not self.desk.overlay():
            xdo("windowactivate", self.main_id)

    def act_activate(self):
        self.bus("Activate", "{}")

    def act_activate_action(self):
        mode = self.rng.choice(MODES + [None])
        param = "[]" if mode is None else "[<'%s'>]" % mode
        self.bus("ActivateAction", "new-capture", param, "{}")

    def act_reframe(self):
        # C, a side or corner pulled somewhere, the keys, then Enter, a double click or Esc.
        main = self.canvas_window()
        if not main:
            return
        xdo("key", "c")
        x, y = self.canvas_point(main)
        xdo("mousemove", x, y, "mousedown", "1", "mousemove", x - 30, y - 20, "mouseup", "1")
        xdo("key", self.rng.choice(["Left", "Right", "Up", "shift+Down"]))
        end = self.rng.choice(["Return", "Escape", "double"])
        if end == "double":
            xdo("click", "--repeat", "2", "1")
        else:
            xdo("key", end)

    def key_or_action(self, key, action):
        # Half the time from the window's key, half over the bus.
        if self.rng.random() < 0.5:
            if self.focus_main():
                xdo("key", key)
        else:
            self.bus("ActivateAction", action, "[]", "{}")

    def act_program_window(self):
        # The overlay's click, Enter or Esc are the other steps' to give.
        self.key_or_action("ctrl+shift+p", "new-capture-program")

    def act_last_region(self):
        self.key_or_action("ctrl+shift+n", "new-capture-last-region")

    def act_delay(self):
        if not self.click_control("delay", TOOLBAR_ROW):
            return
        time.sleep(0.4)
        # No delay, or one second: longer ones only make the journey slower.
        xdo("key", "Home", *(["Down"] if self.rng.random() < 0.3 else []), "Return")

    def act_copy_and_paste(self):
        if not self.focus_main():
            return
        run("sh", "-c", "printf none | xclip -selection clipboard -i")
        xdo("key", "ctrl+c")
        time.sleep(0.5)
        targets = run("xclip", "-selection", "clipboard", "-t", "TARGETS", "-o", timeout=WAIT)
        if "image/png" in targets:
            data = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                  capture_output=True, timeout=WAIT).stdout
            if not data.startswith(b"\x89PNG"):
                self.fail("a paste of the copied snip got no PNG")

    # ---- marking the snip up --------------------------------------------------
    def canvas_window(self):
        # The main window, tall enough to show a snip, with the keyboard, no overlay
        # up: where the mark-up steps act. None otherwise.
        main = self.desk.main_window()
        if not main or self.desk.overlay() or main[4] < 200 or not self.focus_main():
            return None
        return main

    def canvas_point(self, main):
        # Somewhere on the canvas below the bars, where a snip is drawn on.
        return (main[1] + self.rng.randrange(20, max(main[3] - 20, 21)),
                main[2] + self.rng.randrange(90, max(main[4] - 10, 91)))

    def act_markup_key(self):
        if self.focus_main():
            xdo("key", self.rng.choice(["f", "l", "r", "e", "x", "n", "t", "bracketleft",
                                        "bracketright", "Escape"]))

    def act_steps(self):
        # Numbered steps: N, then a few clicks on the canvas.
        main = self.canvas_window()
        if not main:
            return
        xdo("key", "n")
        for _ in range(self.rng.randrange(1, 4)):
            x, y = self.canvas_point(main)
            xdo("mousemove", x, y, "click", "1")
            time.sleep(0.1)

    def act_text(self):
        # A text: T, a click on the canvas, then words mixed with the keys that must
        # stay the text's own while it is open (undo, copy, save, capture, Esc).
        main = self.canvas_window()
        if not main:
            return
        xdo("key", "t")
        x, y = self.canvas_point(main)
        xdo("mousemove", x, y, "click", "1")
        for _ in range(self.rng.randrange(1, 5)):
            xdo("type", "--delay", "20", self.rng.choice(["Hola", " ¿qué tal? ", "ñú", "1 2 3"]))
            xdo("key", self.rng.choice(["ctrl+z", "ctrl+c", "ctrl+s", "ctrl+n", "BackSpace",
                                        "Return", "Left", "Home", "End", "x"]))
        xdo("key", self.rng.choice(["Escape", "ctrl+Return", "Escape"]))
        time.sleep(0.1)

    def act_canvas_drag(self):
        # With a tool, a mark; with none, a mark picked up and moved (or nothing).
        main = self.desk.main_window()
        if not main or self.desk.overlay() or main[4] < 200:
            return
        (x1, y1), (x2, y2) = self.canvas_point(main), self.canvas_point(main)
        xdo("mousemove", x1, y1, "sleep", "0.1", "mousedown", "1")
        for i in range(1, 6):
            xdo("mousemove", x1 + (x2 - x1) * i // 5, y1 + (y2 - y1) * i // 5)
            time.sleep(0.03)
        xdo("mouseup", "1")

    def act_canvas_menu(self):
        # The canvas's right-click menu, closed again or with an entry chosen.
        main = self.desk.main_window()
        if not main or self.desk.overlay() or main[4] < 200:
            return
        xdo("mousemove", *self.canvas_point(main), "click", "3")
        time.sleep(0.4)
        xdo("key", *(["Escape"] if self.rng.random() < 0.5 else
                     ["Down"] * self.rng.randrange(1, 12) + ["Return"]))

    def act_space(self):
        if self.focus_main():
            xdo("key", "space")

    def act_return(self):
        # To whatever has the keyboard: a notice, a dialog, the window, an overlay.
        xdo("key", "Return")

    def act_tab(self):
        if self.focus_main():
            xdo("key", *["Tab"] * self.rng.randrange(1, 8))

    def act_dialog_during_delay(self):
        # A capture with a delay, the window brought back meanwhile (as a task bar
        # does) and a dialog opened: when the delay runs out, no overlay over it.
        if not self.click_control("delay", TOOLBAR_ROW):
            return
        time.sleep(0.4)
        xdo("key", "Home", "Down", "Down", "Return")  # two seconds
        if not self.focus_main():
            return
        xdo("key", "ctrl+n")
        time.sleep(0.3)
        if self.main_id:
            xdo("windowactivate", self.main_id)
        time.sleep(0.3)
        if self.rng.random() < 0.5:
            self.click_control("about")
        elif self.focus_main():
            xdo("key", "ctrl+s")
        time.sleep(2.5)
        if self.desk.dialog() and self.desk.overlay():
            self.fail("an overlay covers an open dialog")
        xdo("key", "Escape")
        time.sleep(0.3)
        if self.click_control("delay", TOOLBAR_ROW):  # back to no delay
            time.sleep(0.4)
            xdo("key", "Home", "Return")

    def act_style_band(self):
        # A tool, then one of the style band's controls (over the canvas's corner):
        # a width, a size, a fill, a colour, or "Otro color…" and its dialog closed.
        main = self.canvas_window()
        if not main:
            return
        xdo("key", self.rng.choice(["r", "e", "f", "t", "n"]))
        time.sleep(0.2)
        xdo("mousemove", main[1] + 24, main[2] + 77 + 6 + 16)  # over its pill: it opens
        time.sleep(0.3)
        xdo("mousemove", main[1] + 8 + 140 + self.rng.randrange(0, 380), main[2] + 77 + 6 + 16, "click", "1")
        time.sleep(0.4)
        if self.desk.dialog():
            xdo("key", "Escape")

    def act_clear(self):
        # Limpiar anotaciones, then often its undo.
        if self.click_control("clear", TOOLBAR_ROW) and self.rng.random() < 0.6 and self.focus_main():
            xdo("key", "ctrl+z")

    def act_zoom(self):
        # The snip at its own size, fitted, zoomed with the keys or Ctrl+wheel, moved.
        main = self.canvas_window()
        if not main:
            return
        way = self.rng.choice(["ctrl+1", "ctrl+0", "ctrl+plus", "ctrl+minus", "wheel", "pan"])
        x, y = self.canvas_point(main)
        if way == "wheel":
            xdo("mousemove", x, y, "keydown", "ctrl", "click", self.rng.choice(["4", "5"]), "keyup", "ctrl")
        elif way == "pan":
            xdo("mousemove", x, y, "mousedown", "2", "mousemove", x + 40, y + 30, "mouseup", "2")
        else:
            xdo("key", way)

    def act_keys_sheet(self):
        # F1's sheet of keys, read and closed with Esc (it is not modal: left open, a
        # capture would freeze it into the screen).
        if not self.focus_main():
            return
        xdo("key", "F1")
        time.sleep(0.4)
        for _ in range(3):
            sheet = self.desk.dialog()
            if not sheet:
                break
            xdo("windowactivate", sheet[0])
            xdo("key", "Escape")
            time.sleep(0.3)

    def act_delete_mark(self):
        if self.focus_main():
            xdo("key", "Delete")

    def act_undo_redo(self):
        if self.focus_main():
            xdo("key", self.rng.choice(["ctrl+z", "ctrl+y", "ctrl+shift+z"]))

    def _after_quit(self):
        if not self.proc:
            return
        if not wait_until(lambda: not self.alive(), 20):
            return  # a dialog held the quit off; the program goes on, as it should
        self.start()

    # The window mix: the window's own movers weigh more, the dialogs and the bus none.
    WINDOW_MIX = {"ctrl_n": 3, "print": 3, "escape": 8, "right_click": 2, "drag": 1,
                  "minimise_button": 6, "tray_click": 2, "tray_show": 1, "tray_capture": 1,
                  "task_bar": 4, "copy_and_paste": 1, "space": 2, "return": 2, "tab": 1}
    ACTIONS = [
        ("ctrl_n", 6), ("print", 6), ("escape", 6), ("right_click", 2), ("drag", 5),
        ("save_dialog", 3), ("about", 3), ("minimise_button", 4), ("close_button", 1),
        ("tray_click", 4), ("tray_show", 2), ("tray_capture", 3), ("tray_quit", 1),
        ("task_bar", 4), ("activate", 4), ("activate_action", 4), ("delay", 1),
        ("copy_and_paste", 2), ("markup_key", 3), ("canvas_drag", 4), ("canvas_menu", 1),
        ("delete_mark", 2), ("undo_redo", 2), ("steps", 2), ("text", 2), ("space", 2), ("return", 2), ("tab", 1),
        ("dialog_during_delay", 1), ("style_band", 2), ("clear", 1), ("zoom", 2), ("keys_sheet", 1),
        ("last_region", 2), ("reframe", 2), ("program_window", 2),
    ]

    # ---- invariants -------------------------------------------------------------
    def _user_files(self):
        home = os.path.join(WORK, "home", "Documents")
        os.makedirs(home, exist_ok=True)
        for i in range(3):
            with open(os.path.join(home, "note%d.txt" % i), "w") as f:
                f.write("the user's own words %d\n" % i)
        return home

    def _sums(self):
        sums = {}
        for root, _, files in os.walk(os.path.join(WORK, "home")):
            for name in files:
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    sums[path] = hashlib.sha256(f.read()).hexdigest()
        return sums

    def shm_segments(self):
        pid = str(self.proc.pid)
        count = 0
        with open("/proc/sysvipc/shm") as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if len(fields) > 5 and fields[4] == pid:  # made by the program
                    count += 1
        return count

    def portal_waiting(self):
        """The portal requests still open that the window has not been seen back
        during: for those the program owes the user their window. Once it came back
        (the desktop's patience ran out), the user may send it away again."""
        if not PORTAL_CONTROL:
            return set()
        try:
            log = open(PORTAL_CONTROL + ".log").read().split("\n")
        except OSError:
            return set()
        asked = {l.split()[1] for l in log if l.startswith("request ")}
        ended = {l.split()[1] for l in log if l.startswith(("close ", "answer "))}
        return asked - ended - self.seen_back

    def note_window_back(self):
        if PORTAL_CONTROL and self.desk.main_window():
            self.seen_back |= self.portal_waiting()

    def check(self, full):
        if not self.alive():
            self.fail("the program is gone")
        self.note_window_back()
        if not self.answers_on_bus():
            self.fail("the program does not answer on the bus")
        windows = len(self.desk.windows(visible=False))
        if windows > 40:
            self.fail("%d windows of the program pile up" % windows)
        segments = self.shm_segments()
        if segments > 4:
            self.fail("%d shared-memory segments pile up" % segments)
        if self._sums() != self.sums:
            self.fail("a file of the user's was touched")
        if full:
            self.check_way_back()

    def check_way_back(self):
        # Whatever the state, the user gets their screen and their window back.
        time.sleep(0.8)
        if self.desk.overlay():
            xdo("key", "Escape")
            if not wait_until(lambda: self.desk.overlay() is None, 15):
                self.fail("a full-screen window of the program that Esc does not close")
        self.note_window_back()
        if self.desk.main_window() or self.desk.overlay():
            return
        if self.portal_waiting():
            # A capture waits for the desktop: the window must come back by itself.
            if not wait_until(lambda: self.desk.main_window() or self.desk.overlay() or not self.portal_waiting(),
                              PORTAL_LIMIT):
                self.fail("the window stays hidden while the desktop does not answer")
            if self.desk.overlay() or self.desk.main_window():
                return self.check_way_back()
        # An answer that just came is on its way to the overlay: a user sees it come
        # before they reach for the tray (a click then would land on the overlay).
        if self.portal and wait_until(lambda: self.desk.main_window() or self.desk.overlay(), 3):
            return self.check_way_back()
        # One way back, on its own: a tray click, or the desktop's Activate.
        if self.rng.random() < 0.7:
            way, action = "a tray click", self.act_tray_click
        else:
            way, action = "Activate", self.act_activate
        action()
        if not wait_until(lambda: self.desk.main_window() or self.desk.overlay(), 10):
            self.fail("%s does not bring the window back" % way)

    def fail(self, message):
        print("FAIL: %s" % message, file=sys.stderr)
        print("seed %d, steps: %s" % (self.seed, " ".join(self.done)), file=sys.stderr)
        print("replay: journeys.sh --seed %d --steps %d%s --mix %s" % (
            self.seed, len(self.done), " --portal " + self.portal if self.portal else "", self.mix),
            file=sys.stderr)
        for w in self.desk.windows():
            print("window %s %s %r" % (" ".join(map(str, w)), self.desk.kind(w[0]),
                                        run("xdotool", "getwindowname", w[0]).strip()), file=sys.stderr)
        shot = os.path.join(os.environ.get("VELQUIN_KEEP") or WORK, "fail.png")  # kept by the harness
        run("import", "-window", "root", shot)
        print("screenshot: %s" % shot, file=sys.stderr)
        try:
            sys.stderr.write("--- program output:\n" + open(os.path.join(WORK, "velquin.log")).read()[-3000:])
        except OSError:
            pass
        if self.alive():
            self.proc.kill()
        raise SystemExit(1)

    def play(self):
        self.start()
        weights = dict(self.ACTIONS) if self.mix == "all" else self.WINDOW_MIX
        names = [n for n, w in weights.items() for _ in range(w)]
        for step in range(self.steps):
            name = self.rng.choice(names)
            self.done.append(name)
            print("%d %s" % (step + 1, name), flush=True)
            getattr(self, "act_" + name)()
            time.sleep(0.5)
            self.check(full=self.rng.random() < 0.4)
        self.check(full=True)
        print("PASS: seed %d, %d steps" % (self.seed, self.steps))
        if self.alive():
            self.proc.terminate()
            self.proc.wait(timeout=WAIT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--steps", type=int, default=60)
    parser.add_argument("--portal", choices=["never", "late", "refused"])
    parser.add_argument("--mix", choices=["all", "window"], default="all")
    args = parser.parse_args()
    Journey(args.seed, args.steps, args.portal, args.mix).play()


if __name__ == "__main__":
    main()
