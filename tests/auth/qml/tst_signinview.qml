import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 1200
    height: 800

    Component {
        id: viewComponent
        SignInView { anchors.fill: parent; sceneActive: true }
    }

    TestCase {
        name: "SignInView"
        when: windowShown

        function make(reduceMotion) {
            const view = createTemporaryObject(viewComponent, root,
                                               { authService: testWorld.resetAuthService(), reduceMotion: reduceMotion })
            tryCompare(view, "contentVisible", true)
            return view
        }

        // The window's first frame shows the backdrop alone: the sign-in panel, the globe and
        // the brand text are made on the turn after it, before the reveal starts.
        function test_firstFrameShowsTheBackdropAlone() {
            const view = createTemporaryObject(viewComponent, root, { authService: testWorld.resetAuthService() })
            verify(findChild(view, "backdrop") !== null)
            for (const name of ["globe", "brandText", "auth.signin-panel"])
                compare(findChild(view, name), null, name)
            tryCompare(view, "contentVisible", true)
            for (const name of ["globe", "brandText", "auth.signin-panel"])
                verify(findChild(view, name) !== null, name)
        }

        function test_revealsWithOneShortAnimation() {
            const view = make(false)
            compare(view.revealDuration, 450)
            verify(view.shouldAnimateGlobe)
            verify(findChild(view, "globe").isAnimating)
        }

        function test_reducedMotionRevealsAtOnceWithAStillGlobe() {
            const view = make(true)
            compare(view.revealDuration, 0)
            verify(!view.shouldAnimateGlobe)
            verify(!findChild(view, "globe").animationEnabled)
            compare(findChild(view, "auth.signin-panel").opacity, 1)
            compare(findChild(view, "brandText").opacity, 1)
        }

        function test_globeFollowsTheScenePhaseWithoutRevealingAgain() {
            const view = make(false)
            view.sceneActive = false
            verify(!view.shouldAnimateGlobe)
            verify(!findChild(view, "globe").animationEnabled)
            view.sceneActive = true
            verify(view.shouldAnimateGlobe)
            verify(view.contentVisible)
        }

        function test_anotherAppearanceRevealsAgain() {
            const view = make(false)
            view.visible = false
            verify(!view.contentVisible)
            compare(view.revealDuration, 0)
            view.visible = true
            tryCompare(view, "contentVisible", true)
            compare(view.revealDuration, 450)
        }

        // The still backdrop is drawn small and scaled for the first frame, which must not
        // wait on filling a full-size image, and at full size from the next frame on, so
        // that the globe's redraws never scale it.
        function test_backdropDrawnSmallOnlyForTheFirstFrame() {
            const view = createTemporaryObject(viewComponent, root, { authService: testWorld.resetAuthService() })
            const backdrop = findChild(view, "backdrop")
            verify(!backdrop.drawnFull)
            verify(backdrop.layer.textureSize.width > 0)
            verify(backdrop.layer.textureSize.width * 4 <= backdrop.width)
            verify(backdrop.layer.textureSize.height * 4 <= backdrop.height)
            verify(backdrop.layer.smooth)
            tryCompare(backdrop, "drawnFull", true)
            compare(backdrop.layer.textureSize.width, 0)
            compare(backdrop.layer.textureSize.height, 0)
            verify(!backdrop.layer.smooth)
        }

        function test_narrowWindowKeepsTheSignInPanelWidth() {
            const view = make(true)
            root.width = 900
            compare(findChild(view, "auth.signin-panel").width, 420)
            compare(findChild(view, "brandPanel").width, 480)
            root.width = 1200
        }
    }
}
