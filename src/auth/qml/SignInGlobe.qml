import QtQuick
import Pellora

// The brand panel's slowly turning wire-frame globe with pulsing markers, drawn natively:
// dashed latitude and longitude rings and forty accent markers on a sphere, seen through a
// perspective camera and darkened with distance by an exponential fog. The background
// stays transparent so the panel shows through. `isAnimating` switches the motion on and
// off; when off, the globe keeps its current pose. Decoration only: no input, no
// accessibility.
Canvas {
    id: globe

    // The animation the panel asks for.
    property bool isAnimating: false
    property color accentColor: Theme.colorFromHex(Theme.signInGlobeAccentHex)

    // The scene's own state.
    property bool animationEnabled: false
    property real time: 0
    property real rotationX: 0
    property real rotationY: 0
    property bool hasLoaded: false

    readonly property real globeRadius: 1.8
    readonly property real cameraY: 0.4
    readonly property real cameraZ: 5.4
    readonly property real fieldOfView: 45 * Math.PI / 180
    readonly property real fogDensity: 0.08
    readonly property color fogColor: "#09090B"
    readonly property color gridColor: "#FFFFFF"

    // Local geometry, built once: dash end points of every ring, and the markers.
    property var dashPoints: []
    property var markers: []

    enabled: false
    Accessible.ignored: true
    renderStrategy: Canvas.Immediate

    function setAnimationEnabled(enabled) {
        animationEnabled = enabled
        if (!enabled)
            requestPaint()
    }

    // One frame of motion; every displayed frame advances the scene by the same step.
    function advance() {
        time += 0.01
        rotationY += 0.0015
        rotationX = 0.1 * Math.sin(0.2 * time)
        for (const marker of markers)
            marker.scale = Math.max(0.01, marker.maxHeight * (Math.sin(3 * time + marker.phase) + 1) / 2)
        requestPaint()
    }

    onIsAnimatingChanged: {
        if (hasLoaded)
            setAnimationEnabled(isAnimating)
    }
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    Component.onCompleted: {
        dashPoints = buildRings()
        markers = buildMarkers()
        hasLoaded = true
        setAnimationEnabled(isAnimating)
        requestPaint()
    }
    Component.onDestruction: animationEnabled = false

    FrameAnimation {
        running: globe.animationEnabled && globe.visible
        onTriggered: globe.advance()
    }

    // --- geometry -------------------------------------------------------------------------

    // Euler angles applied x, then y, then z (the matrix Rx·Ry·Rz).
    function rotate(p, ax, ay, az) {
        let x = p[0], y = p[1], z = p[2]
        let c = Math.cos(az), s = Math.sin(az)
        let x1 = c * x - s * y, y1 = s * x + c * y, z1 = z
        c = Math.cos(ay); s = Math.sin(ay)
        let x2 = c * x1 + s * z1, y2 = y1, z2 = -s * x1 + c * z1
        c = Math.cos(ax); s = Math.sin(ax)
        return [x2, c * y2 - s * z2, s * y2 + c * z2]
    }

    // A ring of 64 segments in the horizontal plane, dashed every 0.05 along its length
    // (dash, gap, dash, ...), as a flat list of dash end points in globe space.
    function dashedRing(radius, height, angles, out) {
        const dash = 0.05
        let distance = 0
        for (let i = 0; i < 64; ++i) {
            const a0 = 2 * Math.PI * i / 64, a1 = 2 * Math.PI * (i + 1) / 64
            const p0 = [radius * Math.cos(a0), height, radius * Math.sin(a0)]
            const p1 = [radius * Math.cos(a1), height, radius * Math.sin(a1)]
            const length = Math.hypot(p1[0] - p0[0], p1[2] - p0[2])
            let t = 0
            while (t < length) {
                const phase = (distance + t) % (2 * dash)
                const step = Math.min((phase < dash ? dash : 2 * dash) - phase, length - t)
                if (phase < dash) {
                    const f0 = t / length, f1 = (t + step) / length
                    const a = [p0[0] + (p1[0] - p0[0]) * f0, height, p0[2] + (p1[2] - p0[2]) * f0]
                    const b = [p0[0] + (p1[0] - p0[0]) * f1, height, p0[2] + (p1[2] - p0[2]) * f1]
                    out.push(angles ? rotate(a, angles[0], angles[1], angles[2]) : a,
                             angles ? rotate(b, angles[0], angles[1], angles[2]) : b)
                }
                t += Math.max(step, 1e-6)
            }
            distance += length
        }
    }

    function buildRings() {
        const out = []
        for (let k = 1; k <= 7; ++k)
            dashedRing(globeRadius * Math.sin(k * Math.PI / 8), globeRadius * Math.cos(k * Math.PI / 8), null, out)
        dashedRing(globeRadius, 0, null, out)
        for (let k = 0; k < 8; ++k)
            dashedRing(globeRadius, 0, [Math.PI / 2, k * Math.PI / 8, Math.PI / 2], out)
        return out
    }

    // Forty markers along a spiral; each faces the centre, so its spike grows inwards.
    function buildMarkers() {
        const list = []
        for (let i = 0; i < 40; ++i) {
            const phi = Math.acos(-1 + 2 * i / 40)
            const theta = Math.sqrt(40 * Math.PI) * phi
            const p = [globeRadius * Math.cos(theta) * Math.sin(phi),
                       globeRadius * Math.sin(theta) * Math.sin(phi),
                       globeRadius * Math.cos(phi)]
            const length = Math.hypot(p[0], p[1], p[2])
            const zAxis = [-p[0] / length, -p[1] / length, -p[2] / length]
            let xAxis = [zAxis[2], 0, -zAxis[0]] // up × z, up = (0, 1, 0)
            const xLength = Math.hypot(xAxis[0], xAxis[2])
            xAxis = xLength < 1e-6 ? [1, 0, 0] : [xAxis[0] / xLength, 0, xAxis[2] / xLength]
            // The dot: an octagon of radius 0.02 in the marker's x-z plane.
            const dot = []
            for (let s = 0; s < 8; ++s) {
                const a = 2 * Math.PI * s / 8
                dot.push([p[0] + 0.02 * (Math.cos(a) * xAxis[0] + Math.sin(a) * zAxis[0]),
                          p[1] + 0.02 * (Math.cos(a) * xAxis[1] + Math.sin(a) * zAxis[1]),
                          p[2] + 0.02 * (Math.cos(a) * xAxis[2] + Math.sin(a) * zAxis[2])])
            }
            const r = Math.random()
            list.push({ position: p, direction: zAxis, dot: dot, maxHeight: 0.2 + 0.8 * r,
                        phase: 2 * Math.PI * r, scale: 0.01 })
        }
        return list
    }

    // --- drawing --------------------------------------------------------------------------

    // Globe space to the canvas: the globe's pose (about y, then x), then the camera's
    // perspective. `pose` holds the cosines and sines of the two angles.
    function project(p, pose, focal) {
        const x1 = pose.cy * p[0] + pose.sy * p[2]
        const z1 = -pose.sy * p[0] + pose.cy * p[2]
        const y = pose.cx * p[1] - pose.sx * z1
        const z = pose.sx * p[1] + pose.cx * z1
        const depth = cameraZ - z
        return { x: width / 2 + focal * x1 / depth, y: height / 2 - focal * (y - cameraY) / depth, depth: depth }
    }

    function fogged(base, depth, opacity) {
        const d = fogDensity * depth
        const f = 1 - Math.exp(-d * d)
        return Qt.rgba(base.r + (fogColor.r - base.r) * f, base.g + (fogColor.g - base.g) * f,
                       base.b + (fogColor.b - base.b) * f, opacity)
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.clearRect(0, 0, width, height)
        if (width <= 0 || height <= 0 || !hasLoaded)
            return
        const focal = (height / 2) / Math.tan(fieldOfView / 2)
        const pose = { cx: Math.cos(rotationX), sx: Math.sin(rotationX), cy: Math.cos(rotationY), sy: Math.sin(rotationY) }
        ctx.lineWidth = 1

        // Rings, batched by distance so that each batch has one fogged colour.
        const buckets = 8
        const paths = []
        for (let b = 0; b < buckets; ++b)
            paths.push([])
        for (let i = 0; i + 1 < dashPoints.length; i += 2) {
            const a = project(dashPoints[i], pose, focal)
            const c = project(dashPoints[i + 1], pose, focal)
            const depth = (a.depth + c.depth) / 2
            const bucket = Math.max(0, Math.min(buckets - 1, Math.floor((depth - (cameraZ - globeRadius)) / (2 * globeRadius) * buckets)))
            paths[bucket].push(a, c)
        }
        for (let b = 0; b < buckets; ++b) {
            const depth = cameraZ - globeRadius + (b + 0.5) * 2 * globeRadius / buckets
            ctx.strokeStyle = fogged(gridColor, depth, 0.34)
            ctx.beginPath()
            const list = paths[b]
            for (let i = 0; i + 1 < list.length; i += 2) {
                ctx.moveTo(list[i].x, list[i].y)
                ctx.lineTo(list[i + 1].x, list[i + 1].y)
            }
            ctx.stroke()
        }

        for (const marker of markers) {
            const base = project(marker.position, pose, focal)
            const p = marker.position, d = marker.direction
            const tip = project([p[0] + d[0] * marker.scale, p[1] + d[1] * marker.scale, p[2] + d[2] * marker.scale], pose, focal)
            ctx.strokeStyle = fogged(accentColor, base.depth, 0.8)
            ctx.beginPath()
            ctx.moveTo(base.x, base.y)
            ctx.lineTo(tip.x, tip.y)
            ctx.stroke()

            ctx.fillStyle = fogged(accentColor, base.depth, 1)
            ctx.beginPath()
            for (let s = 0; s < marker.dot.length; ++s) {
                const q = project(marker.dot[s], pose, focal)
                if (s === 0)
                    ctx.moveTo(q.x, q.y)
                else
                    ctx.lineTo(q.x, q.y)
            }
            ctx.closePath()
            ctx.fill()
        }
    }
}
