import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 1200
    height: 800

    Component {
        id: viewComponent
        ResolvingAccountView { anchors.fill: parent }
    }

    TestCase {
        name: "ResolvingAccountView"
        when: windowShown

        property var pendingResolve: null
        property int retries: 0
        property int signOuts: 0

        function init() {
            retries = 0
            signOuts = 0
            pendingResolve = null
        }
        function slowRetry() {
            retries += 1
            return new Promise(resolve => pendingResolve = resolve)
        }
        function signOut() { signOuts += 1 }

        function test_showsTheStateTheRootViewChooses() {
            const view = createTemporaryObject(viewComponent, root)
            verify(findChild(view, "loadingState").visible)
            verify(!findChild(view, "failureState").visible)
            view.showsFailure = true
            waitForRendering(view)
            verify(!findChild(view, "loadingState").visible)
            verify(findChild(view, "failureState").visible)
            compare(findChild(view, "failureTitle").text, "We couldn't load your account")
            const explanation = findChild(view, "failureExplanation")
            verify(explanation.width <= 380, "width " + explanation.width)
            verify(explanation.lineCount > 1)
            verify(!explanation.truncated)
        }

        // The failure state's controls are made only once it is first shown, and then kept.
        function test_failureStateMadeWhenFirstShown() {
            const view = createTemporaryObject(viewComponent, root)
            compare(findChild(view, "resolving-account.retry"), null)
            view.showsFailure = true
            const retry = findChild(view, "resolving-account.retry")
            verify(retry)
            view.showsFailure = false
            verify(!findChild(view, "failureState").visible)
            compare(findChild(view, "resolving-account.retry"), retry)
        }

        function test_retryRunsOnceAndStaysBusyUntilItReturns() {
            const view = createTemporaryObject(viewComponent, root,
                                               { showsFailure: true, retryAction: slowRetry, signOutAction: signOut })
            const retry = findChild(view, "resolving-account.retry")
            mouseClick(retry)
            compare(retries, 1)
            verify(view.isRetrying)
            verify(!retry.enabled)
            verify(findChild(view, "retrySpinner").visible)
            view.retry()
            compare(retries, 1)

            // The root view switches to loading and back to failure while the retry hangs.
            view.showsFailure = false
            view.showsFailure = true
            verify(view.isRetrying)
            verify(!retry.enabled)

            // Sign out still works meanwhile.
            mouseClick(findChild(view, "resolving-account.sign-out"))
            compare(signOuts, 1)

            pendingResolve()
            tryCompare(view, "isRetrying", false)
            verify(retry.enabled)
            verify(!findChild(view, "retrySpinner").visible)
        }

        function test_withoutActionsNothingHappens() {
            const view = createTemporaryObject(viewComponent, root, { showsFailure: true })
            mouseClick(findChild(view, "resolving-account.retry"))
            verify(!view.isRetrying)
            mouseClick(findChild(view, "resolving-account.sign-out"))
        }
    }
}
