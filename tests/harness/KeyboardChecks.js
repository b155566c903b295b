.pragma library

// Checks of a control a keyboard user must be able to use, for the Qt Quick tests.

// The window's picture (TestCase.grabImage crops by an item's place in its parent, not in
// the window, so the whole window is taken and compared where `area` is drawn).
function grabWindow(test, item) {
    let top = item
    while (top.parent)
        top = top.parent
    return test.grabImage(top)
}
// Whether two pictures of the window differ within `area`, or a few pixels around it (where
// a ring drawn just outside a control falls).
function differAround(a, b, area) {
    const box = area.mapToItem(null, 0, 0, area.width, area.height)
    const left = Math.max(0, Math.floor(box.x) - 4)
    const top = Math.max(0, Math.floor(box.y) - 4)
    const right = Math.min(a.width, Math.ceil(box.x + box.width) + 4)
    const bottom = Math.min(a.height, Math.ceil(box.y + box.height) + 4)
    for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
            if (!Qt.colorEqual(a.pixel(x, y), b.pixel(x, y)))
                return true
        }
    }
    return false
}

// Tab from the item before `control` puts the keys on it, and a ring then shows around
// `area` (the control or the part of the window drawn around it) that a click's focus does
// not draw. `test` is the TestCase, whose checks fail the running test. Leaves the keys on
// the control.
function verifyTabReachesWithARing(test, control, area) {
    test.waitForItemPolished(area)
    const rest = grabWindow(test, area)
    control.forceActiveFocus(Qt.MouseFocusReason)
    test.verify(control.activeFocus, "the control takes the focus")
    test.verify(!differAround(grabWindow(test, area), rest, area), "a click's focus draws no ring")
    tabTo(test, control)
    test.tryVerify(() => differAround(grabWindow(test, area), rest, area), 1000, "the ring shows")
}

// Gives `control` the keys by a Tab: from the item before it, or from anywhere where it is
// the window's only stop.
function tabTo(test, control) {
    control.focus = false
    const before = control.nextItemInFocusChain(false)
    if (before !== control)
        before.forceActiveFocus()
    test.keyClick(Qt.Key_Tab)
    test.verify(control.activeFocus, "Tab reaches the control")
}

// Whether `control`, holding the keys as the code under test left them, shows its ring
// around `area` (default: the control): the window drawn with the keys taken away from it
// differs there. The keys go back to the control afterwards, for the same reason.
function ringShows(test, control, area) {
    const around = area || control
    test.waitForItemPolished(around)
    test.verify(control.activeFocus, "the control has the keys")
    const withKeys = grabWindow(test, around)
    let top = control
    while (top.parent)
        top = top.parent
    const sink = Qt.createQmlObject("import QtQuick; Item {}", top, "RingSink")
    const reason = control.focusReason
    sink.forceActiveFocus()
    const shown = differAround(grabWindow(test, around), withKeys, around)
    control.forceActiveFocus(reason === undefined ? Qt.OtherFocusReason : reason)
    sink.destroy()
    return shown
}

// Tab from the item before `control` shows the keyboard's ring (the FocusRing drawn within
// `area`, default the control), as every control draws it, where a click's focus shows
// none: not another mark (an underline, a faint border), and not for a click. Leaves the
// keys on the control.
function verifyRingFollowsTheKeys(test, control, area) {
    const ring = test.findChild(area || control, "focusRing")
    test.verify(ring !== null, "a ring is drawn around " + (control.objectName || control))
    control.forceActiveFocus(Qt.MouseFocusReason)
    test.verify(control.activeFocus, "the control takes the focus")
    test.verify(!ring.visible, "a click's focus draws no ring")
    tabTo(test, control)
    test.tryVerify(() => ring.visible, 1000, "the ring shows")
}

// Whether `node` (a world's accessibleNode of a control) is what a reader announces as a
// button named `name`.
function verifyNamedButton(test, node, name) {
    // QAccessible::Button (PushButton), as Qt Quick's buttons are read.
    test.compare(node.role, 0x2B, "read as a button")
    test.compare(node.name, name, "read by its name")
}
