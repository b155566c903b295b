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
    const out = []
    const walk = item => {
        if (!item.visible)
            return
        const box = item.mapToItem(within, 0, 0, item.width, item.height)
        if (item.width > 0 && box.x + box.width > within.width + 0.5)
            out.push((item.objectName || String(item)) + " ends at " + Math.round(box.x + box.width))
        for (let i = 0; i < item.children.length; ++i)
            walk(item.children[i])
    }
    walk(start)
    return out
}
