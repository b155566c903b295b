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
            verify(!still.animationEnabled)
            compare(still.time, 0)
            const moving = createTemporaryObject(globeComponent, root, { isAnimating: true })
            verify(moving.animationEnabled)
        }

        function test_eachFrameAdvancesTheScene() {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: false })
            globe.advance()
            globe.advance()
            fuzzyCompare(globe.time, 0.02, 1e-12)
            fuzzyCompare(globe.rotationY, 0.003, 1e-12)
            fuzzyCompare(globe.rotationX, 0.1 * Math.sin(0.2 * 0.02), 1e-12)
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

        // The painted surface covers the globe's silhouette only, inside the item.
        function test_theSurfaceCoversTheGlobeOnly_data() {
            return [ { tag: "window", width: 780, height: 800 }, { tag: "narrow", width: 420, height: 800 },
                     { tag: "wide", width: 780, height: 500 } ]
        }
        function test_theSurfaceCoversTheGlobeOnly(data) {
            const globe = createTemporaryObject(globeComponent, root, { isAnimating: false })
            globe.anchors.fill = undefined
            globe.width = data.width
            globe.height = data.height
            const surface = findChild(globe, "globeSurface")
            verify(surface.width > 100 && surface.height > 100)
            verify(surface.width * surface.height < data.width * data.height)
            verify(surface.x >= 0 && surface.y >= 0)
            verify(surface.x + surface.width <= data.width && surface.y + surface.height <= data.height)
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
