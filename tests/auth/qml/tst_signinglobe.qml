import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 780
    height: 800

    Component {
        id: globeComponent
        SignInGlobe { anchors.fill: parent }
    }

    TestCase {
        name: "SignInGlobe"
        when: windowShown

        function test_startsWithTheRequestedAnimation() {
            const still = createTemporaryObject(globeComponent, root, { isAnimating: false })
            verify(still.hasLoaded)
            verify(!still.animationEnabled)
            compare(still.time, 0)
            for (const marker of still.markers)
                compare(marker.scale, 0.01) // flat spikes in the still frame
            const moving = createTemporaryObject(globeComponent, root, { isAnimating: true })
            verify(moving.animationEnabled)
        }

        function test_geometry() {
            const globe = createTemporaryObject(globeComponent, root)
            compare(globe.markers.length, 40)
            verify(globe.dashPoints.length > 1000)
            compare(globe.dashPoints.length % 2, 0)
            for (const marker of globe.markers) {
                const p = marker.position, d = marker.direction
                fuzzyCompare(Math.hypot(p[0], p[1], p[2]), 1.8, 1e-9)
                verify(p[0] * d[0] + p[1] * d[1] + p[2] * d[2] < 0) // spikes grow towards the centre
                verify(marker.maxHeight >= 0.2 && marker.maxHeight < 1.0)
                compare(marker.dot.length, 8)
            }
            // Every dash point lies on the sphere's rings, none outside the globe.
            for (let i = 0; i < globe.dashPoints.length; i += 97) {
                const q = globe.dashPoints[i]
                verify(Math.hypot(q[0], q[1], q[2]) <= 1.8 + 1e-9)
            }
        }

        function test_eachFrameAdvancesTheScene() {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: false })
            globe.advance()
            globe.advance()
            fuzzyCompare(globe.time, 0.02, 1e-12)
            fuzzyCompare(globe.rotationY, 0.003, 1e-12)
            fuzzyCompare(globe.rotationX, 0.1 * Math.sin(0.2 * 0.02), 1e-12)
            for (const marker of globe.markers) {
                const expected = Math.max(0.01, marker.maxHeight * (Math.sin(3 * 0.02 + marker.phase) + 1) / 2)
                fuzzyCompare(marker.scale, expected, 1e-12)
            }
        }

        // A redraw at the lower rate lands where as many single steps would have.
        function test_aRedrawAdvancesTheStepsThatPassed_data() {
            return [ { tag: "one", steps: 1 }, { tag: "the redraw's", steps: 4 }, { tag: "ten", steps: 10 } ]
        }
        function test_aRedrawAdvancesTheStepsThatPassed(data) {
            const stepped = createTemporaryObject(globeComponent, root, { isAnimating: false })
            const jumped = createTemporaryObject(globeComponent, root, { isAnimating: false })
            jumped.markers = stepped.markers.map(m => Object.assign({}, m))
            for (let i = 0; i < data.steps; ++i)
                stepped.advance()
            jumped.advance(data.steps)
            fuzzyCompare(jumped.time, stepped.time, 1e-12)
            fuzzyCompare(jumped.rotationY, stepped.rotationY, 1e-12)
            fuzzyCompare(jumped.rotationX, stepped.rotationX, 1e-12)
            for (let m = 0; m < stepped.markers.length; ++m)
                fuzzyCompare(jumped.markers[m].scale, stepped.markers[m].scale, 1e-12)
        }

        // The globe is redrawn a few times a second, each redraw covering the 60 Hz steps
        // since the last, and only while it is animating and shown.
        function test_redrawsAtItsOwnRate_data() {
            return [
                { tag: "animating", animating: true, visible: true, running: true },
                { tag: "still", animating: false, visible: true, running: false },
                { tag: "hidden", animating: true, visible: false, running: false }
            ]
        }
        function test_redrawsAtItsOwnRate(data) {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: data.animating, visible: data.visible })
            const ticker = findChild(globe, "globeTicker")
            verify(ticker)
            compare(ticker.running, data.running)
            verify(globe.framesPerSecond <= 20)
            compare(globe.framesPerSecond * globe.stepsPerFrame, 60)
            compare(ticker.interval, Math.round(1000 / globe.framesPerSecond))
        }

        // The canvas covers the globe's silhouette only; every dash and marker it draws on
        // the item, at any pose and spike length, lands inside it.
        function test_theCanvasCoversTheGlobe_data() {
            return [
                { tag: "window", width: 780, height: 800, steps: 0 },
                { tag: "window, turned", width: 780, height: 800, steps: 2000 },
                { tag: "narrow", width: 420, height: 800, steps: 700 },
                { tag: "wide", width: 780, height: 500, steps: 1300 }
            ]
        }
        function test_theCanvasCoversTheGlobe(data) {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: false })
            globe.anchors.fill = undefined
            globe.width = data.width
            globe.height = data.height
            globe.markers.forEach(m => m.maxHeight = 1) // the longest spikes
            globe.advance(data.steps)
            const surface = findChild(globe, "globeSurface")
            verify(surface.width * surface.height < data.width * data.height)
            tryVerify(() => globe.projected.some(v => v !== 0), 5000, "painted")
            let drawn = 0
            for (const list of [globe.projected, globe.markerScratch]) {
                for (let i = 0; i < list.length; i += 2) {
                    const x = list[i] + surface.x, y = list[i + 1] + surface.y
                    if (x < 0 || x > data.width || y < 0 || y > data.height)
                        continue // off the item, which draws nothing there
                    ++drawn
                    verify(x >= surface.x && x <= surface.x + surface.width, "x " + x)
                    verify(y >= surface.y && y <= surface.y + surface.height, "y " + y)
                }
            }
            verify(drawn > 1000)
        }

        function test_pausingKeepsThePose() {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: true })
            globe.advance()
            globe.isAnimating = false
            verify(!globe.animationEnabled)
            const time = globe.time
            const pose = globe.rotationY
            wait(50)
            compare(globe.time, time)
            compare(globe.rotationY, pose)
            globe.isAnimating = true
            verify(globe.animationEnabled)
        }

        function test_decorationOnly() {
            const globe = createTemporaryObject(globeComponent, root)
            verify(!globe.enabled)
            verify(globe.Accessible.ignored)
        }
    }
}
