import QtQuick
import Pellora

// Places its children left to right at their implicit sizes and starts a new line when the
// next one would overflow the width, like words in a paragraph. Lines are leading-aligned,
// children sit at the top of their line, and a child wider than the whole width is given
// that width and a line of its own; a hidden child takes no room. Give it a width; without
// one everything stays on one line. The implicit size is that of the arrangement (the widest line, all lines).
Item {
    id: flow

    property real spacing: 6

    implicitWidth: arrangement.width
    implicitHeight: arrangement.height
    property var arrangement: ({ width: 0, height: 0, positions: [], sizes: [] })

    // The arrangement for `available` width. `measure(i, proposedWidth)` returns a child's
    // size: its ideal size for an undefined proposal, else its size at that width.
    function arrange(available, count, measure) {
        let x = 0, y = 0, lineHeight = 0, totalWidth = 0
        const positions = [], sizes = []
        for (let i = 0; i < count; ++i) {
            let size = measure(i, undefined)
            if (isFinite(available) && size.width > available)
                size = measure(i, available)
            if (x > 0 && x + size.width > available) {
                y += lineHeight + spacing
                x = 0
                lineHeight = 0
            }
            positions.push({ x: x, y: y })
            sizes.push(size)
            lineHeight = Math.max(lineHeight, size.height)
            x += size.width + spacing
            totalWidth = Math.max(totalWidth, x - spacing)
        }
        return { width: count > 0 ? totalWidth : 0, height: count > 0 ? y + lineHeight : 0,
                 positions: positions, sizes: sizes }
    }

    function laidOutChildren() {
        // A Repeater is a child too, but only a factory of the others. A hidden child takes no
        // room; while the flow itself is hidden every child reads as hidden, so all are kept.
        const skipsHidden = flow.visible
        const items = []
        for (let i = 0; i < children.length; ++i) {
            if (!("delegate" in children[i]) && (!skipsHidden || children[i].visible))
                items.push(children[i])
        }
        return items
    }

    function relayout() {
        const items = laidOutChildren()
        const measure = (i, proposedWidth) => {
            const item = items[i]
            if (proposedWidth === undefined)
                return { width: item.implicitWidth, height: item.implicitHeight }
            // Measure at the proposed width: wrapping content reports its height for it.
            item.width = proposedWidth
            return { width: proposedWidth, height: item.implicitHeight }
        }
        const result = arrange(width > 0 ? width : Infinity, items.length, measure)
        for (let i = 0; i < items.length; ++i) {
            items[i].x = result.positions[i].x
            items[i].y = result.positions[i].y
            items[i].width = result.sizes[i].width
            items[i].height = result.sizes[i].height
        }
        arrangement = result
    }

    // Changes reach the flow as signals, never as calls of its functions: children report
    // their visibility while the flow is torn down, and a relayout asked for just before may
    // come due then, when the flow's functions can no longer run. A signal's handler is
    // skipped once its object is being torn down.
    signal relayoutWanted()
    signal relayoutDue()
    onRelayoutWanted: Qt.callLater(flow.relayoutDue)
    onRelayoutDue: relayout()

    onWidthChanged: relayoutWanted()
    onSpacingChanged: relayoutWanted()
    onVisibleChanged: relayoutWanted()
    property var watched: []
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (watched.indexOf(child) >= 0)
                continue
            watched.push(child)
            child.implicitWidthChanged.connect(flow.relayoutWanted)
            child.implicitHeightChanged.connect(flow.relayoutWanted)
            child.visibleChanged.connect(flow.relayoutWanted)
        }
        relayoutWanted()
    }
    Component.onCompleted: relayout()
}
