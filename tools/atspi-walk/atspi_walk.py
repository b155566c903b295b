#!/usr/bin/python3
"""Walks the running app's accessibility tree as a screen reader gets it, over AT-SPI.

Run by tools/atspi-walk/atspi-walk.sh, which starts the display, the session bus, the
accessibility bus, the sample backend and the app. This script signs in to the sample account
and goes through the screens by clicking (at the place AT-SPI reports for a control), and for
each screen prints the figures: nodes shown, interactive nodes, those without a name, and how
many of the screen's expected texts some node reads. With --dump DIR it writes each screen's
tree to DIR/<screen>.txt.
"""
import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_CHECK_MENU_ITEM,
}
# Text roles a field has: read-only rich text reports one too, so a field counts as
# interactive only when it is editable.
FIELDS = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}

SCREENS = [
    ("sign-in", ["Welcome to pellora", "Sign in to start your search."]),
    ("sign-in refused", ["Welcome to pellora"]),
    ("tour invitation", ["See what's new in Pellora", "Take a quick tour of the live command center"]),
    ("job list and detail", ["Description", "You will work with a small team on products used by thousands",
                             "Match Analysis", "Your experience lines up with most of what"]),
    ("companies", ["Add Nimbus Cloud to favorites", "Nimbus Cloud", "Northwind Labs"]),
    ("tracker", ["Referral from Sam; follow up after the onsite.", "Email the hiring manager", "Timeline"]),
    ("chat", ["Here are two roles that match what you asked for", "Search matching roles", "Check sponsorship"]),
    ("shortcut sheet", ["Keyboard shortcuts", "Keep your hands on the keyboard", "Move the selected job to Applied."]),
    ("settings", []),
    ("tour", [
        "Your live job command center", "Review a fresh inbox and preview the details",
        "Find exactly what matters", "Open Filters for one control room",
        "Fly with keyboard shortcuts", "Triage, navigate, and command Pellora",
        "Triage at keyboard speed", "Move all three practice jobs",
        "Sponsorship, straight from the posting", "When a posting is explicit about visa sponsorship",
        "Know someone before you apply", "See who you know at the company",
        "Follow companies that matter", "Favorite a company to focus your feed",
        "Your workspace, your way", "Keep all three columns"]),
]


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def shown(acc):
    s = states(acc)
    return s is not None and s.contains(pyatspi.STATE_SHOWING)


def walk(acc, depth=0, inside_dialog=False, out=None):
    """The shown nodes under `acc`, depth first: (node, depth, inside a dialog)."""
    if out is None:
        out = []
    try:
        count = acc.childCount
    except Exception:
        return out
    for index in range(count):
        try:
            child = acc.getChildAtIndex(index)
        except Exception:
            continue
        if child is None or not shown(child):
            continue
        dialog = inside_dialog or child.getRole() == pyatspi.ROLE_DIALOG
        out.append((child, depth, dialog))
        walk(child, depth + 1, dialog, out)
    return out


def is_interactive(acc):
    role = acc.getRole()
    if role not in INTERACTIVE:
        return False
    if role in FIELDS:
        return states(acc).contains(pyatspi.STATE_EDITABLE)
    return True


def text_of(acc):
    try:
        text = acc.queryText()
        return text.getText(0, min(text.characterCount, 20000))
    except Exception:
        return ""


def reads(nodes, wanted):
    # White space runs as one space, capitals as small letters: a reader says the words.
    wanted = " ".join(wanted.split()).lower()
    for acc, _, _ in nodes:
        for said in (acc.name or "", acc.description or ""):
            if wanted in " ".join(said.split()).lower():
                return True
    return False


def figures(app, expected):
    nodes = []
    for window in app:
        if window is not None and shown(window):
            nodes += walk(window)
    interactive = [n for n in nodes if is_interactive(n[0])]
    # Qt names no password field; a reader says its description there.
    unnamed = [n for n in interactive if not (n[0].name or "").strip()
               and not (n[0].getRole() == pyatspi.ROLE_PASSWORD_TEXT and (n[0].description or "").strip())]
    found = [t for t in expected if reads(nodes, t)]
    in_dialog = any(d for _, _, d in nodes)
    behind = [n for n in interactive if in_dialog and not n[2]]
    return nodes, interactive, unnamed, found, behind


