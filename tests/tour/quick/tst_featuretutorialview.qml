import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks

// The tour as a person meets it, over the real controller, an in-memory store and the
// analytics it records (tourWorld): the first run to its end or skipped, a replay in the
// tour window, in a popup over its window and in the main window's what's-new sheet after
// the invitation, the practice by keys, the drawings one can press, and the keyboard alone.
Item {
    id: root
    width: 900
    height: 820
    // As in the app's windows: Return, Enter and Space press the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: tourComponent
        FeatureTutorialView { anchors.fill: parent }
    }
    Component {
        id: sizedTourComponent
        FeatureTutorialView {}
    }
    Component {
        id: tourWindowComponent
        FeatureTourWindow {}
    }
    Component {
        id: replayPopupComponent
        FeatureTutorialReplayPopup {
            entrySource: "settings"
            minimumWidth: 720
            onReplayFinished: close()
        }
    }
    Component {
        id: mainViewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "FeatureTutorialView"
        when: windowShown

        function init() {
            tourWorld.setReducedMotion(false)
            tourWorld.clearEvents()
            // A tour window an earlier test opened took the activation; the practice takes
            // only the active window's keys.
            verify(tourWorld.activate(root.Window.window))
        }

        function makeTour(isReplay, entrySource, stored) {
            const store = tourWorld.makeStore(stored || { onboarded: true })
            const view = createTemporaryObject(tourComponent, root,
                                               { appState: store, isReplay: isReplay, entrySource: entrySource })
            verify(view)
            waitForRendering(view)
            return view
        }
        function control(scope, name) {
            const item = findChild(scope, name)
            verify(item, name)
            return item
        }
        // Presses the button once the step on screen has arrived, as a person who sees it would.
        function press(scope, name) {
            const steps = findChild(scope, "feature-tutorial-steps")
            if (steps)
                tryVerify(() => !steps.busy, 2000, "the step has arrived")
            const button = control(scope, name)
            verify(button.visible && button.enabled, name + " can be pressed")
            mouseClick(button)
        }
        // The three practice keys, each card's trip run out on the store's clock; `typeIn`
        // types them into another window than the test's.
        function practise(typeIn) {
            for (const key of [Qt.Key_A, Qt.Key_S, Qt.Key_D]) {
                if (typeIn)
                    tourWorld.keyClickIn(typeIn, key)
                else
                    keyClick(key)
                tourWorld.advanceClock(500)
            }
        }
        function goTo(view, step, typeIn) {
            while (view.controller.currentStep < step) {
                if (view.controller.isPracticeStep) {
                    tryVerify(() => findChild(view, "tutorial-triage-practice") !== null)
                    practise(typeIn)
                }
                press(view, "feature-tutorial-continue")
            }
            compare(view.controller.currentStep, step)
            // The step has arrived: a stack in its transition lets no press through.
            const steps = control(view, "feature-tutorial-steps")
            tryVerify(() => !steps.busy, 2000, "the step has arrived")
        }

        function test_theFirstRunsLastStepReportsItThenCompletesTheTour() {
            const view = makeTour(false, "onboarding")
            compare(control(view, "feature-tutorial-progress-text").text, "Step 1 of 8")
            verify(!control(view, "feature-tutorial-back").visible)
            compare(control(view, "feature-tutorial-skip").text, "Skip tutorial")
            goTo(view, 7)
            compare(control(view, "feature-tutorial-continue").text, "Start browsing")
            verify(!control(view, "feature-tutorial-skip").visible)
            tourWorld.clearEvents()
            press(view, "feature-tutorial-continue")
            compare(tourWorld.eventNames, ["feature_tutorial_step_completed", "feature_tutorial_completed"])
            const completed = tourWorld.eventsNamed("feature_tutorial_step_completed")[0]
            compare(completed.step, 7)
            compare(completed.step_name, "workspace")
            compare(completed.mode, "onboarding")
            verify(view.appState.featureTutorialCompleted)
            verify(view.appState.shouldPresentMainShell)
        }

        function test_doneInTheTourWindowReportsAndClosesIt() {
            const store = tourWorld.makeStore({ onboarded: true, featureTutorialCompleted: true, featureTutorialVersionSeen: 2 })
            const window = createTemporaryObject(tourWindowComponent, root, { appState: store })
            window.open()
            tryVerify(() => window.tour !== null)
            compare(window.objectName, "pellora.feature-tutorial-window")
            verify(tourWorld.activate(window))
            const tour = window.tour
            compare(tourWorld.eventNames, ["feature_tutorial_replay_shown", "feature_tutorial_step_viewed"])
            goTo(tour, 7, window)
            compare(control(tour, "feature-tutorial-continue").text, "Done")
            tourWorld.clearEvents()
            press(tour, "feature-tutorial-continue")
            compare(tourWorld.eventNames, ["feature_tutorial_step_completed", "feature_tutorial_replay_closed"])
            for (const event of [tourWorld.eventsNamed("feature_tutorial_step_completed")[0],
                                 tourWorld.eventsNamed("feature_tutorial_replay_closed")[0]]) {
                compare(event.step, 7)
                compare(event.mode, "replay")
                compare(event.entry_source, "help")
            }
            tryVerify(() => !window.visible)
            tryVerify(() => window.tour === null, 1000, "the closed tour is gone")

            // Opened again, it starts over.
            tourWorld.clearEvents()
            window.open()
            tryVerify(() => window.tour !== null)
            compare(window.tour.controller.currentStep, 0)
            compare(tourWorld.eventNames, ["feature_tutorial_replay_shown", "feature_tutorial_step_viewed"])
            window.close()
        }

        function test_skippingAtThePracticeTellsTheStoreStepThree() {
            const view = makeTour(false, "onboarding")
            goTo(view, 3)
            verify(!control(view, "feature-tutorial-continue").enabled)
            tourWorld.clearEvents()
            press(view, "feature-tutorial-skip")
            compare(tourWorld.eventNames, ["feature_tutorial_skipped"])
            compare(tourWorld.eventsNamed("feature_tutorial_skipped")[0].step, 3)
            compare(tourWorld.eventsNamed("feature_tutorial_skipped")[0].entry_source, "onboarding")
            verify(view.appState.featureTutorialCompleted)
        }

        function test_backOntoThePracticeAsksForItAgain() {
            const view = makeTour(false, "onboarding")
            goTo(view, 4)
            press(view, "feature-tutorial-back")
            compare(control(view, "feature-tutorial-progress-text").text, "Step 4 of 8")
            verify(!control(view, "feature-tutorial-continue").enabled)
            // A fresh practice: the first card, no destination reached.
            const practice = control(view, "tutorial-triage-practice")
            tryVerify(() => practice.sandbox.state === "waitingForA")
            compare(practice.sandbox.completedDestinations, [])
            practise()
            verify(control(view, "feature-tutorial-continue").enabled)
            compare(tourWorld.eventsNamed("feature_tutorial_practice_completed").length, 2)
        }

        function test_theInvitationsButtonsReachTheStore_data() {
            return [
                { tag: "Not now", button: "feature-tutorial-invitation-dismiss", keys: [], started: false, sheet: "" },
                { tag: "Start the tour", button: "feature-tutorial-invitation-start", keys: [], started: true, sheet: "whatsNew" },
                { tag: "Return starts", button: "", keys: [Qt.Key_Return], started: true, sheet: "whatsNew" },
                { tag: "Tab, Return: not now", button: "", keys: [Qt.Key_Tab, Qt.Key_Return], started: false, sheet: "" }
            ]
        }
        function test_theInvitationsButtonsReachTheStore(data) {
            const store = tourWorld.makeStore({ onboarded: true, featureTutorialCompleted: true, featureTutorialVersionSeen: 1 })
            const shell = tourWorld.makeMainViewModel()
            const view = createTemporaryObject(mainViewComponent, root, { shell: shell })
            tryCompare(shell, "featureTutorialSheet", "invitation")
            const card = findChild(Overlay.overlay, "feature-tutorial-invitation")
            tryVerify(() => card !== null && card.visible && card.opacity === 1)
            tourWorld.clearEvents()
            if (data.button.length > 0) {
                mouseClick(control(card, data.button))
            } else {
                tryVerify(() => control(card, "feature-tutorial-invitation-start").activeFocus)
                for (const key of data.keys)
                    keyClick(key)
            }
            compare(store.featureTutorialVersionSeen, 2)
            const answers = tourWorld.eventsNamed("feature_tutorial_invitation_dismissed")
            compare(answers.length, 1)
            compare(answers[0].started_tour, data.started)
            compare(shell.featureTutorialSheet, data.sheet)
            tryVerify(() => !card.visible)
            if (!data.started)
                return
            // The replay in the same place, its keys kept from the triage behind it.
            const tour = findChild(Overlay.overlay, "feature-tutorial")
            tryVerify(() => tour !== null && tour.visible)
            verify(MainWindowCoordinator.suppressesJobActionShortcuts)
            compare(tourWorld.eventsNamed("feature_tutorial_replay_shown")[0].entry_source, "whats_new")
            press(tour, "feature-tutorial-skip")
            compare(shell.featureTutorialSheet, "")
            compare(tourWorld.eventsNamed("feature_tutorial_replay_closed")[0].entry_source, "whats_new")
            tryVerify(() => findChild(Overlay.overlay, "feature-tutorial") === null)
            verify(!MainWindowCoordinator.suppressesJobActionShortcuts)
            verify(store.featureTutorialCompleted, "a replay leaves the tour's state alone")
        }

        function test_aReplayPopupTakesThePracticeKeysOfItsWindowWhileOpen() {
            const store = tourWorld.makeStore({ onboarded: true, featureTutorialCompleted: true, featureTutorialVersionSeen: 2 })
            const popup = createTemporaryObject(replayPopupComponent, root, { appState: store })
            popup.open()
            tryVerify(() => popup.tour !== null && popup.opened)
            compare(tourWorld.eventsNamed("feature_tutorial_replay_shown")[0].entry_source, "settings")
            goTo(popup.tour, 3)
            const practice = control(popup.tour, "tutorial-triage-practice")
            keyClick(Qt.Key_A)
            compare(practice.sandbox.state, "animatingA")
            press(popup.tour, "feature-tutorial-skip")
            tryVerify(() => !popup.visible)
            tryVerify(() => popup.tour === null)
            tourWorld.advanceClock(500)
            tourWorld.clearEvents()
            keyClick(Qt.Key_A)
            compare(tourWorld.eventNames, [], "a closed replay takes no key")
            verify(store.featureTutorialCompleted, "a replay leaves the tour's state alone")
        }

        function test_theFavoriteDrawingPressedTwiceLooksAsBefore() {
            const view = makeTour(false, "onboarding")
            goTo(view, 6)
            const button = control(view, "tutorial-favorite-company")
            const hint = control(view, "tutorial-favorite-hint")
            compare(button.text, "Favorite")
            tourWorld.clearEvents()
            mouseClick(button)
            compare(button.text, "Following")
            compare(hint.text, "Brushloft roles will appear in favorite alerts and your digest.")
            mouseClick(button)
            compare(button.text, "Favorite")
            compare(hint.text, "Try favoriting Brushloft. This practice never changes your account.")
            compare(tourWorld.eventNames, [], "a drawing records nothing")
            verify(!view.appState.hasStarredCompany)
        }

        function test_theSidebarToggle_data() {
            return [{ tag: "with motion", reduced: false }, { tag: "reduced motion", reduced: true }]
        }
        function test_theSidebarToggle(data) {
            tourWorld.setReducedMotion(data.reduced)
            const view = makeTour(false, "onboarding")
            goTo(view, 7)
            const toggle = control(view, "tutorial-sidebar-mode-toggle")
            const sidebar = control(view, "tutorial-sidebar")
            const detail = control(view, "tutorial-workspace-detail")
            tryVerify(() => sidebar.opacity === 1)
            const detailWidth = detail.width
            compare(toggle.text, "Hide sidebar")
            mouseClick(toggle)
            compare(toggle.text, "Show sidebar")
            compare(control(view, "tutorial-workspace-mode").text, "Two columns")
            if (data.reduced)
                compare(sidebar.opacity, 0, "gone at once")
            else
                verify(sidebar.opacity > 0, "still fading")
            tryVerify(() => !sidebar.visible || sidebar.opacity === 0)
            tryVerify(() => detail.width > detailWidth, 1000, "the detail takes the freed width")
            mouseClick(toggle)
            compare(toggle.text, "Hide sidebar")
            compare(control(view, "tutorial-workspace-mode").text, "Three columns")
            tryCompare(detail, "width", detailWidth)
            compare(tourWorld.eventNames.filter(name => name.indexOf("sidebar") >= 0), [])
        }

        function test_theKeyboardReachesEveryButton() {
            const view = makeTour(false, "onboarding")
            const continueButton = control(view, "feature-tutorial-continue")
            tryVerify(() => continueButton.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(view.controller.currentStep, 2)
            keyClick(Qt.Key_Return)
            // The practice by its keys; Continue takes the focus once it is done.
            practise()
            tryVerify(() => continueButton.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(view.controller.currentStep, 6)
            tryVerify(() => continueButton.activeFocus)
            // From Continue, Tab goes round to the drawing's button, then the footer's.
            keyClick(Qt.Key_Tab)
            const favorite = control(view, "tutorial-favorite-company")
            verify(favorite.activeFocus)
            keyClick(Qt.Key_Return)
            compare(favorite.text, "Following")
            keyClick(Qt.Key_Tab)
            verify(control(view, "feature-tutorial-skip").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(control(view, "feature-tutorial-back").activeFocus)
            keyClick(Qt.Key_Return)
            compare(view.controller.currentStep, 5)
            // Back keeps the keys, for another Back.
            tryVerify(() => control(view, "feature-tutorial-back").activeFocus)
        }

        // Each step as the window shows it: at the tour window's opening size and at its
        // designed minimum the step fits its card and nothing scrolls; in a window cut to a
        // small screen's height (a 1280 × 720 screen with its panel, and shorter) the step
        // scrolls in its card, Tab scrolls each of the step's controls into view, the footer's
        // buttons stay inside the window, the scroll bar lies over no control and nothing
        // overlaps or runs out of the window.
        function test_everyStepFitsOrScrolls_data() {
            return [
                { tag: "820 × 760, the opening size", width: 820, height: 760, scrolls: false },
                { tag: "760 × 680, the designed minimum", width: 760, height: 680, scrolls: false },
                { tag: "820 × 653, a small screen with a panel", width: 820, height: 653, scrolls: true },
                { tag: "820 × 600", width: 820, height: 600, scrolls: true }
            ]
        }
        function test_everyStepFitsOrScrolls(data) {
            const store = tourWorld.makeStore({ onboarded: true })
            const view = createTemporaryObject(sizedTourComponent, root,
                                               { appState: store, isReplay: false, entrySource: "onboarding",
                                                 width: data.width, height: data.height })
            verify(view)
            waitForRendering(view)
            const stack = control(view, "feature-tutorial-steps")
            let scrolled = 0
            for (let step = 0; step < view.controller.stepCount; ++step) {
                goTo(view, step)
                const page = stack.currentItem
                compare(page.objectName, "feature-tutorial-step-" + step)
                const bar = control(page, "feature-tutorial-step-scroll-bar")
                const where = data.tag + ", step " + step
                if (!data.scrolls) {
                    verify(page.contentHeight <= page.height, where + ": the step is " + page.contentHeight
                           + " tall in a card of " + page.height)
                    verify(!bar.visible, where + ": no scroll bar")
                    compare(page.contentY, 0)
                }
                if (page.scrolls) {
                    ++scrolled
                    verify(bar.visible, where + ": the scroll bar shows")
                    compare(LayoutChecks.controlsUnder(bar, view), [], where + ": under the scroll bar")
                }

                const footer = ["feature-tutorial-skip", "feature-tutorial-back", "feature-tutorial-continue"]
                                   .map(name => control(view, name)).filter(button => button.visible)
                const progress = control(view, "feature-tutorial-progress")
                const parts = [progress, control(view, "feature-tutorial-progress-text"), stack].concat(footer)
                verify(LayoutChecks.laidOutApart(parts, view), where + ": " + LayoutChecks.describe(parts, view))
                for (const part of parts)
                    compare(LayoutChecks.pastEdges(part, view, ["left", "right", "top", "bottom"]), [],
                            where + ": " + part.objectName + " in the window")
                compare(LayoutChecks.pastEdges(page, page, ["left", "right"]), [], where + ": across the card")

                // Tab reaches each of the step's controls in view (the practice's keys go to
                // the window, not a control).
                const controls = []
                const walk = item => {
                    if (item.visible && item.activeFocusOnTab === true)
                        controls.push(item)
                    for (let i = 0; i < item.children.length; ++i)
                        walk(item.children[i])
                }
                walk(page.contentItem)
                for (const item of controls) {
                    item.forceActiveFocus(Qt.TabFocusReason)
                    const top = item.mapToItem(page, 0, 0).y
                    verify(top >= 0 && top + item.height <= page.height,
                           where + ": " + item.objectName + " at " + top + " of " + page.height)
                }
            }
            if (data.scrolls)
                verify(scrolled > 0, "some step scrolls at " + data.tag)
        }

        // In the tour window (whose palette draws a bar in the card's colour) the step's scroll
        // bar is seen on the card: 2:1 or more against it.
        function luminance(c) {
            const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
        }
        function test_theStepsScrollBarShowsOnTheCard() {
            const store = tourWorld.makeStore({ onboarded: true, featureTutorialCompleted: true, featureTutorialVersionSeen: 2 })
            const window = createTemporaryObject(tourWindowComponent, root, { appState: store })
            window.open()
            tryVerify(() => window.tour !== null)
            const page = control(window.tour, "feature-tutorial-steps").currentItem
            const drawn = control(page, "feature-tutorial-step-scroll-bar").contentItem.color
            const card = Theme.bgContent
            const over = (a, b) => a * drawn.a + b * (1 - drawn.a)
            const shown = Qt.rgba(over(drawn.r, card.r), over(drawn.g, card.g), over(drawn.b, card.b), 1)
            const ratio = (luminance(shown) + 0.05) / (luminance(card) + 0.05)
            verify(ratio >= 2, "the bar's contrast on the card " + ratio)
            window.close()
        }

        function test_stepsChange_data() {
            return [{ tag: "with a slide and fade", reduced: false }, { tag: "at once under reduced motion", reduced: true }]
        }
        function test_stepsChange(data) {
            tourWorld.setReducedMotion(data.reduced)
            const view = makeTour(false, "onboarding")
            const stack = control(view, "feature-tutorial-steps")
            press(view, "feature-tutorial-continue")
            compare(stack.busy, !data.reduced)
            tryVerify(() => !stack.busy)
            compare(stack.depth, 1)
            compare(stack.currentItem.step, 1)
            compare(stack.currentItem.x, 0)
            compare(stack.currentItem.opacity, 1)
        }
    }
}
