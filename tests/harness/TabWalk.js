.pragma library
.import "KeyboardChecks.js" as KeyboardChecks

// A keyboard user's walk through a screen by Tab, for the Qt Quick tests: where each press
// lands, whether that place shows it has the keys and lies in view, and which of the
// screen's controls no press reached.

// The window's content item, at the top of every item in the window (a library script
// reads no attached Window).
function topOf(item) {
    let top = item
    while (top.parent)
        top = top.parent
    return top
}
// The item with the keys in the window of `item`. The items that hold the active focus are
// one line down from the top (the focus scopes and the item with the keys, not the plain
// items between them), so the last of them met going down the shown items is that item.
function activeFocusItem(item) {
    let found = null
    const visit = at => {
        if (!at.visible)
            return
        if (at.activeFocus)
            found = at
        for (let i = 0; i < at.children.length; ++i)
            visit(at.children[i])
    }
    visit(topOf(item))
    return found
}

function isInside(item, ancestor) {
    for (let at = item; at; at = at.parent) {
        if (at === ancestor)
            return true
    }
    return false
}

// Whether the item and all above it are shown and not faded out.
function shown(item) {
    for (let at = item; at; at = at.parent) {
        if (!at.visible || at.opacity <= 0.01)
            return false
    }
    return true
}

// How a stop or a control is named in a failure's message.
function describe(item) {
    if (!item)
        return "nothing"
    const name = item.objectName || item.text || ""
    let named = item.parent
    while (named && !named.objectName)
        named = named.parent
    return String(item).split("(")[0] + (name ? " '" + name + "'" : named ? " in '" + named.objectName + "'" : "")
}

// The part of `item` in view: its box within the window, cut by every clipping item above
// it (a flickable's viewport, a clipped pane). Empty (width or height 0) when none shows.
function visibleBox(item) {
    const box = item.mapToItem(null, 0, 0, item.width, item.height)
    let left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height
    const clip = (other) => {
        const at = other.mapToItem(null, 0, 0, other.width, other.height)
        left = Math.max(left, at.x)
        top = Math.max(top, at.y)
        right = Math.min(right, at.x + at.width)
        bottom = Math.min(bottom, at.y + at.height)
    }
    for (let at = item.parent; at; at = at.parent) {
        if (at.clip)
            clip(at)
    }
    const window = topOf(item)
    left = Math.max(left, 0)
    top = Math.max(top, 0)
    right = Math.min(right, window.width)
    bottom = Math.min(bottom, window.height)
    return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) }
}

// Whether the whole of `item` is in view (a stop taller than its viewport: as much of it as
// the viewport holds).
function inView(item) {
    const seen = visibleBox(item)
    const box = item.mapToItem(null, 0, 0, item.width, item.height)
    if (seen.width < 1 || seen.height < 1)
        return false
    const fullWidth = seen.width >= Math.min(box.width, viewportLimit(item, "width")) - 1
    const fullHeight = seen.height >= Math.min(box.height, viewportLimit(item, "height")) - 1
    return fullWidth && fullHeight
}
function viewportLimit(item, side) {
    let limit = topOf(item)[side]
    for (let at = item.parent; at; at = at.parent) {
        if (at.clip)
            limit = Math.min(limit, at[side])
    }
    return limit
}

// Whether the window draws something different around `area` while `stop` has the keys
// than while `sink` (an item of the window's own, drawing nothing) has them: a ring, a
// caret, a changed border. Leaves the keys on `stop` as Tab gives them.
function showsFocus(test, stop, area, sink) {
    test.waitForItemPolished(area)
    sink.forceActiveFocus()
    const rest = KeyboardChecks.grabWindow(test, area)
    stop.forceActiveFocus(Qt.TabFocusReason)
    // A ring may fade in: look again for a moment before calling it missing.
    for (let look = 0; look < 10; ++look) {
        if (KeyboardChecks.differAround(KeyboardChecks.grabWindow(test, area), rest, area))
            return true
        test.wait(20)
    }
    return false
}

