import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/TabWalk.js" as TabWalk

// The main shell over the real models on the loopback backend (testWorld), driven by keys
// and clicks as a user would.
Item {
    id: root
    width: 1500
    height: 900

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: mainViewComponent
        MainView { anchors.fill: parent }
    }

    Component {
        id: sheetComponent
        Popup {
            parent: Overlay.overlay
            modal: true
            focus: true
            width: 200
            height: 120
            Button { objectName: "sheet.button"; text: "OK" }
        }
    }

    // The company list beside the detail column, its mode following the sidebar's section as
    // in the window's list column, over the world's client.
    Component {
        id: companyColumnsComponent
        Row {
            property alias list: list
            property MainViewModel shell
            property CompaniesViewModel viewModel
            anchors.fill: parent
            CompanyListView {
                id: list
                width: 420
                height: parent.height
                viewModel: parent.viewModel
                sidebar: parent.shell.sidebar
                mode: sidebar.selectedSection === "companyFavs" ? "favorites" : "all"
            }
            DetailColumn {
                width: parent.width - 420
                height: parent.height
                shell: parent.shell
            }
        }
    }

    Component {
        id: otherWindowComponent
        Window { width: 240; height: 120; visible: true }
    }

    // The settings window beside the main one; the test shows its screen.
    Component {
        id: settingsWindowComponent
        Window {
            id: settingsWindow
            property AppState appState: null
            readonly property alias screen: settingsScreen
            width: 720
            height: 600
            visible: true
            SettingsDetailView {
                id: settingsScreen
                anchors.fill: parent
                model: SettingsViewModel { appState: settingsWindow.appState }
                appState: settingsWindow.appState
            }
        }
    }

    TestCase {
        id: testCase
        name: "MainView"
        when: windowShown

        function makeView(withUpdater) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const shell = testWorld.makeMainViewModel(withUpdater === true)
            const view = createTemporaryObject(mainViewComponent, root, { shell: shell })
            verify(view)
            waitForRendering(view)
            return view
        }

        function paletteTitles(view) {
            const titles = []
            for (let i = 0; i < view.shell.palette.results.count; ++i)
                titles.push(view.shell.palette.results.get(i).title)
            return titles
        }

        function test_ctrlKOpensThePaletteWhichTakesTheKeys() {
            const view = makeView()
            keyClick(Qt.Key_K, Qt.ControlModifier)
            verify(view.shell.palette.isPresented)
            const field = findChild(view, "mainwindow.command-palette-field")
            verify(field)
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_L)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_T)
            compare(view.shell.palette.searchText, "lat")
            compare(paletteTitles(view), ["Go to Check Later", "Check Later"])
            keyClick(Qt.Key_Down)
            compare(view.shell.palette.selectedIndex, 1)
            compare(field.text, "lat", "the arrows never reach the field")
            keyClick(Qt.Key_Backspace)
            compare(view.shell.palette.selectedIndex, 0, "typing puts the highlight back on the first row")
            keyClick(Qt.Key_Return)
            verify(!view.shell.palette.isPresented)
            compare(view.shell.sidebar.selectedSection, "checkLater")

            keyClick(Qt.Key_K, Qt.ControlModifier)
            verify(view.shell.palette.isPresented)
            compare(view.shell.palette.searchText, "", "reopening starts empty")
            keyClick(Qt.Key_Escape)
            verify(!view.shell.palette.isPresented)
            // Kept between uses: hidden it holds no keys, and opened again it is the same
            // palette, its field focused and empty.
            verify(!field.activeFocus)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(findChild(view, "mainwindow.command-palette-field"), field)
            tryVerify(() => field.activeFocus)
            compare(field.text, "")
            keyClick(Qt.Key_Escape)
            verify(!field.activeFocus)
        }

        // A go-to command of the palette takes the keys, ringed, to the row of the section
        // gone to, not back to the row they were on as the palette opened.
        function test_aGoToCommandTakesTheKeysToItsSection_data() {
            return [
                { tag: "Go to Profile", typed: [Qt.Key_P, Qt.Key_R, Qt.Key_O, Qt.Key_F], section: "profile" },
                { tag: "Go to Check Later", typed: [Qt.Key_L, Qt.Key_A, Qt.Key_T], section: "checkLater" }
            ]
        }
        function test_aGoToCommandTakesTheKeysToItsSection(data) {
            const view = makeView()
            view.takeKeys()
            verify(findChild(view, "sidebar-newJobs").activeFocus)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            tryVerify(() => findChild(view, "mainwindow.command-palette-field").activeFocus)
            for (const key of data.typed)
                keyClick(key)
            compare(paletteTitles(view)[0], data.tag)
            keyClick(Qt.Key_Return)
            verify(!view.shell.palette.isPresented)
            compare(view.shell.sidebar.selectedSection, data.section)
            const row = findChild(view, "sidebar-" + data.section)
            tryVerify(() => row.activeFocus, 1000, "the keys on " + TabWalk.describe(TabWalk.activeFocusItem(view)))
            compare(TabWalk.activeFocusItem(view), row)
            verify(findChild(row, "focusRing").visible, "with its ring")
        }

        function test_clickingARowRunsItAndTheBackdropCloses() {
            const view = makeView()
            view.shell.palette.toggle()
            // The palette stands in the window's popup layer: its rows are found from its list.
            const results = findChild(view, "mainwindow.command-palette-results")
            tryVerify(() => findChild(results, "mainwindow.command-row-3") !== null)
            const row = findChild(results, "mainwindow.command-row-3")
            mouseClick(row)
            compare(view.shell.sidebar.selectedSection, "notInterested")
            view.shell.palette.toggle()
            const card = findChild(view, "mainwindow.command-palette-card")
            // Shown again, it scales in: the click waits for the card to stand still, and lands
            // on an empty part of the card (its bottom edge is the list's, where a row may be).
            tryCompare(card, "scale", 1)
            mouseClick(card, 4, 4)
            verify(view.shell.palette.isPresented, "a click on the card stays on the card")
            mouseClick(view, 20, 20)
            verify(!view.shell.palette.isPresented)
        }

        function test_undoKeyUndoesTheToastButNotInATextField() {
            const view = makeView()
            testWorld.reply("POST", "/api/roleseek/jobs/3/action", 200, { success: true })
            testWorld.presentActionToast(view.shell, 3, "check_later", "Product Manager")
            verify(view.shell.actionToast.isActive)
            const toast = findChild(view, "mainwindow.action-toast")
            verify(toast.visible)

            view.shell.palette.toggle()
            const field = findChild(view, "mainwindow.command-palette-field")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Z)
            compare(field.text, "z", "typing z in a field is text, not undo")
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/3/action"), 0)
            keyClick(Qt.Key_Escape)

            keyClick(Qt.Key_Z)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/jobs/3/action") === 1)
        }

        // The panes the first frame does not show are loaded by address when first shown:
        // each must still get its models from the shell, and the ones made once must be the
        // same object, with the same models, after the user has been elsewhere.
        function test_panesLoadedWhenShownGetTheirModelsAndKeepThem_data() {
            const chatShown = v => { v.shell.sidebar.mode = "pellora" }
            const jobsShown = v => { v.shell.sidebar.mode = "jobs" }
            const section = name => v => v.shell.sidebar.setSection(name, true, true)
            return [
                { tag: "chat history", pane: "mainwindow.chat-history", kept: true,
                  show: chatShown, hide: jobsShown,
                  models: (item, v) => [[item.conversation, v.mainChat.conversation],
                                        [item.sessions, v.shell.chatSessions],
                                        [item.deleteUndo, v.shell.chatDeleteUndo], [item.onScreen, true]],
                  whenHidden: item => [[item.onScreen, false]] },
                { tag: "chat conversation", pane: "mainwindow.chat", kept: true,
                  show: chatShown, hide: jobsShown,
                  models: (item, v) => [[item.screen, v.mainChat],
                                        [item.sessions, v.shell.chatSessions],
                                        [item.voiceController, v.shell.jobVoiceAssistant]] },
                { tag: "company list, all", pane: "mainwindow.company-list", kept: true,
                  show: section("companyAll"), hide: section("newJobs"),
                  models: (item, v) => [[item.sidebar, v.shell.sidebar], [item.mode, "all"],
                                        [item.onScreen, true], [item.viewModel !== null, true]],
                  whenHidden: item => [[item.onScreen, false]] },
                { tag: "company list, favourites", pane: "mainwindow.company-list", kept: true,
                  show: section("companyFavs"), hide: section("checkLater"),
                  models: (item, v) => [[item.sidebar, v.shell.sidebar], [item.mode, "favorites"],
                                        [item.onScreen, true]],
                  whenHidden: item => [[item.onScreen, false]] },
                { tag: "tracker list", pane: "mainwindow.tracker-list", kept: false,
                  show: section("tracker"), hide: section("newJobs"),
                  models: (item, v) => [[item.listColumn, findChild(v, "mainwindow.content-column")]] },
                { tag: "resume", pane: "mainwindow.resume-pane", kept: false,
                  show: section("resume"), hide: section("newJobs"),
                  models: (item, v) => [[item.viewModel, findChild(v, "mainwindow.detail-column").profile],
                                        [item.detailColumn, findChild(v, "mainwindow.detail-column")]] },
                { tag: "co-pilot", pane: "mainwindow.copilot-pane", kept: true,
                  show: v => v.shell.toggleCoPilot(), hide: v => v.shell.toggleCoPilot(),
                  models: (item, v) => [[item.controller, v.shell.coPilot],
                                        [item.conversation, v.shell.coPilot.conversation]] },
            ]
        }
        function test_panesLoadedWhenShownGetTheirModelsAndKeepThem(data) {
            const view = makeView()
            const loader = findChild(view, data.pane)
            verify(loader)
            compare(loader.item, null, "not made before it is first shown")
            data.show(view)
            const item = loader.item
            verify(item, "made when first shown")
            verify(item.visible)
            const check = () => {
                for (const [actual, expected] of data.models(loader.item, view))
                    compare(actual, expected)
            }
            check()
            data.hide(view)
            if (data.kept)
                compare(loader.item, item, "kept while hidden")
            // A hidden pane is told so, and acts on nothing.
            for (const [actual, expected] of (data.whenHidden ? data.whenHidden(item) : []))
                compare(actual, expected)
            data.show(view)
            verify(loader.item.visible)
            if (data.kept)
                compare(loader.item, item, "the same pane when shown again")
            check()
        }

        function test_ctrlJDocksTheCoPilotAndEscapeClosesIt() {
            const view = makeView()
            compare(view.shell.windowWidth, 1500)
            const fab = findChild(view, "copilot-fab")
            verify(fab.visible)
            compare(fab.Accessible.name, "Open pellora co-pilot")
            compare(fab.Accessible.description, "Or press Ctrl+J")
            keyClick(Qt.Key_J, Qt.ControlModifier)
            verify(view.shell.coPilot.isOpen)
            verify(findChild(view, "mainwindow.copilot-panel").visible)
            verify(!findChild(view, "copilot-fab").visible)
            keyClick(Qt.Key_Escape)
            verify(!view.shell.coPilot.isOpen)
            // The button docks it as the keys do.
            tryVerify(() => fab.visible)
            mouseClick(fab)
            verify(view.shell.coPilot.isOpen)
        }

        // The floating button grows a little under the pointer, and only its disc takes a
        // press: a click in a corner of its square opens nothing.
        function test_floatingButtonGrowsUnderThePointerAndTakesOnlyItsDisc() {
            const view = makeView()
            const fab = findChild(view, "copilot-fab")
            verify(fab.visible)
            compare(fab.scale, 1)
            mouseMove(fab, fab.width / 2, fab.height / 2)
            tryCompare(fab, "scale", 1.06)
            mouseClick(fab, 2, 2)
            verify(!view.shell.coPilot.isOpen)
            mouseMove(view, 5, view.height / 2)
            tryCompare(fab, "scale", 1)
            mouseClick(fab, fab.width / 2, fab.height / 2)
            verify(view.shell.coPilot.isOpen)
        }

        // The getting-started checklist stays beside the docked co-pilot, clear of its context
        // chip and composer.
        function test_checklistStaysBesideTheDockedCoPilot() {
            const view = makeView()
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            const pill = findChild(layer.item, "onboarding.panel.pill")
            tryVerify(() => pill.visible)
            keyClick(Qt.Key_J, Qt.ControlModifier)
            const panel = findChild(view, "mainwindow.copilot-panel")
            verify(panel.visible)
            const dock = panel.mapToItem(view, 0, 0, panel.width, panel.height)
            tryVerify(() => {
                const at = pill.mapToItem(view, 0, 0, pill.width, pill.height)
                return at.x + at.width <= dock.x
            })
            keyClick(Qt.Key_Escape)
            tryVerify(() => {
                const at = pill.mapToItem(view, 0, 0, pill.width, pill.height)
                return at.x + at.width > dock.x
            })
        }

        // The co-pilot docks beside the list's detail only: a wide section fills the window
        // beside the sidebar. The panel stays open for the way back, and Escape there is the
        // screen's.
        function test_wideSectionsFillTheWindowWithoutTheDock_data() {
            return [
                { tag: "settings", section: "settings", pane: "mainwindow.settings-pane" },
                { tag: "network", section: "network", pane: "mainwindow.network-pane" },
                { tag: "profile", section: "profile", pane: "mainwindow.resume-pane" },
                { tag: "resume", section: "resume", pane: "mainwindow.resume-pane" },
                // Written straight to the model, not through setSection's folding: Preferences
                // is the settings screen too.
                { tag: "preferences", section: "preferences", pane: "mainwindow.settings-pane", written: true }
            ]
        }
        function test_wideSectionsFillTheWindowWithoutTheDock(data) {
            const view = makeView()
            keyClick(Qt.Key_J, Qt.ControlModifier)
            const panel = findChild(view, "mainwindow.copilot-panel")
            verify(panel.visible)
            if (data.written)
                view.shell.sidebar.selectedSection = data.section
            else
                view.shell.sidebar.setSection(data.section, true, true)
            verify(view.shell.usesTwoColumnSplit)
            verify(!panel.visible)
            const column = findChild(view, "mainwindow.detail-column")
            const pane = findChild(view, data.pane)
            tryVerify(() => pane.visible && pane.width === column.width, 5000,
                      "the screen fills the detail column: " + pane.width + " of " + column.width)
            keyClick(Qt.Key_Escape)
            verify(view.shell.coPilot.isOpen)
            view.shell.sidebar.setSection("newJobs", true, true)
            verify(panel.visible)
        }

        // The checklist's open card, the toasts and the co-pilot button stand one above the
        // other in the corner, never over one another; with the co-pilot docked they all stand
        // beside it.
        function test_cornerStackKeepsTheChecklistToastsAndButtonApart() {
            const view = makeView()
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            mouseClick(findChild(layer.item, "onboarding.panel.pill"))
            tryVerify(() => findChild(layer.item, "onboarding.panel.card") !== null)
            const card = findChild(layer.item, "onboarding.panel.card")
            tryCompare(card, "opacity", 1)
            tryCompare(card, "scale", 1)
            testWorld.presentActionToast(view.shell, 3, "check_later", "Product Manager")
            view.shell.showInfoToast("Preferences saved")
            const items = [card, findChild(view, "mainwindow.action-toast"), findChild(view, "mainwindow.info-toast"),
                           findChild(view, "copilot-fab")]
            for (const item of items)
                verify(item.visible, item.objectName)
            const rect = item => item.mapToItem(view, 0, 0, item.width, item.height)
            const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x
                                    || a.y + a.height <= b.y || b.y + b.height <= a.y
            const allApart = shown => {
                for (let i = 0; i < shown.length; ++i)
                    for (let j = i + 1; j < shown.length; ++j)
                        if (!apart(rect(shown[i]), rect(shown[j])))
                            return false
                return true
            }
            tryVerify(() => allApart(items), 2000, "none covers another")
            const cardRect = rect(card)
            verify(cardRect.y >= 0 && cardRect.x + cardRect.width <= view.width - 12, "within the window")

            keyClick(Qt.Key_J, Qt.ControlModifier)
            const dock = rect(findChild(view, "mainwindow.copilot-panel"))
            const shown = items.slice(0, 3)
            tryVerify(() => allApart(shown) && shown.every(item => apart(rect(item), dock)), 2000,
                      "beside the docked co-pilot")
        }

        // Escape with the keys anywhere in the getting-started card closes it as its close
        // button does, and hands the keys back to the pill.
        function test_escapeClosesTheChecklistCard_data() {
            return [
                { tag: "close button", control: "onboarding.panel.close" },
                { tag: "skip", control: "onboarding.panel.skip" }
            ]
        }
        function test_escapeClosesTheChecklistCard(data) {
            const view = makeView()
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            const checklist = layer.item.checklist
            const pill = findChild(layer.item, "onboarding.panel.pill")
            tryVerify(() => pill.visible)
            pill.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(checklist.expanded)
            tryVerify(() => findChild(layer.item, "onboarding.panel.card") !== null)
            const card = findChild(layer.item, "onboarding.panel.card")
            tryVerify(() => findChild(card, "onboarding.panel.close").activeFocus)
            const control = findChild(card, data.control)
            control.forceActiveFocus(Qt.TabFocusReason)
            verify(control.activeFocus)
            keyClick(Qt.Key_Escape)
            verify(!checklist.expanded)
            verify(pill.activeFocus)
            tryVerify(() => !card.visible)
        }

        // The card opened by a click, beside the docked co-pilot: Escape closes the card, the
        // top-most thing on screen, wherever the keys are, and leaves the co-pilot and the keys
        // as they were; the next Escape closes the co-pilot.
        function test_escapeClosesTheClickedCardBeforeTheCoPilot() {
            const view = makeView()
            keyClick(Qt.Key_J, Qt.ControlModifier)
            verify(view.shell.dockVisible)
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            const checklist = layer.item.checklist
            const pill = findChild(layer.item, "onboarding.panel.pill")
            tryVerify(() => pill.visible)
            const keys = view.Window.activeFocusItem
            mouseClick(pill)
            verify(checklist.expanded)
            tryVerify(() => findChild(layer.item, "onboarding.panel.card") !== null)
            const card = findChild(layer.item, "onboarding.panel.card")
            tryCompare(card, "opacity", 1)
            keyClick(Qt.Key_Escape)
            verify(!checklist.expanded, "the card closes")
            verify(view.shell.coPilot.isOpen, "the co-pilot behind it stays")
            compare(view.Window.activeFocusItem, keys, "the keys stay where they were")
            tryVerify(() => !card.visible)
            keyClick(Qt.Key_Escape)
            verify(!view.shell.coPilot.isOpen)
        }

        // In the assistant the corner stack stands above the foot of the conversation: the
        // checklist never covers its Send button.
        function test_checklistStaysAboveTheAssistantsSendButton() {
            const view = makeView()
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            const pill = findChild(layer.item, "onboarding.panel.pill")
            view.shell.sidebar.mode = "pellora"
            tryVerify(() => findChild(view, "chat-composer-send") !== null)
            const send = findChild(view, "chat-composer-send")
            tryVerify(() => send.visible && pill.visible)
            const stack = findChild(view, "mainwindow.bottom-trailing")
            tryVerify(() => !findChild(view, "copilot-fab").visible)
            waitForItemPolished(stack)
            const at = pill.mapToItem(view, 0, 0, pill.width, pill.height)
            const sendTop = send.mapToItem(view, 0, 0).y
            verify(at.y + at.height <= sendTop, "the pill ends at " + (at.y + at.height) + ", Send starts at " + sendTop)
        }

        // Each toast starts a full ring, even one that repeats the last toast's action and job.
        function test_aRepeatedToastStartsAFullRing() {
            const view = makeView()
            const toast = findChild(view, "mainwindow.action-toast")
            toast.reduceMotion = false
            testWorld.presentActionToast(view.shell, 3, "check_later", "Product Manager")
            verify(toast.visible)
            tryVerify(() => toast.progress < 0.95, 2000)
            testWorld.presentActionToast(view.shell, 3, "check_later", "Product Manager")
            compare(toast.progress, 1)
        }

        // The window's symbol buttons are buttons a reader hears by name; Tab reaches each,
        // and a click, Return or Space each press it once.
        function test_theSymbolButtonsArePressedOnceByEachWay_data() {
            const ways = [
                { way: "click", press: control => mouseClick(control) },
                { way: "Return", press: () => keyClick(Qt.Key_Return) },
                { way: "Space", press: () => keyClick(Qt.Key_Space) }
            ]
            const controls = [
                { control: "mainwindow.toggle-sidebar", name: "Hide sidebar", tip: false,
                  done: view => view.shell.isSidebarCollapsed ? 1 : 0 },
                // Reached from its place in the Tab order, right after the sidebar button.
                { control: "sidebar.coachMark.dismiss", name: "Dismiss sidebar tip", tip: true,
                  done: view => view.shell.isSidebarCoachMarkPresented ? 0 : 1 }
            ]
            const rows = []
            for (const control of controls) {
                for (const way of ways)
                    rows.push(Object.assign({ tag: control.name + ", " + way.way }, control, way))
            }
            return rows
        }
        function test_theSymbolButtonsArePressedOnceByEachWay(data) {
            const view = makeView()
            if (data.tip) {
                view.shell.isSidebarCoachMarkPresented = true
                tryVerify(() => findChild(view, "sidebar.coachMark").visible)
            }
            const control = findChild(view, data.control)
            verify(control.visible)
            KeyboardChecks.verifyNamedButton(this, testWorld.accessibleNode(control), data.name)
            if (data.tip) {
                findChild(view, "mainwindow.toggle-sidebar").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Tab)
                verify(control.activeFocus, "Tab reaches the control")
            } else {
                KeyboardChecks.tabTo(this, control)
            }
            compare(data.done(view), 0)
            data.press(control)
            compare(data.done(view), 1, "pressed once")
        }

        function test_sidebarButtonHidesTheSidebar() {
            const view = makeView()
            const sidebar = findChild(view, "mainwindow.sidebar")
            verify(sidebar.visible)
            mouseClick(findChild(view, "mainwindow.toggle-sidebar"))
            verify(!sidebar.visible)
            verify(view.shell.isSidebarCollapsed)
            mouseClick(findChild(view, "mainwindow.toggle-sidebar"))
            verify(sidebar.visible)
        }

        // The sidebar tip, at the head of the sidebar's column, takes its place in the Tab
        // order right after the sidebar button it points at, from either side, and nowhere
        // else; Escape dismisses it for good, as its button does, and hands the keys back to
        // the sidebar button.
        function test_theSidebarTipIsReachedByTabAndDismissedByEscape() {
            const view = makeView()
            view.shell.isSidebarCoachMarkPresented = true
            const tip = findChild(view, "sidebar.coachMark")
            tryVerify(() => tip.visible)
            const sidebarButton = findChild(view, "mainwindow.toggle-sidebar")
            const dismiss = findChild(tip, "sidebar.coachMark.dismiss")

            const stops = TabWalk.walk(this, TabWalk.topOf(view), sidebarButton, { limit: 2 })
            compare(stops.length, 2)
            compare(stops[0].item, dismiss)
            verify(stops[0].ring, "the tip's button shows that it has the keys")
            verify(stops[0].inView)
            const after = stops[1].item
            verify(after !== sidebarButton && !TabWalk.isInside(after, tip), TabWalk.describe(after))
            // Once round the window by Tab, back to the sidebar button: the tip is one stop.
            const round = TabWalk.walk(this, TabWalk.topOf(view), sidebarButton)
            verify(round.some(stop => stop.item === sidebarButton), round.map(stop => TabWalk.describe(stop.item)).join(", "))
            compare(round.filter(stop => TabWalk.isInside(stop.item, tip)).length, 1)
            after.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Backtab)
            verify(dismiss.activeFocus, "Shift+Tab comes back to the tip")
            keyClick(Qt.Key_Backtab)
            verify(sidebarButton.activeFocus, "and goes on to the sidebar button")

            keyClick(Qt.Key_Tab)
            verify(dismiss.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !tip.visible)
            verify(!view.shell.isSidebarCoachMarkPresented)
            verify(sidebarButton.activeFocus, "the keys go back to the sidebar button")
            // Dismissed, not merely closed: the tip does not come back.
            view.shell.presentSidebarCoachMarkIfNeeded()
            testWorld.advanceClock(1)
            verify(!view.shell.isSidebarCoachMarkPresented)
            keyClick(Qt.Key_Tab)
            verify(!TabWalk.isInside(TabWalk.activeFocusItem(view), tip))
        }

        // The tip going while its button has the keys hands them to the sidebar button, not to
        // the window: pressed with Space (dismissed for good), or the sidebar hidden under it
        // (only closed; it comes back with the sidebar).
        function test_theSidebarTipGivesTheKeysBack_data() {
            return [
                { tag: "Space on its button", key: Qt.Key_Space, dismissed: true },
                { tag: "the sidebar hidden", key: 0, dismissed: false }
            ]
        }
        function test_theSidebarTipGivesTheKeysBack(data) {
            const view = makeView()
            view.shell.isSidebarCoachMarkPresented = true
            const tip = findChild(view, "sidebar.coachMark")
            tryVerify(() => tip.visible)
            const sidebarButton = findChild(view, "mainwindow.toggle-sidebar")
            sidebarButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(findChild(tip, "sidebar.coachMark.dismiss").activeFocus)
            if (data.key)
                keyClick(data.key)
            else
                view.shell.toggleSidebar()
            tryVerify(() => !tip.visible)
            verify(!view.shell.isSidebarCoachMarkPresented)
            verify(sidebarButton.activeFocus, TabWalk.describe(TabWalk.activeFocusItem(view)))
            if (!data.key)
                view.shell.toggleSidebar()
            testWorld.advanceClock(1)
            compare(view.shell.isSidebarCoachMarkPresented, !data.dismissed)
        }

        // Between two job folders the switch's first frame draws the folder's rows, and the
        // detail follows with the next frame; from elsewhere, or out of sight, it follows at
        // once.
        function test_folderSwitchDetailFollows_data() {
            return [
                { tag: "job folder to job folder", from: "newJobs", to: "checkLater", hidden: false, held: true },
                { tag: "tracker to a job folder", from: "tracker", to: "checkLater", hidden: false, held: false },
                { tag: "a job folder to the tracker", from: "newJobs", to: "tracker", hidden: false, held: false },
                { tag: "out of sight", from: "newJobs", to: "checkLater", hidden: true, held: false },
                { tag: "hidden while held", from: "newJobs", to: "checkLater", hidden: false, held: true, hideWhileHeld: true }
            ]
        }
        function test_folderSwitchDetailFollows(data) {
            const view = makeView()
            const column = findChild(view, "mainwindow.detail-column")
            view.shell.sidebar.setSection(data.from, true, true)
            waitForRendering(view)
            column.visible = !data.hidden
            view.shell.sidebar.setSection(data.to, true, true)
            compare(column.holdsDetail, data.held)
            if (data.hideWhileHeld) {
                column.visible = false
                compare(column.holdsDetail, false)
            }
            // Held only until the next frame is out, then the sidebar's job again.
            tryCompare(column, "holdsDetail", false)
            compare(column.shownDetailJobId, view.shell.sidebar.detailJobId)
            column.visible = true
        }

        // The first job the detail column shows has its screen made after the frame that
        // shows the choice (at a start, the rows the job came with), so that frame does not
        // wait for the detail's making.
        function test_firstJobsDetailFollowsTheFrameOfItsChoice() {
            const view = makeView()
            // The feed's own first answer (no jobs) is in: it would take back a job chosen
            // before it.
            verify(testWorld.settle())
            const window = view.Window.window
            compare(findChild(view, "mainwindow.job-detail"), null)
            let madeAtSwap = null
            const swapped = () => {
                if (madeAtSwap === null)
                    madeAtSwap = findChild(view, "mainwindow.job-detail") !== null
            }
            window.frameSwapped.connect(swapped)
            view.shell.sidebar.selectJob(101)
            compare(view.shell.sidebar.detailJobId, 101)
            compare(findChild(view, "mainwindow.job-detail"), null)
            tryVerify(() => madeAtSwap !== null)
            window.frameSwapped.disconnect(swapped)
            compare(madeAtSwap, false)
            tryVerify(() => findChild(view, "mainwindow.job-detail") !== null)
            const detail = findChild(view, "mainwindow.job-detail")
            verify(detail.visible)
            compare(detail.jobId, 101)
            verify(!findChild(view, "mainwindow.empty-detail").visible)
        }

        function test_emptyDetailButtonSelectsItsFolder() {
            const view = makeView()
            view.shell.sidebar.setSection("applied", true, true)
            const empty = findChild(view, "mainwindow.empty-detail")
            verify(empty.visible)
            compare(empty.item.title, "No confirmed applications yet")
            mouseClick(findChild(empty, "primaryButton"))
            compare(view.shell.sidebar.selectedSection, "checkLater")
            view.shell.sidebar.setSection("applying", true, true)
            compare(findChild(view, "mainwindow.empty-detail").item.highlights[0],
                    "After about an hour, we’ll ask if you actually applied")
        }

        // Each job folder shows its own empty detail, whose button opens the folder it names;
        // a section of another kind shows none, and coming back shows the folder's again.
        // (Best Match is never shown: the shell turns it into New Jobs.)
        function test_eachJobFolderHasItsOwnEmptyDetail_data() {
            return [
                { tag: "newJobs", title: "Choose a job to get started", target: "checkLater" },
                { tag: "checkLater", title: "Choose a saved job", target: "newJobs" },
                { tag: "applying", title: "No jobs in Applying", target: "newJobs" },
                { tag: "applied", title: "No confirmed applications yet", target: "checkLater" },
                { tag: "notInterested", title: "No skipped jobs", target: "newJobs" }
            ]
        }
        function test_eachJobFolderHasItsOwnEmptyDetail(data) {
            const view = makeView()
            view.shell.sidebar.setSection(data.tag, true, true)
            const empty = findChild(view, "mainwindow.empty-detail")
            tryVerify(() => empty.visible && empty.item !== null)
            compare(empty.item.title, data.title)
            view.shell.sidebar.setSection("tracker", true, true)
            verify(!empty.visible)
            view.shell.sidebar.setSection(data.tag, true, true)
            tryVerify(() => empty.visible)
            compare(empty.item.title, data.title)
            mouseClick(findChild(empty, "primaryButton"))
            compare(view.shell.sidebar.selectedSection, data.target)
        }

        // "All" to "Favs" in the sidebar: the company list answers the change by choosing the
        // first of its favourites (loaded before, so at once) while the change is still being
        // told. The detail shows that company, not the empty state beside a highlighted row,
        // and a click on another favourite and back on it opens each.
        function test_favouritesAfterAllShowTheHighlightedCompany() {
            const company = (id, name, favorite) => ({ id: id, name: name, domain: name.toLowerCase() + ".com",
                                                        total_job_count: 10 - id, is_favorite: favorite })
            const companies = [company(1, "Acme", false), company(2, "Beta", true), company(3, "Cobalt", true)]
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: companies })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200,
                            { success: true, companies: companies.filter(c => c.is_favorite) })
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const shell = testWorld.makeMainViewModel()
            const sidebar = shell.sidebar
            const columns = createTemporaryObject(companyColumnsComponent, root, {
                shell: shell, viewModel: testWorld.makeCompaniesViewModel("all") })
            verify(columns)
            const list = columns.list
            const detail = findChild(columns, "mainwindow.company-detail")
            const empty = findChild(columns, "mainwindow.empty-company")
            const shownCompany = () => sidebar.selectedCompany === undefined ? undefined : sidebar.selectedCompany.id
            // Both lists were looked at once; the user last chose a company that is no favourite.
            for (const section of ["companyFavs", "companyAll"]) {
                sidebar.selectedSection = section
                tryVerify(() => !list.viewModel.isLoading && !list.viewModel.isRefreshing
                                && list.viewModel.loadedCount === (section === "companyFavs" ? 2 : 3), 5000)
                verify(testWorld.settle())
            }
            list.select(1)
            compare(shownCompany(), 1)

            sidebar.selectedSection = "companyFavs"
            compare(list.mode, "favorites")
            compare(list.selectedCompanyId, 2, "the first favourite is highlighted at once")
            compare(shownCompany(), 2, "and it is the detail's company")
            verify(testWorld.settle())
            compare(list.selectedCompanyId, 2)
            compare(shownCompany(), 2)
            verify(!empty.shown, "no empty state beside the highlighted row")
            tryVerify(() => detail.item !== null && detail.item.company.id === 2, 5000)

            const rows = findChild(list, "companies.rows")
            waitForItemPolished(rows)
            for (const [index, id] of [[1, 3], [0, 2]]) {
                const row = rows.itemAtIndex(index)
                mouseClick(row, 40, row.height / 2)
                compare(list.selectedCompanyId, id)
                compare(shownCompany(), id)
                tryVerify(() => detail.item !== null && detail.item.company.id === id, 5000)
            }
        }

        function test_applyCardAnswersThroughTheCoordinator() {
            const view = makeView()
            testWorld.presentApplyPrompt(view.shell, 5, "Designer", "Acme", 87)
            const card = findChild(view, "mainwindow.apply-confirmation")
            verify(card)
            compare(findChild(card, "jobTitle").text, "Designer")
            compare(findChild(card, "scoreText").text, "87%")
            mouseClick(findChild(card, "mainwindow.apply-confirmation-open-job"))
            compare(view.shell.sidebar.detailJobId, 5)
            verify(findChild(view, "mainwindow.apply-confirmation"), "the card stays for its own job")
            mouseClick(findChild(view, "mainwindow.apply-confirmation-not-yet"))
            verify(!view.shell.showsApplyConfirmation)
        }

        function test_filterPanelSuppressesJobKeysWhileOnScreen() {
            const view = makeView()
            view.shell.searchFocusWorkspace.isFilterPanelOpen = true
            verify(MainWindowCoordinator.suppressesJobActionShortcuts)
            view.destroy()
            tryVerify(() => !MainWindowCoordinator.suppressesJobActionShortcuts)
        }

        // A sheet open over the window holds the keys: the toast's undo, the docked co-pilot's
        // Escape and the palette's Ctrl+K leave it alone (a palette opened behind the sheet
        // would take its Return and run a command unseen), and act again once it has closed
        // with its own Escape. (The shown job's triage keys: tst_jobdetailview.)
        function test_aSheetOverTheWindowHoldsTheKeys() {
            const view = makeView()
            const undoPath = "/api/roleseek/jobs/3/action"
            testWorld.reply("POST", undoPath, 200, { success: true })
            view.shell.sidebar.setSection("checkLater", true, true)
            keyClick(Qt.Key_J, Qt.ControlModifier)
            verify(view.shell.coPilot.isOpen)
            testWorld.presentActionToast(view.shell, 3, "check_later", "Product Manager")

            const sheet = createTemporaryObject(sheetComponent, view)
            sheet.open()
            tryVerify(() => sheet.opened && sheet.activeFocus)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            verify(!view.shell.palette.isPresented, "no palette behind the sheet")
            keyClick(Qt.Key_Return)
            compare(view.shell.sidebar.selectedSection, "checkLater")
            verify(sheet.visible)
            keyClick(Qt.Key_Z)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(view.shell.coPilot.isOpen, "the sheet's Escape is its own")
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", undoPath), 0)

            view.forceActiveFocus()
            keyClick(Qt.Key_Z)
            tryVerify(() => testWorld.requestCount("POST", undoPath) === 1)
            keyClick(Qt.Key_Escape)
            verify(!view.shell.coPilot.isOpen)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            verify(view.shell.palette.isPresented)
            keyClick(Qt.Key_Escape)
            verify(!view.shell.palette.isPresented)
        }

        // The checklist's "Choose your job functions" opens the main window's settings at that
        // card, the settings window open beside it or not: the request is the main window's,
        // and the other window's screen stays where it was.
        function test_theChecklistOpensSettingsAtTheJobFunctions_data() {
            return [
                { tag: "settings window closed", settingsWindow: false },
                { tag: "settings window open", settingsWindow: true }
            ]
        }
        function test_theChecklistOpensSettingsAtTheJobFunctions(data) {
            const view = makeView()
            const other = data.settingsWindow
                ? createTemporaryObject(settingsWindowComponent, root, { appState: view.shell.appState }) : null
            if (other) {
                other.screen.shown = true
                waitForRendering(other.screen)
            }
            const layer = findChild(view, "mainwindow.onboarding-panel-layer")
            tryVerify(() => layer.item !== null)
            layer.item.checklist.go(1)
            compare(view.shell.sidebar.selectedSection, "settings")
            const pane = findChild(view, "mainwindow.settings-pane")
            tryVerify(() => pane.item !== null && pane.item.shown)
            const screen = pane.item
            waitForRendering(screen)
            const card = findChild(screen, "settings.job-functions")
            verify(screen.scroller.contentY > 0, "scrolled down to the card")
            const top = card.mapToItem(screen.scroller, 0, 0).y
            verify(top >= 0 && top <= 40, "the job functions at the top: " + top)
            if (other)
                compare(other.screen.scroller.contentY, 0)
            compare(SettingsNavigation.requestedCard, "", "the request was taken")
            root.Window.window.requestActivate()
            tryVerify(() => root.Window.window.active)
        }

        // An update offer shows in the main window as its toast, and each of the toast's
        // buttons answers through the update service: restart installs, close dismisses and
        // takes the toast away, see changes opens the release notes and leaves the offer.
        function test_anUpdateOfferIsAnsweredFromTheToast_data() {
            return [
                { tag: "restart now", informationOnly: false, button: "updates.toast-restart", choices: ["install"], opens: 0 },
                { tag: "close", informationOnly: false, button: "updates.toast-dismiss", choices: ["dismiss"], opens: 0 },
                { tag: "see changes", informationOnly: false, button: "updates.toast-see-changes", choices: [], opens: 1 },
                { tag: "see changes, nothing to install", informationOnly: true, button: "updates.toast-see-changes",
                  choices: [], opens: 1 }
            ]
        }
        function test_anUpdateOfferIsAnsweredFromTheToast(data) {
            const view = makeView(true)
            const layer = findChild(view, "mainwindow.update-toast-layer")
            verify(layer && !layer.active)
            testWorld.offerUpdate("2.0.0", data.informationOnly)
            tryVerify(() => layer.item !== null && layer.opacity === 1 && layer.offset === 0)
            const toast = layer.item
            compare(toast.Accessible.name, "New Pellora update available, version 2.0.0 (6)")
            compare(findChild(toast, "updates.toast-restart").visible, !data.informationOnly)
            const opened = testWorld.openedUrlCount
            mouseClick(findChild(toast, data.button))
            compare(testWorld.updateChoices(), data.choices)
            compare(testWorld.openedUrlCount - opened, data.opens)
            if (data.choices[0] === "dismiss")
                tryVerify(() => !layer.active)
            else
                verify(view.shell.updates.hasPendingUpdate)
        }

        function test_infoToastShowsPlainTextAndCloses() {
            const view = makeView()
            view.shell.showInfoToast("<b>Saved</b>")
            const toast = findChild(view, "mainwindow.info-toast")
            verify(toast.visible)
            compare(findChild(toast, "message").textFormat, Text.PlainText)
            mouseClick(findChild(toast, "mainwindow.info-toast-close"))
            verify(!toast.visible)
        }

        // The toast's close button is reached by Tab, shows its ring and is pressed by Space.
        function test_infoToastClosesFromTheKeyboard() {
            const view = makeView()
            view.shell.showInfoToast("Saved")
            const toast = findChild(view, "mainwindow.info-toast")
            verify(toast.visible)
            KeyboardChecks.verifyTabReachesWithARing(testCase, findChild(toast, "mainwindow.info-toast-close"), toast)
            keyClick(Qt.Key_Space)
            verify(!toast.visible)
        }
            // The shell's keys act only in its own window: Ctrl+K and Return typed in another
        // window of the application (the keyboard shortcuts window) leave it alone.
        function test_keysOfAnotherWindowLeaveTheShellAlone() {
            const view = makeView()
            const main = root.Window.window
            const activate = window => {
                window.requestActivate()
                tryVerify(() => window.active)
            }
            const other = createTemporaryObject(otherWindowComponent, root)
            verify(other)
            activate(other)
            testWorld.keyClickIn(other, Qt.Key_K, Qt.ControlModifier)
            verify(!view.shell.palette.isPresented)
            activate(main)
            testWorld.keyClickIn(main, Qt.Key_K, Qt.ControlModifier)
            verify(view.shell.palette.isPresented)
            const section = view.shell.sidebar.selectedSection
            activate(other)
            testWorld.keyClickIn(other, Qt.Key_Down)
            testWorld.keyClickIn(other, Qt.Key_Return)
            verify(view.shell.palette.isPresented)
            compare(view.shell.palette.selectedIndex, 0)
            compare(view.shell.sidebar.selectedSection, section)
            testWorld.keyClickIn(other, Qt.Key_Escape)
            verify(view.shell.palette.isPresented)
            activate(main)
            testWorld.keyClickIn(main, Qt.Key_Escape)
            verify(!view.shell.palette.isPresented)
        }
    }
}
