#!/usr/bin/env python3
"""The app's real window as a screen reader meets it, over the accessibility bus.

Started by run-with-reader-client.sh inside a private session with at-spi2-core's bus. It
starts the sample backend and the app, hears every event a reader listens to and, for each,
asks its source what a reader asks (role, name, states, index in its parent, the parent and
the parent's children), and drives the app with the keys (xdotool) from the e-mail sign-in
through the whole onboarding of a new account to Finish, every main screen, and Sign Out.

It fails on a crash, on a node with the keys that its parent does not list (index -1, which
Orca drops as a zombie), and on a notice (a toast, an alert, a confirmation) that no event a
reader speaks tells with the words it shows. Every wait is on an event or a state, bounded.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT_S = 20.0
# A build that runs many times slower (the sanitizers') stretches every deadline by this.
WAIT_SCALE = float(os.environ.get("READER_CLIENT_WAIT_SCALE", "1"))
APP_NAME = "pellora"
NEW_ACCOUNT = "new.user@example.com"
MAIN_ACCOUNT = "maya.chen@example.com"
PASSWORD = "pellora-sample"
NOTICE_ROLES = ("notification", "alert")


class Failure(Exception):
    pass


def safe(call, fallback=None):
    try:
        return call()
    except Exception:  # a node gone while asked: the bridge answers with an error
        return fallback


def states_of(node):
    states = safe(lambda: node.getState().getStates(), [])
    return sorted(pyatspi.stateToString(s) if hasattr(pyatspi, "stateToString") else str(s) for s in states)


def same(a, b):
    return a is not None and b is not None and safe(lambda: a == b, False)


class Heard:
    """One event as a reader takes it in: its source asked as Orca asks it."""

    def __init__(self, event):
        source = event.source
        self.type = event.type
        self.detail1 = event.detail1
        self.role = safe(source.getRoleName, "?")
        self.name = safe(lambda: source.name, "") or ""
        self.states = safe(lambda: source.getState(), None)
        self.index = safe(source.getIndexInParent, -2)
        parent = safe(lambda: source.parent)
        self.parent_role = safe(parent.getRoleName, "") if parent is not None else ""
        self.parent_name = (safe(lambda: parent.name, "") or "") if parent is not None else ""
        self.listed = False
        if parent is not None:
            count = safe(lambda: parent.childCount, 0) or 0
            for i in range(count):
                if same(safe(lambda i=i: parent.getChildAtIndex(i)), source):
                    self.listed = True
                    break
        self.focused = bool(self.states and safe(lambda: self.states.contains(pyatspi.STATE_FOCUSED), False))
        self.showing = bool(self.states and safe(lambda: self.states.contains(pyatspi.STATE_SHOWING), False))
        self.defunct = bool(self.states and safe(lambda: self.states.contains(pyatspi.STATE_DEFUNCT), False))
        self.words = self.name
        if self.role in NOTICE_ROLES:
            self.words = " ".join(w for w in [self.name] + shown_texts(source) if w)

    def line(self):
        return "%s(%s) %s \"%s\" index %d in %s \"%s\"%s" % (
            self.type, self.detail1, self.role, self.name, self.index, self.parent_role,
            self.parent_name, "" if self.listed else " (not listed by it)")


def shown_texts(node, depth=0):
    texts = []
    if depth > 4:
        return texts
    for i in range(safe(lambda: node.childCount, 0) or 0):
        child = safe(lambda i=i: node.getChildAtIndex(i))
        if child is None:
            continue
        name = safe(lambda: child.name, "") or ""
        if name:
            texts.append(name)
        texts += shown_texts(child, depth + 1)
    return texts


class Reader:
    LISTENED = ["focus:", "object:state-changed:focused", "object:state-changed:showing",
                "object:state-changed:checked", "object:state-changed:enabled",
                "object:children-changed", "object:property-change:accessible-name",
                "object:announcement", "window:activate", "window:create", "window:deactivate"]

    def __init__(self, log):
        self.log = log
        self.heard = []
        self.faults = []
        self.focus = None  # the last node told as the place of the keys
        for kind in self.LISTENED:
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        app = safe(lambda: event.source.getApplication())
        if app is None or (safe(lambda: app.name, "") or "").lower() != APP_NAME:
            return
        heard = Heard(event)
        self.heard.append(heard)
        self.log.write("%8.3f %s\n" % (time.monotonic(), heard.line()))
        self.log.flush()
        takes_keys = event.type.startswith("focus") or (
            event.type.startswith("object:state-changed:focused") and event.detail1 == 1)
        if takes_keys and heard.role != "?":
            self.focus = heard
            if heard.index < 0 or not heard.listed:  # Orca drops such a node as a zombie
                self.faults.append("the keys are on a node its parent does not list: " + heard.line())

    def spoken_notices(self, since):
        """What a reader says of the notices shown since `since` (an index into heard)."""
        said = []
        for heard in self.heard[since:]:
            if heard.role not in NOTICE_ROLES:
                continue
            if heard.type.startswith("object:state-changed:showing") and heard.detail1 == 1:
                said.append(heard)
            elif heard.type.startswith("object:announcement"):
                said.append(heard)
        return said


class Driver:
    def __init__(self, args):
        self.args = args
        self.log = open(os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), "reader-events.log"), "w")
        self.reader = Reader(self.log)
        self.backend = None
        self.app = None
        self.window_id = None
        self.shot = 0

    # ---- waiting, on the bus's events or on a state, within a bound ----
    def pump(self, seconds):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not context.iteration(False):
                time.sleep(0.01)
            self.check_alive()

    def wait_for(self, what, condition, timeout=WAIT_S):
        context = GLib.MainContext.default()
        end = time.monotonic() + timeout * WAIT_SCALE
        while True:
            value = safe(condition)
            if value:
                return value
            if time.monotonic() > end:
                raise Failure("timed out waiting for " + what)
            while context.pending():
                context.iteration(False)
            self.check_alive()
            time.sleep(0.02)

    def check_alive(self):
        if self.app is not None and self.app.poll() is not None:
            code = self.app.returncode
            raise Failure("the app ended (%s) while a reader ran; its log:\n%s" % (
                "signal %d" % -code if code < 0 else "status %d" % code, self.app_log()))

    def app_log(self):
        try:
            with open(self.app_log_path) as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    # ---- the tree ----
    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = safe(lambda i=i: desktop.getChildAtIndex(i))
            if app is not None and (safe(lambda: app.name, "") or "").lower() == APP_NAME:
                return app
        return None

    def applications(self):
        desktop = pyatspi.Registry.getDesktop(0)
        return [safe(lambda i=i: desktop.getChildAtIndex(i).name) for i in range(desktop.childCount)]

    def find(self, predicate, root=None):
        root = root or self.application()
        if root is None:
            return None
        found = []

        def visit(node, depth):
            if depth > 60 or found:
                return
            if safe(lambda: predicate(node), False):
                found.append(node)
                return
            for i in range(safe(lambda: node.childCount, 0) or 0):
                child = safe(lambda i=i: node.getChildAtIndex(i))
                if child is not None:
                    visit(child, depth + 1)

        visit(root, 0)
        return found[0] if found else None

    def find_named(self, name, roles=None, showing=True):
        def matches(node):
            if (node.name or "") != name:
                return False
            if roles and node.getRoleName() not in roles:
                return False
            return not showing or node.getState().contains(pyatspi.STATE_SHOWING)
        return self.find(matches)

    def dump(self, path):
        app = self.application()
        with open(path, "w") as out:
            def visit(node, depth):
                if depth > 60:
                    return
                out.write("%s%s \"%s\" %s\n" % ("  " * depth, safe(node.getRoleName, "?"),
                                                safe(lambda: node.name, ""), ",".join(states_of(node))))
                for i in range(safe(lambda: node.childCount, 0) or 0):
                    child = safe(lambda i=i: node.getChildAtIndex(i))
                    if child is not None:
                        visit(child, depth + 1)
            if app is not None:
                visit(app, 0)

    # ---- the keys ----
    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--window", self.window_id] + list(keys), check=True)

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "15", text], check=True)

    def focused_name(self):
        return self.reader.focus.name if self.reader.focus else None

    def tab_to(self, name, limit=60, back=False):
        """Tab until the reader is told the keys are on `name`."""
        for _ in range(limit):
            if self.focused_name() == name:
                return
            before = len(self.reader.heard)
            self.key("shift+Tab" if back else "Tab")
            self.wait_for("a focus after Tab", lambda: any(
                h.focused for h in self.reader.heard[before:]) or self.focused_name() == name, timeout=5)
        if self.focused_name() != name:
            raise Failure("Tab never reached \"%s\" (the keys were on \"%s\")" % (name, self.focused_name()))

    def screenshot(self, label):
        if not self.args.shots or not shutil.which("import"):
            return
        self.shot += 1
        path = "%s%02d-%s.png" % (self.args.shots, self.shot, label)
        subprocess.run(["import", "-window", "root", path], check=False, stderr=subprocess.DEVNULL)

    # ---- the processes ----
    def start(self):
        runtime = os.environ.get("XDG_RUNTIME_DIR", "/tmp")
        self.backend_out = open(os.path.join(runtime, "backend.out"), "w+")
        self.backend = subprocess.Popen([self.args.backend, "--port", "0"], stdout=self.backend_out,
                                        stderr=open(os.path.join(runtime, "backend.log"), "w"))
        prefix = "pellora-sample-backend listening on "

        def url():
            self.backend_out.seek(0)
            for line in self.backend_out:
                if line.startswith(prefix):
                    return line[len(prefix):].strip()
            return None
        base = self.wait_for("the sample backend", url, timeout=10)
        self.app_log_path = os.path.join(runtime, "app.log")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Under AddressSanitizer the slow unwinder (fast_unwind_on_malloc=0, which the suites
        # want for their leak reports) locks libgcc's unwind tables on every allocation, and
        # the app's render and D-Bus threads then wait on that lock for good: this run, which
        # checks what a reader hears and not leaks, unwinds fast and leaves leaks to the suites.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=1:detect_leaks=0"
        # By hand: READER_CLIENT_WRAP="gdb -q -batch -ex run -ex bt --args" for a backtrace.
        wrap = os.environ.get("READER_CLIENT_WRAP", "").split()
        self.app = subprocess.Popen(wrap + [self.args.app, "--api-base-url", base], env=env,
                                    stdout=open(self.app_log_path, "w"), stderr=subprocess.STDOUT)
        try:
            self.wait_for("the app on the accessibility bus", self.application, timeout=30)
        except Failure:
            raise Failure("the app is not on the accessibility bus; there: %s" % self.applications())

        def window():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pellora$"] if wrap else
                                 ["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                                 capture_output=True, text=True).stdout.split()
            return out[0] if out else None
        self.window_id = self.wait_for("the app's window", window, timeout=WAIT_S)
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window_id], check=False)

    def stop(self):
        for process in (self.app, self.backend):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()

    # ---- the walk ----
    def runtime(self, name):
        return os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), name)

    def expect_notice(self, since, shown, what):
        """A notice shown since `since` was spoken with the words `shown` (a string, or a
        callable read as the telling came)."""
        def told():
            for heard in self.reader.spoken_notices(since):
                if heard.words and (shown is None or shown in heard.words):
                    return heard
            return None
        try:
            return self.wait_for(what + " spoken", told)
        except Failure:
            said = [h.line() for h in self.reader.heard[since:] if h.role in NOTICE_ROLES]
            raise Failure("%s was not spoken with \"%s\"; heard of notices:\n  %s" % (what, shown, "\n  ".join(said)))

    def sign_in(self, email, password):
        self.tab_to("Email")
        self.key("ctrl+a")
        self.type_text(email)
        before = len(self.reader.heard)
        self.key("Tab")
        self.wait_for("the keys on the password", lambda: self.reader.focus.role == "password text"
                      and any(h.focused for h in self.reader.heard[before:]))
        self.key("ctrl+a")
        self.type_text(password)
        self.tab_to("Sign in with e-mail")
        self.key("space")

    def walk(self):
        self.wait_for("the sign-in panel", lambda: self.find_named("Sign in with e-mail"))
        self.screenshot("sign-in")
        # A refused password: the refusal is spoken as it appears, with its words.
        since = len(self.reader.heard)
        self.sign_in(NEW_ACCOUNT, "guess")
        self.expect_notice(since, None, "the refused password")
        self.screenshot("refused")
        self.sign_in(NEW_ACCOUNT, PASSWORD)
        self.onboard()
        self.dump(self.runtime("bridge.txt"))
        self.screenshot("bridge")
        self.tab_to_any(["Start browsing"])
        self.key("Return")
        self.main_shell()

    SECTIONS = ["Check Later", "Applied", "Tracker", "Not Interested", "All", "Favs", "LinkedIn", "Profile", "Settings"]

    def main_shell(self):
        try:
            self.wait_for("the main window", lambda: self.find(
                lambda n: n.getRoleName() == "list item" and (n.name or "").startswith("New Jobs")
                and n.getState().contains(pyatspi.STATE_SHOWING)), timeout=30)
        finally:
            self.dump(self.runtime("main.txt"))
        self.screenshot("main")
        self.triage_toast()
        # Every section of the sidebar, by its keys: Tab back to the list, arrows down it.
        self.focus_sidebar()
        for section in self.SECTIONS:
            self.arrow_to(section)
            self.key("Return")
            self.wait_for("%s shown" % section, lambda: self.reader.focus is not None and self.reader.heard)
            self.pump_until_quiet()
            self.screenshot(section.lower().replace(" ", "-"))
            if section != "Settings":
                self.focus_sidebar()
        self.sign_out()

    def focus_sidebar(self):
        if self.reader.focus and self.reader.focus.role == "list item" and self.reader.focus.parent_name == "":
            if any(self.reader.focus.name.startswith(s) for s in ["New Jobs"] + self.SECTIONS):
                return
        target = self.find(lambda n: n.getRoleName() == "list item" and n.getState().contains(pyatspi.STATE_SELECTED)
                           and any((n.name or "").startswith(s) for s in ["New Jobs"] + self.SECTIONS))
        if target is None:
            raise Failure("no section of the sidebar is selected")
        target.queryComponent().grabFocus()
        self.wait_for("the keys on the sidebar", lambda: self.reader.focus and self.reader.focus.role == "list item"
                      and any(self.reader.focus.name.startswith(s) for s in ["New Jobs"] + self.SECTIONS), timeout=5)

    def arrow_to(self, section):
        for _ in range(len(self.SECTIONS) + 2):
            if self.reader.focus and self.reader.focus.name.startswith(section):
                return
            before = len(self.reader.heard)
            self.key("Down")
            self.wait_for("a row after Down", lambda: any(h.focused for h in self.reader.heard[before:]), timeout=5)
        raise Failure("the arrows never reached %s (the keys were on \"%s\")" % (section, self.focused_name()))

    def pump_until_quiet(self, quiet=0.4, limit=10):
        """Until no event has come for `quiet` seconds (bounded by `limit`)."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            count = len(self.reader.heard)
            self.pump(quiet)
            if len(self.reader.heard) == count:
                return

    def triage_toast(self):
        """A job saved for later by its key: the toast is spoken with the words it shows."""
        self.wait_for("a job selected", lambda: self.find(
            lambda n: n.getRoleName() == "list item" and "Match" in (n.name or "")
            and n.getState().contains(pyatspi.STATE_SELECTED)))
        since = len(self.reader.heard)
        self.key("s")
        # Its words as the reader takes them in, read from the node as the telling comes.
        self.expect_notice(since, "Saved for later. ", "the triage toast")
        self.screenshot("toast")

    def sign_out(self):
        self.tab_to_any(["Sign Out"], limit=60)
        self.key("space")
        self.wait_for("the sign-in panel after Sign Out", lambda: self.find_named("Sign in with e-mail"), timeout=30)
        self.screenshot("signed-out")


    def step_counter(self):
        return self.find(lambda n: re.match(r"Step \d+ of \d+$", n.name or "")
                         and n.getState().contains(pyatspi.STATE_SHOWING))

    def onboard(self):
        """Every step by the keys, as a reader user goes: the first two cards picked, each
        step left by its own way on, the years chosen from their list, to Finish."""
        counter = self.wait_for("the onboarding", self.step_counter, timeout=30)
        forward = ["Continue", "Finish", "Skip for now", "Continue without companies"]
        seen = []
        while counter is not None:
            at = counter.name
            if at in seen:
                raise Failure("the onboarding stayed at " + at)
            seen.append(at)
            number = int(at.split()[1])
            self.dump(self.runtime("step-%d.txt" % number))
            self.screenshot("step-%d" % number)
            if number == 1:
                self.wait_for("the keys on the first card", lambda: self.focused_name() == "Product")
                self.key("space")
                self.key("Tab")
                self.key("space")
            if self.find_named("Professional experience", roles=("push button",)):
                # The years, from the picker's list: opened by Space, a row taken by Return.
                self.tab_to("Professional experience")
                before = len(self.reader.heard)
                self.key("space")
                self.wait_for("a row of the years' list", lambda: any(
                    h.focused and h.name != "Professional experience" for h in self.reader.heard[before:]))
                self.screenshot("years")
                self.key("Return")
                self.wait_for("Finish to be enabled", lambda: self.find(
                    lambda n: n.name == "Finish" and n.getState().contains(pyatspi.STATE_SHOWING)
                    and n.getState().contains(pyatspi.STATE_ENABLED)))
            self.tab_to_any(forward)
            self.key("Return")
            counter = self.wait_for("the step after " + at, lambda: self.next_step(at), timeout=30)
            if counter is True:
                counter = None

    def next_step(self, at):
        counter = self.step_counter()
        if counter is None:
            return True if self.find_named("Start browsing") else None
        return counter if counter.name != at else None

    def tab_to_any(self, names, limit=30):
        """Tab until the keys are on a shown, enabled control named one of `names`; past
        `limit` stops (a grid of cards), the reader moves the keys there itself, as Orca's
        structural navigation does, through the node's focus action."""
        def arrived():
            focus = self.reader.focus
            return focus and focus.name in names and focus.showing and focus.states.contains(pyatspi.STATE_ENABLED)
        for _ in range(limit):
            if arrived():
                return self.reader.focus.name
            before = len(self.reader.heard)
            self.key("Tab")
            self.wait_for("a focus after Tab", lambda: any(h.focused for h in self.reader.heard[before:]), timeout=5)
        for name in names:
            target = self.find_named(name, roles=("push button",))
            if target is not None and target.getState().contains(pyatspi.STATE_ENABLED):
                target.queryComponent().grabFocus()
                self.wait_for("the keys on \"%s\"" % name, arrived, timeout=5)
                return name
        raise Failure("Tab never reached any of %s (the keys were on \"%s\")" % (names, self.focused_name()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--backend", required=True)
    parser.add_argument("--shots", default="")
    args = parser.parse_args()
    driver = Driver(args)
    status = 0
    try:
        driver.start()
        driver.walk()
    except Failure as failure:
        print("FAIL:", failure)
        status = 1
        driver.log.flush()
        with open(driver.log.name) as heard:
            print("the last events heard:\n" + "".join(heard.readlines()[-40:]))
    finally:
        driver.stop()
    for fault in driver.reader.faults:
        print("FAULT:", fault)
    if driver.reader.faults:
        status = 1
    print("events heard: %d; the log: %s" % (len(driver.reader.heard), driver.log.name))
    return status


if __name__ == "__main__":
    sys.exit(main())