def describe(acc, depth):
    s = states(acc)
    marks = [name for name, state in (("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
                                       ("checkable", pyatspi.STATE_CHECKABLE), ("focused", pyatspi.STATE_FOCUSED))
             if s.contains(state)]
    return "%s%s \"%s\"%s%s" % ("  " * depth, acc.getRoleName(), acc.name or "",
                                " desc=\"%s\"" % acc.description if acc.description else "",
                                " [%s]" % ",".join(marks) if marks else "")


def find(app, predicate, timeout=15.0):
    """The first shown node (in any window of the app) for which `predicate` holds."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for window in app:
            if window is None or not shown(window):
                continue
            for acc, _, _ in walk(window):
                try:
                    if predicate(acc):
                        return acc
                except Exception:
                    pass
        time.sleep(0.3)
    return None


def named(name, role=None):
    return lambda acc: (acc.name or "") == name and (role is None or acc.getRole() == role)


def starting(prefix, role=None):
    return lambda acc: (acc.name or "").startswith(prefix) and (role is None or acc.getRole() == role)


def click(acc):
    if acc is None:
        raise RuntimeError("nothing to click")
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
    time.sleep(1.5)


def type_into(acc, text):
    click(acc)
    subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def key(*keys):
    subprocess.run(["xdotool", "key"] + list(keys), check=True)
    time.sleep(1.0)


def report(app, screen, expected, dump):
    nodes, interactive, unnamed, found, behind = figures(app, expected)
    line = "%-20s nodes %4d  interactive %3d  unnamed %2d  texts %2d/%-2d" % (
        screen, len(nodes), len(interactive), len(unnamed), len(found), len(expected))
    if behind:
        line += "  behind the dialog %d" % len(behind)
    switches = [n for n in nodes if n[0].getRole() == pyatspi.ROLE_CHECK_BOX]
    if switches:
        checked = [n for n in switches if states(n[0]).contains(pyatspi.STATE_CHECKED)]
        line += "  check boxes %d (%d checked)" % (len(switches), len(checked))
    alerts = [n for n in nodes if n[0].getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_NOTIFICATION) and n[0].name]
    if alerts:
        line += "  alerts %d" % len(alerts)
    print(line, flush=True)
    if dump:
        with open(os.path.join(dump, re.sub(r"\W+", "-", screen) + ".txt"), "w") as out:
            out.write(line + "\n")
            out.write("missing texts: %s\n" % [t for t in expected if t not in found])
            out.write("unnamed: %s\n\n" % [describe(n[0], 0) for n in unnamed])
            for acc, depth, _ in nodes:
                out.write(describe(acc, depth) + "\n")


def the_app(name):
    # A loaded machine (a build beside it) takes a while to start the app.
    deadline = time.time() + 120
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and (app.name or "").lower().startswith(name):
                return app
        time.sleep(0.5)
    raise RuntimeError("the app is not on the accessibility bus")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", default="")
    parser.add_argument("--app-name", default="pellora")
    args = parser.parse_args()
    if args.dump:
        os.makedirs(args.dump, exist_ok=True)
    app = the_app(args.app_name)
    expected = dict(SCREENS)
    steps = []

    def step(screen, action):
        try:
            action()
            report(app, screen, expected[screen], args.dump)
        except Exception as error:  # a screen that cannot be reached is said, and the walk goes on
            print("%-20s not reached: %s" % (screen, error), flush=True)

    def sign_in(password):
        type_into(find(app, named("Email")), "maya.chen@example.com")
        type_into(find(app, lambda acc: acc.getRole() == pyatspi.ROLE_PASSWORD_TEXT), password)
        click(find(app, named("Sign in with e-mail", pyatspi.ROLE_PUSH_BUTTON)))
        time.sleep(3)

    step("sign-in", lambda: find(app, named("Email")))
    step("sign-in refused", lambda: sign_in("guess"))
    step("tour invitation", lambda: (sign_in("pellora-sample"), find(app, named("Not now"))))

    def job_detail():
        click(find(app, named("Not now")))
        click(find(app, lambda acc: acc.getRole() == pyatspi.ROLE_LIST_ITEM
                   and (acc.description or "").startswith("Select to open job details")))
        time.sleep(2)
    step("job list and detail", job_detail)
    step("companies", lambda: click(find(app, starting("All"))))
    step("tracker", lambda: (click(find(app, starting("Tracker"))),
                             click(find(app, lambda acc: acc.getRole() == pyatspi.ROLE_LIST_ITEM
                                        and "Northwind Labs" in (acc.name or "")))))

    def chat():
        click(find(app, starting("New Jobs")))
        click(find(app, lambda acc: (acc.name or "").lower() == "pellora" and acc.getRole() == pyatspi.ROLE_PUSH_BUTTON))
        click(find(app, starting("PM internships", pyatspi.ROLE_PUSH_BUTTON)))
        time.sleep(8)
    step("chat", chat)

    def shortcuts():
        click(find(app, named("Jobs")))
        click(find(app, named("Keyboard shortcuts")))
    step("shortcut sheet", shortcuts)

    def tour():
        key("Escape")  # the shortcut sheet closes first: a modal popup takes the menu's click
        replay = None
        for _ in range(4):  # a menu opened while the window was still settling may not show its items
            click(find(app, lambda acc: (acc.name or "") in ("Help", "&Help")))
            replay = find(app, lambda acc: (acc.name or "").startswith("Replay") and "Tour" in (acc.name or ""), timeout=4)
            if replay is not None:
                break
        click(replay)
        seen = []
        for index in range(8):
            time.sleep(1.5)
            nodes, _, _, found, _ = figures(app, expected["tour"])
            seen += [t for t in found if t not in seen]
            if index == 3:
                # The practice takes its keys in the tour window: a click there gives it focus.
                click(find(app, named("Triage at keyboard speed")))
                for letter in "asd":
                    key(letter)
                    time.sleep(1.0)
            cont = find(app, lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON
                        and (acc.name or "") in ("Continue", "Next", "Done", "Finish"), timeout=5)
            if cont is not None and index < 7:
                click(cont)
        expected["tour"] = [t for t in expected["tour"]]
        # The figures of the last step, with the texts met over all eight.
        nodes, interactive, unnamed, found, behind = figures(app, expected["tour"])
        print("%-20s (texts over all eight steps: %d/%d)" % ("tour", len(seen), len(expected["tour"])), flush=True)
        report(app, "tour", expected["tour"], args.dump)
        # The last step's Done closes the tour window, which would lie over the main one.
        done = find(app, named("Done", pyatspi.ROLE_PUSH_BUTTON), timeout=3)
        if done is not None:
            click(done)
    try:
        tour()
    except Exception as error:
        print("%-20s not reached: %s" % ("tour", error), flush=True)
    def settings():
        key("Escape")
        click(find(app, starting("Settings")))
    step("settings", settings)

    return 0


if __name__ == "__main__":
    sys.exit(main())
