import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/TabWalk.js" as TabWalk
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The settings screen over the real models and the loopback service: the MCP copy
// feedback, the developer switch reaching the main window's model at once, two hosts
// following one store and one analytics switch, a hidden screen that acts on nothing, what
// is open leaving with the account, Tab reaching every control, and the smallest window.
Item {
    id: root
    width: 720
    height: 900

    Component {
        id: screenComponent
        SettingsDetailView {}
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            settingsWorld.reset()
        }

        // At `x`, `width` wide (the whole root when not given), so two hosts stand side by side.
        function makeScreen(model, shown, x, width) {
            const screen = createTemporaryObject(screenComponent, root,
                                                 { model: model || settingsWorld.model(), appState: settingsWorld.appState(),
                                                   shown: shown === undefined ? true : shown,
                                                   x: x || 0, width: width || root.width, height: root.height })
            verify(screen)
            settingsWorld.settle()
            return screen
        }
        function control(screen, name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        // Scrolls the control into view once the screen is laid out, then clicks it.
        function press(screen, name) {
            const item = control(screen, name)
            waitForRendering(screen)
            screen.ensureVisible(item)
            waitForRendering(screen)
            verify(item.visible && item.width > 0, name + " is shown")
            mouseClick(item)
        }

        function test_copyingTheAddressTwiceShowsCopiedUntilOnePointFiveSecondsAfterTheSecond() {
            const screen = makeScreen()
            verify(!control(screen, "settings.connect-ai.detail").visible)
            press(screen, "settings.connect-ai.toggle")
            verify(control(screen, "settings.connect-ai.detail").visible)
            compare(control(screen, "settings.connect-ai.url").text, screen.model.mcpUrl)
            verify(!control(screen, "settings.connect-ai.desktop").visible)
            verify(!control(screen, "settings.connect-ai.tip").visible)

            press(screen, "settings.connect-ai.copy")
            compare(control(screen, "settings.connect-ai.copy-label").text, "Copied")
            settingsWorld.advanceClock(1000)
            press(screen, "settings.connect-ai.copy")
            settingsWorld.advanceClock(1499)
            compare(control(screen, "settings.connect-ai.copy-label").text, "Copied")
            settingsWorld.advanceClock(1)
            compare(control(screen, "settings.connect-ai.copy-label").text, "Copy")
            compare(settingsWorld.copiedTexts().length, 2)
            compare(settingsWorld.eventCount("settings_mcp_url_copied"), 2)
        }

        function test_theDeveloperSwitchSwapsTheNewJobsColumnAtOnce() {
            const shell = settingsWorld.mainShell()
            const screen = makeScreen()
            verify(!shell.isSearchFocusWorkspaceActive)
            press(screen, "settings.developer.search-focus")
            verify(shell.searchFocusPreviewEnabled)
            verify(shell.isSearchFocusWorkspaceActive)
            verify(control(screen, "settings.developer.search-focus").isOn)
            compare(settingsWorld.eventCount("developer_preview_toggled"), 1)
            compare(settingsWorld.events("developer_preview_toggled")[0].enabled, true)
            compare(settingsWorld.events("developer_preview_toggled")[0].feature, "search_focus")

            // Switched from the main window's side, the settings switch follows too.
            shell.searchFocusPreviewEnabled = false
            verify(!control(screen, "settings.developer.search-focus").isOn)
            verify(!shell.isSearchFocusWorkspaceActive)
            compare(settingsWorld.eventCount("developer_preview_toggled"), 1)
        }

        function test_bothHostsFollowOneStore() {
            const window = makeScreen(undefined, true, 0, root.width / 2)
            const detail = makeScreen(settingsWorld.secondModel(), true, root.width / 2, root.width / 2)
            const before = control(window, "settings.notifications.digest").isOn
            press(window, "settings.notifications.digest")
            compare(control(window, "settings.notifications.digest").isOn, !before)
            compare(control(detail, "settings.notifications.digest").isOn, !before)
            compare(control(window, "settings.status-chip").text, "Auto-save on")
            settingsWorld.advanceClock(350)
            settingsWorld.settle()
            compare(control(window, "settings.status-chip").text, "Saved")
            compare(control(detail, "settings.notifications.digest").isOn, !before)

            press(detail, "settings.job-functions.design")
            verify(!control(window, "settings.job-functions.design").isOn)
            verify(control(window, "settings.job-functions.product").isOn)
        }

        // The analytics switch is the application's, not a host's: switched in one, the other
        // shows it at once, and a host away at the time reads it when shown again.
        function test_theAnalyticsSwitchIsOneForBothHosts() {
            const window = makeScreen(undefined, true, 0, root.width / 2)
            const detail = makeScreen(settingsWorld.secondModel(), true, root.width / 2, root.width / 2)
            verify(control(detail, "settings.analytics").isOn)
            press(window, "settings.analytics")
            verify(!control(window, "settings.analytics").isOn)
            verify(!control(detail, "settings.analytics").isOn, "the other host follows at once")

            detail.shown = false
            press(window, "settings.analytics")
            verify(control(window, "settings.analytics").isOn)
            detail.shown = true
            verify(control(detail, "settings.analytics").isOn, "shown again, the other host reads it")
        }

        function test_aHiddenScreenActsOnNothing() {
            const screen = makeScreen(undefined, false)
            compare(settingsWorld.eventCount("settings_opened"), 0)
            screen.shown = true
            compare(settingsWorld.eventCount("settings_opened"), 1)
            verify(screen.didAnimateIn)
            screen.shown = false
            verify(!screen.didAnimateIn)
            screen.shown = true
            compare(settingsWorld.eventCount("settings_opened"), 2)
        }

        // The favourites check answering while the screen is away keeps its alert until the
        // screen is back, rather than showing it over another section.
        function test_theNoFavoritesAlertWaitsForTheScreen() {
            const screen = makeScreen(undefined, false)
            const alert = findChild(screen, "settings.notifications.no-favorites")
            verify(alert)
            screen.model.notificationsFavoritesOnly = true
            settingsWorld.settle()
            tryVerify(() => screen.model.showNoFavoritesAlert)
            verify(!screen.model.notificationsFavoritesOnly)
            verify(!alert.visible)
            screen.shown = true
            tryVerify(() => alert.opened)
            alert.close()
            tryVerify(() => !screen.model.showNoFavoritesAlert)
        }

        // What the settings window's kept screen has open leaves with the account: the window
        // closes at the sign-out, and opened again for the next account shows none of it (the
        // control room's Done would save the last account's filters onto the next).
        function test_whatIsOpenLeavesWithTheAccount_data() {
            return [
                { tag: "filter control room", control: "settings.filters.open", sheet: "settings.control-room" },
                { tag: "connections import", control: "settings.connections.import", sheet: "settings.import-sheet" },
                { tag: "tour replay", control: "settings.tour.replay", sheet: "settings.tour-replay" },
                { tag: "no-favourites alert", control: "", sheet: "settings.notifications.no-favorites" }
            ]
        }
        function test_whatIsOpenLeavesWithTheAccount(data) {
            const auth = settingsWorld.authService()
            settingsWorld.settle()
            verify(auth.isAuthenticated)
            const screen = makeScreen()
            screen.auth = auth
            const sheet = control(screen, data.sheet)
            const isOpen = () => sheet.active !== undefined ? sheet.active : sheet.visible
            if (data.control.length > 0) {
                press(screen, data.control)
            } else {
                // No favourite company answers the favourites-only switch.
                screen.model.notificationsFavoritesOnly = true
                settingsWorld.settle()
            }
            tryVerify(isOpen, 5000, data.sheet + " opens")

            auth.signOut(false)
            screen.shown = false
            verify(!isOpen(), data.sheet + " closes with the sign-out")
            verify(!screen.model.showNoFavoritesAlert)
            settingsWorld.signIn(2)
            settingsWorld.settle()
            verify(auth.isAuthenticated)
            screen.shown = true
            waitForRendering(screen)
            verify(!isOpen(), data.sheet + " stays closed for the next account")
        }

        // Each sheet the screen raises closes by Escape, raised from the keyboard, and hands
        // the keys back to the control that raised it.
        function test_escapeClosesEachSheetAndGivesTheKeysBack_data() {
            return [
                { tag: "filter control room", control: "settings.filters.open", sheet: "settings.control-room" },
                { tag: "connections import", control: "settings.connections.import", sheet: "settings.import-sheet" },
                { tag: "tour replay", control: "settings.tour.replay", sheet: "settings.tour-replay" },
                // No favourite company answers the favourites-only switch.
                { tag: "no-favourites alert", control: "settings.notifications.favorites-only",
                  sheet: "settings.notifications.no-favorites" }
            ]
        }
        function test_escapeClosesEachSheetAndGivesTheKeysBack(data) {
            const screen = makeScreen()
            const opener = control(screen, data.control)
            const sheet = control(screen, data.sheet)
            const isOpen = () => sheet.active !== undefined ? sheet.active : sheet.opened
            waitForRendering(screen)
            screen.ensureVisible(opener)
            opener.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            settingsWorld.settle()
            tryVerify(isOpen, 5000, data.sheet + " opens")
            settingsWorld.settle()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !isOpen() && !(sheet.visible && sheet.active === undefined), 5000, data.sheet + " closes by Escape")
            tryVerify(() => opener.activeFocus, 5000, "the keys are back at " + data.control)
        }

        // The alerts card tells where job alerts go, and offers the test push to the signed-in
        // account whatever this desktop can show; signed out, it offers none, and the answer to
        // a push the last account sent reaches the next one in no form.
        function test_theTestPushIsTheSignedInAccounts() {
            const auth = settingsWorld.authService()
            settingsWorld.settle()
            verify(auth.isAuthenticated)
            const screen = makeScreen()
            screen.auth = auth
            const where = control(screen, "settings.notifications.where")
            verify(where.text.indexOf("devices registered for your account") >= 0)
            verify(where.text.indexOf("This computer shows no job alerts") >= 0)
            // Beside it, the status row says what it reports, a notification server, and its
            // button never reads as alerts switched on here.
            compare(control(screen, "settings.notifications.server").text, "Notification server")
            verify(["Found", "Look Again"].indexOf(control(screen, "settings.notifications.enable").label) >= 0)
            const testPush = control(screen, "settings.notifications.test-push")
            tryVerify(() => testPush.enabled)
            press(screen, "settings.notifications.test-push")
            screen.shown = false
            auth.signOut(false)
            tryVerify(() => !auth.isAuthenticated)
            verify(!testPush.enabled)
            settingsWorld.signIn(2)
            settingsWorld.settle()
            verify(auth.isAuthenticated)
            screen.shown = true
            tryVerify(() => testPush.enabled, 5000, "offered to the next account")
            // The push the last account sent is answered to nobody.
            settingsWorld.settle()
            verify(!control(screen, "settings.notifications.message").visible)
        }

        function test_tabReachesEveryControl() {
            const screen = makeScreen()
            press(screen, "settings.connect-ai.toggle")
            const wanted = ["settings.filters.open", "settings.job-functions.product", "settings.job-functions.expand",
                            "settings.connect-ai.toggle", "settings.connect-ai.copy", "settings.connect-ai.guide",
                            "settings.connections.import", "settings.notifications.favorites-only",
                            "settings.notifications.digest", "settings.notifications.frequency", "settings.analytics",
                            "settings.tour.replay", "settings.developer.search-focus", "settings.account.sign-out",
                            "settings.account.delete", "settings.about.privacy", "settings.about.terms",
                            "settings.about.support"]
            const reached = {}
            control(screen, "settings.filters.open").forceActiveFocus()
            for (let i = 0; i < 60; ++i) {
                const item = root.Window.activeFocusItem
                if (item && item.objectName)
                    reached[item.objectName] = true
                keyClick(Qt.Key_Tab)
            }
            for (const name of wanted)
                verify(reached[name], name + " is reached by Tab")
        }

        // The account's text buttons show the keyboard's ring after Tab, not after a click.
        function test_accountLinksShowTheKeyboardRing_data() {
            return [
                { tag: "Delete Account", name: "settings.account.delete" },
                { tag: "its confirmation's Cancel", name: "settings.account.delete-cancel", confirming: true }
            ]
        }
        function test_accountLinksShowTheKeyboardRing(data) {
            const screen = makeScreen()
            if (data.confirming)
                press(screen, "settings.account.delete")
            const link = control(screen, data.name)
            tryVerify(() => link.visible)
            screen.ensureVisible(link)
            waitForRendering(screen)
            KeyboardChecks.verifyRingFollowsTheKeys(this, link)
        }

        // At the smallest window's height, each control Tab reaches shows its ring and is
        // scrolled into view, and none of the screen's controls is left out.
        function test_tabWalkShowsEachStop() {
            const screen = makeScreen(null, true, 0, 720)
            screen.height = 560
            press(screen, "settings.connect-ai.toggle")
            TabWalk.verifyWalk(this, screen, control(screen, "settings.filters.open"))
        }

        // A click on a control the viewport's foot cuts leaves the page where the user has
        // it: scrolling to the control would move it from under the pointer.
        function test_aClickMovesNothing() {
            const screen = makeScreen(null, true, 0, 720)
            screen.height = 560
            waitForRendering(screen)
            const scroller = control(screen, "settings.scroller")
            const item = control(screen, "settings.notifications.digest")
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.round(top + item.height / 2 - scroller.height)
            const resting = scroller.contentY
            verify(resting > 0)
            mouseClick(item, item.width / 2, item.height / 4)
            verify(item.activeFocus)
            compare(scroller.contentY, resting)
            // The keys still bring what they reach into view.
            keyClick(Qt.Key_Tab)
            const reached = root.Window.activeFocusItem
            verify(reached && TabWalk.inView(reached), reached ? reached.objectName : "nothing")
        }

        function test_theSmallestWindowFitsTheCards() {
            root.width = 480
            const screen = makeScreen()
            waitForRendering(screen)
            const column = control(screen, "settings.discovery")
            verify(column.width <= screen.width - 48)
            root.width = 720
        }
    }
}
