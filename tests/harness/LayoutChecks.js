.pragma library

// Checks of where a screen placed its rows, for the tests that change a screen's rows while
// it is hidden and show it again (a hidden Qt Quick layout keeps removed items and reads them
// on its next resize), and of what runs past a pane's edge.

// The shown items under `within` whose names begin with `prefix`, in reading order (an item
// so named is not searched further).
function namedRows(within, prefix) {
    const out = []
    const walk = item => {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName.startsWith(prefix))
                out.push(child)
            else
                walk(child)
        }
    }
    walk(within)
    const at = item => item.mapToItem(within, 0, 0)
    return out.filter(item => item.visible)
              .sort((a, b) => at(a).y - at(b).y || at(a).x - at(b).x)
}

// The names of namedRows(within, prefix) without the prefix.
function rowKeys(within, prefix) {
    return namedRows(within, prefix).map(item => item.objectName.slice(prefix.length))
}

// Whether each item has a size, lies across `within` and overlaps none of the others.
function laidOutApart(items, within) {
    const boxes = items.map(item => {
        const at = item.mapToItem(within, 0, 0)
        return { x: at.x, y: at.y, right: at.x + item.width, bottom: at.y + item.height }
    })
    for (let i = 0; i < boxes.length; ++i) {
        const a = boxes[i]
        if (items[i].width < 1 || items[i].height < 1 || a.x < -0.5 || a.right > within.width + 0.5)
            return false
        for (let j = i + 1; j < boxes.length; ++j) {
            const b = boxes[j]
            if (a.x < b.right - 0.5 && b.x < a.right - 0.5 && a.y < b.bottom - 0.5 && b.y < a.bottom - 0.5)
                return false
        }
    }
    return true
}

// Where each item lies in `within`, for a failure's message.
function describe(items, within) {
    return items.map(item => item.objectName + " at " + item.mapToItem(within, 0, 0) + " "
                             + item.width + "x" + item.height).join("; ")
}

// The shown items under `start` (and `start` itself) that run past the right edge of
// `within`, each named with where it ends, for a check that nothing of a pane leaves it.
function pastRightEdge(start, within) {
    return pastEdges(start, within, ["right"])
}

// The shown items under `start` (and `start` itself) that run past the given edges of
// `within` ("left", "right", "top", "bottom"), each named with the edge and where it lies.
// A text counts where it draws (a word too long for its box, or more lines than it has
// height, spill out of it); what a flickable scrolls along an axis is out of view, not
// past its edge, on that axis.
function pastEdges(start, within, edges) {
    const out = []
    const walk = (item, sides) => {
        if (!item.visible)
            return
        const box = drawnBox(item, within)
        const past = {
            left: box.x < -0.5, right: box.x + box.width > within.width + 0.5,
            top: box.y < -0.5, bottom: box.y + box.height > within.height + 0.5
        }
        const ends = {
            left: box.x, right: box.x + box.width, top: box.y, bottom: box.y + box.height
        }
        if (item.width > 0 || item.height > 0) {
            for (const side of sides) {
                if (past[side])
                    out.push((item.objectName || String(item)) + " " + side + " edge at " + Math.round(ends[side]))
            }
        }
        const inner = scrolls(item) ? sides.filter(side => !scrolls(item)[side]) : sides
        for (let i = 0; i < item.children.length; ++i)
            walk(item.children[i], inner)
    }
    walk(start, edges)
    return out
}

// Where `item` draws in `within`: its box, or for a text the box of what it lays out.
function drawnBox(item, within) {
    const box = item.mapToItem(within, 0, 0, item.width, item.height)
    if (item.truncated === undefined || item.clip)
        return box
    const width = Math.max(item.width, item.contentWidth)
    const height = Math.max(item.height, item.contentHeight)
    const align = item.horizontalAlignment
    const x = box.x - (align === 4 /* Text.AlignHCenter */ ? (width - item.width) / 2
                       : align === 2 /* Text.AlignRight */ ? width - item.width : 0)
    const valign = item.verticalAlignment
    const y = box.y - (valign === 128 /* Text.AlignVCenter */ ? (height - item.height) / 2
                       : valign === 64 /* Text.AlignBottom */ ? height - item.height : 0)
    return { x: x, y: y, width: width, height: height }
}

// For a flickable, the axes it scrolls along ({left, right} and {top, bottom}); else null.
function scrolls(item) {
    if (item.contentItem === undefined || item.flickableDirection === undefined)
        return null
    const across = item.contentWidth > item.width + 0.5
    const down = item.contentHeight > item.height + 0.5
    return { left: across, right: across, top: down, bottom: down }
}

// The shown texts under `start` that would draw a server's markup as formatting: a text
// item whose format is not plain while its text holds a "<" or an entity ("&lt;").
function markupShown(start) {
    const out = []
    const entity = /&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);/
    const walk = item => {
        if (!item.visible)
            return
        const text = typeof item.text === "string" ? item.text : ""
        if (item.textFormat !== undefined && item.textFormat !== 0 /* Text.PlainText */
                && (text.indexOf("<") >= 0 || entity.test(text)))
            out.push((item.objectName || String(item)) + ": " + text.slice(0, 60))
        for (let i = 0; i < item.children.length; ++i)
            walk(item.children[i])
    }
    walk(start)
    return out
}

// The shown controls under `within` (buttons, switches, fields, anything Tab reaches) that
// `cover` lies over where they are seen, each named with where it lies: none, for a layer
// that must leave every control in reach. What a clipping item or a flickable keeps out of
// view is not seen; `cover` and what it holds are not counted.
function controlsUnder(cover, within) {
    const over = cover.mapToItem(within, 0, 0, cover.width, cover.height)
    const out = []
    const meet = (a, b) => {
        const x = Math.max(a.x, b.x), y = Math.max(a.y, b.y)
        const right = Math.min(a.x + a.width, b.x + b.width), bottom = Math.min(a.y + a.height, b.y + b.height)
        return { x: x, y: y, width: right - x, height: bottom - y }
    }
    const isControl = item => item.activeFocusOnTab === true || item.cursorPosition !== undefined
                              || (item.checkable !== undefined && item.pressed !== undefined)
    const walk = (item, seen) => {
        if (item === cover || !item.visible || item.opacity <= 0)
            return
        const box = item.mapToItem(within, 0, 0, item.width, item.height)
        if (isControl(item) && item.enabled && item.width > 0 && item.height > 0) {
            const shown = meet(box, seen)
            const hidden = meet(shown, over)
            if (shown.width > 0.5 && shown.height > 0.5 && hidden.width > 0.5 && hidden.height > 0.5)
                out.push((item.objectName || String(item)) + " at " + Math.round(box.x) + "," + Math.round(box.y)
                         + " " + Math.round(box.width) + "x" + Math.round(box.height))
        }
        const inner = item.clip || scrolls(item) ? meet(box, seen) : seen
        for (let i = 0; i < item.children.length; ++i)
            walk(item.children[i], inner)
    }
    walk(within, { x: 0, y: 0, width: within.width, height: within.height })
    return out
}
