import QtQuick
import Pellora

// The brand panel's slowly turning wire-frame globe with pulsing markers, drawn natively:
// dashed latitude and longitude rings and forty accent markers on a sphere, seen through a
// perspective camera and darkened with distance by an exponential fog. The background
// stays transparent so the panel shows through. `isAnimating` switches the motion on and
// off; when off, the globe keeps its current pose. Decoration only: no input, no
// accessibility.
//
// Without a GPU every frame over the panel is painted by the CPU, so the globe is redrawn
// `framesPerSecond` times a second (not on every display frame) and each redraw advances
// the scene by as many 60 Hz steps as passed: the same motion at a lower rate, which the
// slow turn hides. A redraw projects into reused typed arrays, and the
// canvas covers only the globe's silhouette, not the whole panel: its image is cleared,
// painted and handed to the scene graph on every redraw.
Item {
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

    // Redraws a second while animating, and the 60 Hz steps each one advances.
    readonly property int framesPerSecond: 15
    readonly property int stepsPerFrame: Math.round(60 / framesPerSecond)

    // Local geometry, built once: dash end points of every ring, and the markers.
    property var dashPoints: []
    property var markers: []
    // The same dash end points flattened (x, y, z, ...), and per-redraw scratch space.
    property var dashCoordinates: null
    property var projected: null
    property var dashBuckets: null
    property var markerScratch: null
    property var markerBuckets: null

    // The silhouette's square on the item (a little over the sphere's outline, which the
    // dots and the spikes, growing inwards, never leave), cut to the item.
    readonly property rect globeBounds: {
        const focal = (height / 2) / Math.tan(fieldOfView / 2)
        const radius = 1.02 * focal * Math.tan(Math.asin(globeRadius / Math.hypot(cameraY, cameraZ))) + 3
        const centerX = width / 2, centerY = height / 2 + focal * cameraY / cameraZ
        const left = Math.max(0, Math.floor(centerX - radius)), top = Math.max(0, Math.floor(centerY - radius))
        return Qt.rect(left, top, Math.max(0, Math.min(width, Math.ceil(centerX + radius)) - left),
                       Math.max(0, Math.min(height, Math.ceil(centerY + radius)) - top))
    }

    enabled: false
    Accessible.ignored: true

    function requestPaint() { surface.requestPaint() }

    function setAnimationEnabled(enabled) {
        animationEnabled = enabled
        if (!enabled)
            requestPaint()
    }

    // One 60 Hz step of motion; `steps` of them at once for a redraw at a lower rate.
    function advance(steps) {
        const count = steps === undefined ? 1 : steps
        for (let i = 0; i < count; ++i) {
            time += 0.01
            rotationY += 0.0015
        }
        rotationX = 0.1 * Math.sin(0.2 * time)
        for (const marker of markers)
            marker.scale = Math.max(0.01, marker.maxHeight * (Math.sin(3 * time + marker.phase) + 1) / 2)
        requestPaint()
    }

    onIsAnimatingChanged: {
        if (hasLoaded)
            setAnimationEnabled(isAnimating)
    }
    onGlobeBoundsChanged: requestPaint()

    Component.onCompleted: {
        dashPoints = buildRings()
        dashCoordinates = flattened(dashPoints)
        projected = new Float64Array(dashPoints.length * 2)
        dashBuckets = new Uint8Array(dashPoints.length / 2)
        markers = buildMarkers()
        markerScratch = new Float64Array(markers.length * 20)
        markerBuckets = new Uint8Array(markers.length)
        hasLoaded = true
        setAnimationEnabled(isAnimating)
        requestPaint()
    }
    Component.onDestruction: animationEnabled = false

    Canvas {
        id: surface
        objectName: "globeSurface"
        x: globe.globeBounds.x
        y: globe.globeBounds.y
        width: globe.globeBounds.width
        height: globe.globeBounds.height
        renderStrategy: Canvas.Immediate
        onPaint: globe.paintScene(getContext("2d"))
    }

    Timer {
        objectName: "globeTicker"
        interval: Math.round(1000 / globe.framesPerSecond)
        repeat: true
        running: globe.animationEnabled && globe.visible
        onTriggered: globe.advance(globe.stepsPerFrame)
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

    function flattened(points) {
        const out = new Float64Array(points.length * 3)
        for (let i = 0; i < points.length; ++i) {
            out[3 * i] = points[i][0]
            out[3 * i + 1] = points[i][1]
            out[3 * i + 2] = points[i][2]
        }
        return out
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

    function fogged(base, depth, opacity) {
        const d = fogDensity * depth
        const f = 1 - Math.exp(-d * d)
        return Qt.rgba(base.r + (fogColor.r - base.r) * f, base.g + (fogColor.g - base.g) * f,
                       base.b + (fogColor.b - base.b) * f, opacity)
    }

    // Rings, batched by distance so that each batch has one fogged colour. Each dash's
    // projected end points and batch are written into the scratch arrays first.
    function drawRings(ctx, pose) {
        const buckets = 8
        const coordinates = dashCoordinates, out = projected, bucketOf = dashBuckets
        const nearest = cameraZ - globeRadius, span = 2 * globeRadius
        const dashCount = bucketOf.length
        for (let dash = 0; dash < dashCount; ++dash) {
            const i = 6 * dash
            const depth = projectInto(out, 4 * dash, coordinates[i], coordinates[i + 1], coordinates[i + 2], pose)
                          + projectInto(out, 4 * dash + 2, coordinates[i + 3], coordinates[i + 4], coordinates[i + 5], pose)
            bucketOf[dash] = Math.max(0, Math.min(buckets - 1, Math.floor((depth / 2 - nearest) / span * buckets)))
        }
        for (let b = 0; b < buckets; ++b) {
            ctx.strokeStyle = fogged(gridColor, nearest + (b + 0.5) * span / buckets, 0.34)
            ctx.beginPath()
            for (let dash = 0; dash < dashCount; ++dash) {
                if (bucketOf[dash] !== b)
                    continue
                ctx.moveTo(out[4 * dash], out[4 * dash + 1])
                ctx.lineTo(out[4 * dash + 2], out[4 * dash + 3])
            }
            ctx.stroke()
        }
    }

    // The scene on the canvas, whose origin is the bounds' corner on the item.
    function paintScene(ctx) {
        ctx.reset()
        ctx.clearRect(0, 0, surface.width, surface.height)
        if (width <= 0 || height <= 0 || !hasLoaded)
            return
        // Plain values, read in the inner loops far faster than the item's properties.
        const pose = { cx: Math.cos(rotationX), sx: Math.sin(rotationX), cy: Math.cos(rotationY), sy: Math.sin(rotationY),
                       focal: (height / 2) / Math.tan(fieldOfView / 2),
                       centerX: width / 2 - globeBounds.x, centerY: height / 2 - globeBounds.y,
                       cameraY: cameraY, cameraZ: cameraZ }
        ctx.lineWidth = 1

        drawRings(ctx, pose)
        drawMarkers(ctx, pose)
    }

    // Globe space to the canvas, written into `out` at `index` (x, y) with no allocation;
    // returns the depth: the globe's pose (about y, then x), then the camera's perspective.
    // `pose` holds the cosines and sines of the two angles and the camera.
    function projectInto(out, index, x, y, z, pose) {
        const x1 = pose.cy * x + pose.sy * z
        const z1 = -pose.sy * x + pose.cy * z
        const depth = pose.cameraZ - (pose.sx * y + pose.cx * z1)
        out[index] = pose.centerX + pose.focal * x1 / depth
        out[index + 1] = pose.centerY - pose.focal * (pose.cx * y - pose.sx * z1 - pose.cameraY) / depth
        return depth
    }

    // Markers, batched by distance like the rings: one stroke for the spikes and one fill
    // for the dots of each batch. Per marker the scratch holds base, tip and the dot's
    // eight corners (20 numbers).
    function drawMarkers(ctx, pose) {
        const buckets = 8
        const nearest = cameraZ - globeRadius, span = 2 * globeRadius
        const out = markerScratch, bucketOf = markerBuckets
        for (let m = 0; m < markers.length; ++m) {
            const marker = markers[m], p = marker.position, d = marker.direction, k = marker.scale
            const depth = projectInto(out, 20 * m, p[0], p[1], p[2], pose)
            projectInto(out, 20 * m + 2, p[0] + d[0] * k, p[1] + d[1] * k, p[2] + d[2] * k, pose)
            for (let s = 0; s < 8; ++s) {
                const q = marker.dot[s]
                projectInto(out, 20 * m + 4 + 2 * s, q[0], q[1], q[2], pose)
            }
            bucketOf[m] = Math.max(0, Math.min(buckets - 1, Math.floor((depth - nearest) / span * buckets)))
        }
        for (let b = 0; b < buckets; ++b) {
            const depth = nearest + (b + 0.5) * span / buckets
            ctx.strokeStyle = fogged(accentColor, depth, 0.8)
            ctx.beginPath()
            for (let m = 0; m < markers.length; ++m) {
                if (bucketOf[m] !== b)
                    continue
                ctx.moveTo(out[20 * m], out[20 * m + 1])
                ctx.lineTo(out[20 * m + 2], out[20 * m + 3])
            }
            ctx.stroke()
            ctx.fillStyle = fogged(accentColor, depth, 1)
            ctx.beginPath()
            for (let m = 0; m < markers.length; ++m) {
                if (bucketOf[m] !== b)
                    continue
                ctx.moveTo(out[20 * m + 4], out[20 * m + 5])
                for (let s = 1; s < 8; ++s)
                    ctx.lineTo(out[20 * m + 4 + 2 * s], out[20 * m + 5 + 2 * s])
                ctx.closePath()
            }
            ctx.fill()
        }
    }
}