// Presses Tab (or Shift+Tab, with `backwards`) from `start` until the keys come back to a
// place already reached, or leave `within`. Returns the stops in the order reached: for
// each, the item with the keys, whether it showed that it had them and whether it was in
// view. `options`:
//   areaOf(stop): the item whose surroundings show the stop's ring (default: the stop);
//   limit: the most presses (default 120).
function walk(test, within, start, options) {
    const opts = options || {}
    const areaOf = opts.areaOf || (stop => stop)
    const limit = opts.limit || 120
    const sink = Qt.createQmlObject("import QtQuick; Item {}", topOf(within), "TabWalkSink")
    if (start)
        start.forceActiveFocus(Qt.TabFocusReason)
    const stops = []
    const seen = []
    for (let press = 0; press < limit; ++press) {
        if (opts.backwards)
            test.keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        else
            test.keyClick(Qt.Key_Tab)
        const item = activeFocusItem(within)
        if (!item || seen.indexOf(item) >= 0 || !isInside(item, within))
            break
        seen.push(item)
        test.waitForItemPolished(item)
        const area = areaOf(item)
        // A scroll into view may be animated: wait for it to come to rest.
        test.tryVerify(() => inView(item), 1000, describe(item) + " comes into view")
        stops.push({ item: item, ring: showsFocus(test, item, area, sink), inView: inView(item) })
    }
    sink.destroy()
    return stops
}

// Whether an item is one a pointer user can work: a button, an editable field, or a mouse
// area that takes clicks.
function isControl(item) {
    if (item.checkable !== undefined && item.pressed !== undefined && item.autoRepeat !== undefined)
        return true
    if (item.cursorPosition !== undefined && item.readOnly === false)
        return true
    return item.pressAndHoldInterval !== undefined && item.acceptedButtons !== undefined
            && item.acceptedButtons !== Qt.NoButton
}

// The shown, enabled controls under `within` (a mouse area counts as the item it fills).
function controlsUnder(within) {
    const out = []
    const visit = item => {
        if (!item.visible || item.opacity <= 0.01 || item.enabled === false)
            return
        if (isControl(item)) {
            out.push(item)
            return
        }
        for (let i = 0; i < item.children.length; ++i)
            visit(item.children[i])
    }
    visit(within)
    return out
}

// The controls under `within` that no stop reached: a control counts as reached when a stop
// is it, holds it or lies in it, or when it lies in one of `lists` (each one stop, its rows
// reached by arrows: an item, or an array of the rows) that a stop is in. `skip` names
// controls left out on purpose.
function unreached(within, stops, lists, skip) {
    const stopItems = stops.map(stop => stop.item)
    const inList = (item, list) => Array.isArray(list) ? list.some(row => isInside(item, row)) : isInside(item, list)
    const reached = control => {
        if (stopItems.some(stop => isInside(control, stop) || isInside(stop, control)))
            return true
        return (lists || []).some(list => inList(control, list) && stopItems.some(stop => inList(stop, list)))
    }
    return controlsUnder(within).filter(control => !reached(control)
                                        && !(skip || []).some(item => isInside(control, item)))
}

// Walks `within` by Tab from `start` and fails the running test unless every control under
// it is reached, each once, showing its ring and in view. Returns the stops.
function verifyWalk(test, within, start, options) {
    const opts = options || {}
    const stops = walk(test, within, start, opts)
    test.verify(stops.length > 0, "Tab reaches something")
    for (const stop of stops) {
        test.verify(stop.ring, describe(stop.item) + " shows that it has the keys")
        test.verify(stop.inView, describe(stop.item) + " is in view")
    }
    const missed = unreached(within, stops, opts.lists, opts.skip)
    test.verify(missed.length === 0, "Tab reaches " + missed.map(describe).join(", ")
                + " (stops: " + stops.map(stop => describe(stop.item)).join(", ") + ")")
    return stops
}

// The object names of the stops, for a check of their order.
function names(stops) {
    return stops.map(stop => stop.item.objectName)
}
