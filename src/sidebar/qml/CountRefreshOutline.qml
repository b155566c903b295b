import QtQuick
import Pellora
import Pellora.Core

// The light that circles a count badge's capsule outline while its folder reloads: a faint
// ring and a ten-slice tail whose head runs once round every 1.6 s from the outline's start
// point. Still (head at 0.62) while `isAnimating` is false.
Item {
    id: outline

    property bool isAnimating: true
    property real head: isAnimating ? runningHead : 0.62
    property real runningHead: 0

    enabled: false // takes no part in hit testing

    NumberAnimation on runningHead {
        id: circling
        objectName: "circling"
        from: 0
        to: 1
        duration: 1600
        loops: Animation.Infinite
        running: outline.isAnimating
    }

    onHeadChanged: canvas.requestPaint()
    onWidthChanged: canvas.requestPaint()
    onHeightChanged: canvas.requestPaint()

    // A point at fraction `t` (0..1) of the capsule outline inset by 0.75, clockwise from
    // the left end of the top edge.
    function capsulePoint(t, w, h) {
        const inset = 0.75
        const x0 = inset, y0 = inset
        const cw = w - 2 * inset, ch = h - 2 * inset
        const r = Math.min(cw, ch) / 2
        const straight = Math.max(0, cw - 2 * r)
        const arc = Math.PI * r
        const total = 2 * straight + 2 * arc
        let d = (t - Math.floor(t)) * total
        if (d <= straight)
            return { x: x0 + r + d, y: y0 }
        d -= straight
        if (d <= arc) {
            const a = -Math.PI / 2 + d / r
            return { x: x0 + r + straight + r * Math.cos(a), y: y0 + r + r * Math.sin(a) }
        }
        d -= arc
        if (d <= straight)
            return { x: x0 + r + straight - d, y: y0 + ch }
        d -= straight
        const b = Math.PI / 2 + d / r
        return { x: x0 + r + r * Math.cos(b), y: y0 + r + r * Math.sin(b) }
    }

    // The arc from `start` to `end` (fractions that may lie outside 0..1): brought into
    // range by the floor of `start`, drawn as two pieces when it passes the start point.
    function arcPieces(start, end) {
        const offset = Math.floor(start)
        const from = start - offset
        const to = end - offset
        if (to > 1)
            return [[from, 1], [0, to - 1]]
        return [[from, to]]
    }

    function strokeArc(ctx, from, to) {
        const steps = Math.max(2, Math.ceil((to - from) * 80))
        ctx.beginPath()
        for (let i = 0; i <= steps; ++i) {
            const p = capsulePoint(from + (to - from) * i / steps, width, height)
            if (i === 0)
                ctx.moveTo(p.x, p.y)
            else
                ctx.lineTo(p.x, p.y)
        }
        ctx.stroke()
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (width <= 0 || height <= 0)
                return
            const c = Theme.success
            ctx.lineWidth = 1
            ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, 0.18)
            outline.strokeArc(ctx, 0, 1)
            ctx.lineWidth = 1.5
            ctx.lineJoin = "miter"
            ctx.miterLimit = 10
            for (let i = 0; i < 10; ++i) {
                const end = outline.head - 0.03 * (9 - i)
                const start = end - 0.03
                ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, 0.9 * Math.pow((i + 1) / 10, 1.4))
                ctx.lineCap = i === 9 ? "round" : "butt"
                const pieces = outline.arcPieces(start, end)
                for (let k = 0; k < pieces.length; ++k)
                    outline.strokeArc(ctx, pieces[k][0], pieces[k][1])
            }
        }
    }
}
