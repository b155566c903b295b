import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/ListingAddresses.js" as ListingAddresses
import "../../harness/TabWalk.js" as TabWalk

// The search focus workspace column, its manager sheet and the filter slide-in over the
// real workspace model on the loopback backend.
Item {
    id: root
    width: 420
    height: 640

    Component {
        id: columnComponent
        SearchFocusWorkspaceColumn { anchors.fill: parent }
    }
    Component {
        id: slideInComponent
        SearchFocusFilterSlideIn { anchors.fill: parent }
    }

    TestCase {
        name: "SearchFocusWorkspace"
        when: windowShown

        readonly property string focusesPath: "/api/roleseek/search-focuses"
        readonly property string jobsPath: "/api/roleseek/jobs"

        function job(id, title) {
            return { id: id, title: title || ("Role " + id), companyName: "Acme", companyId: 1 }
        }
        function jobs(ids, hasMore) {
            return { success: true, jobs: ids.map(id => job(id)), hasMore: hasMore === true }
        }
        function focusJson(id, name) {
            return { id: id, name: name || ("Focus " + id), query: "Platform work", enabled: true, status: "ready" }
        }

        function makeColumn(focuses, page) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", focusesPath, 200, { success: true, focuses: focuses })
            testWorld.reply("GET", jobsPath, 200, page)
            const shell = testWorld.makeMainViewModel()
            const column = createTemporaryObject(columnComponent, root,
                                                 { workspace: shell.searchFocusWorkspace, sidebar: shell.sidebar })
            verify(column)
            verify(testWorld.settle())
            return column
        }
        function rowIds(column) {
            const model = column.workspace.visibleJobs
            const ids = []
            for (let i = 0; i < model.count; ++i)
                ids.push(model.get(i).jobId)
            return ids
        }

        // Tab reaches the search, the two buttons, the layer switches, the selector, the rows
        // as one stop and the footer, each with its ring and in view; Down opens the next job
        // and keeps its row in view.
        function test_tabWalk() {
            const ids = []
            for (let id = 10; id < 40; ++id)
                ids.push(id)
            const column = makeColumn([focusJson(1)], jobs(ids, true))
            const list = findChild(column, "searchFocus.jobList")
            waitForItemPolished(list)
            const stops = TabWalk.verifyWalk(this, column, null, { lists: [list] })
            const names = TabWalk.names(stops)
            for (const name of ["searchFocus.searchField", "searchFocus.focusesButton", "searchFocus.filtersButton",
                                "searchFocus.jobList"])
                verify(names.indexOf(name) >= 0, name + " in " + names)
            column.sidebar.selectJob(10)
            list.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(column.sidebar.selectedJobId, 11)
            for (let i = 0; i < 19; ++i)
                keyClick(Qt.Key_Down)
            compare(column.sidebar.selectedJobId, 30)
            const row = findChild(list, "feed.job-row.30")
            verify(row && row.showsFocus)
            verify(TabWalk.inView(row))
            keyClick(Qt.Key_Up)
            compare(column.sidebar.selectedJobId, 29)
        }

        function test_triageFollowsTheAppEvents() {
            const column = makeColumn([focusJson(1)], jobs([10, 11, 12]))
            compare(rowIds(column), [10, 11, 12])
            column.sidebar.selectJob(11)
            compare(column.sidebar.selectedJobId, 11)

            // Optimistic: the row leaves at once and the selection moves to its neighbour.
            AppEvents.pelloraJobStatusDidChange({ jobId: 11, action: "not_interested", isOptimistic: true })
            compare(rowIds(column), [10, 12])
            compare(column.sidebar.selectedJobId, 12)
            wait(0)
            compare(column.sidebar.selectedJobId, 12, "the list update keeps the replacement")
            compare(column.sidebar.detailJobId, 12)
            compare(findChild(column, "searchFocus.resultSummary").text, "2 jobs")

            // Undone: the list reloads and the job is offered again.
            AppEvents.pelloraActionReverted({ jobId: 11 })
            verify(testWorld.settle())
            compare(rowIds(column), [10, 11, 12])

            // Confirmed: the server no longer lists it.
            AppEvents.pelloraJobStatusDidChange({ jobId: 11, action: "not_interested", isOptimistic: true })
            testWorld.reply("GET", jobsPath, 200, jobs([10, 12]))
            AppEvents.pelloraActionConfirmed({ jobId: 11, action: "not_interested" })
            verify(testWorld.settle())
            compare(rowIds(column), [10, 12])

            // A hidden column hears nothing.
            column.shown = false
            AppEvents.pelloraJobStatusDidChange({ jobId: 10, action: "not_interested", isOptimistic: true })
            compare(rowIds(column), [10, 12])
        }

        // The workspace's rows take no triage from their menu (the keys and the detail's
        // buttons do it); its other items still act, the listing through the link gate.
        function test_rowMenuOffersNoTriageAndOpensTheListing() {
            const page = jobs([10, 11])
            page.jobs[1].jobUrl = "https://jobs.example/roles/11"
            const column = makeColumn([focusJson(1)], page)
            let row = null
            tryVerify(() => (row = findChild(column, "feed.job-row.11")) !== null && row.visible)
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            let menu = null
            tryVerify(() => (menu = findChild(row, "feed.row-menu")) !== null && menu.opened)
            for (const name of ["feed.menu.applied", "feed.menu.check-later", "feed.menu.not-interested", "feed.menu.undo"])
                verify(!findChild(menu, name).visible, name)
            const open = findChild(menu, "feed.menu.open")
            verify(open.visible && open.enabled)
            const before = testWorld.openedUrlCount
            open.triggered()
            compare(testWorld.openedUrlCount, before + 1)
            compare(testWorld.lastOpenedUrl(), "https://jobs.example/roles/11")
            tryVerify(() => !menu.visible)
            compare(rowIds(column), [10, 11], "no row left")

            // A job without an address has nothing to open.
            verify(!column.controller.openInBrowser(10))
            compare(testWorld.openedUrlCount, before + 1)
        }

        // A row's menu can open only an address the link gate opens (Open in Browser stands
        // greyed otherwise); any address there is may still be copied.
        function test_rowMenuOpensOnlyWhatTheLinkGateOpens_data() {
            return ListingAddresses.rows()
        }
        function test_rowMenuOpensOnlyWhatTheLinkGateOpens(data) {
            const page = jobs([10])
            page.jobs[0].jobUrl = data.url
            const column = makeColumn([focusJson(1)], page)
            let row = null
            tryVerify(() => (row = findChild(column, "feed.job-row.10")) !== null && row.visible)
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            let menu = null
            tryVerify(() => (menu = findChild(row, "feed.row-menu")) !== null && menu.opened)
            const open = findChild(menu, "feed.menu.open")
            verify(open.visible)
            compare(open.enabled, data.opens)
            compare(findChild(menu, "feed.menu.copy-link").enabled, data.url.length > 0)
            menu.close()
            tryVerify(() => !menu.visible)
        }

        function test_filterGenerationReloadsUnlessOnlyFocusesFeed() {
            const column = makeColumn([focusJson(1)], jobs([10]))
            testWorld.reply("GET", jobsPath, 200, jobs([10, 20]))
            BrowseFilterState.commitFilterChange(false)
            verify(testWorld.settle())
            compare(rowIds(column), [10, 20])
            column.workspace.startSetFiltersEnabled(false)
            verify(testWorld.settle())
            const before = testWorld.requestCount("GET", jobsPath)
            BrowseFilterState.commitFilterChange(false)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", jobsPath), before)
        }

        function test_searchHidesTheFooterAndNarrowsTheRows() {
            const column = makeColumn([focusJson(1)], { success: true, hasMore: true,
                                                    jobs: [job(1, "Data Engineer"), job(2, "Designer"), job(3, "Sales")] })
            const footer = findChild(column, "searchFocus.loadMore")
            verify(footer && footer.visible)
            const field = findChild(column, "searchFocus.searchField")
            mouseClick(field)
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_A)
            compare(column.workspace.searchText, "da")
            compare(rowIds(column), [1])
            verify(!footer.visible)
            compare(findChild(column, "searchFocus.resultSummary").text, "1 of 3 loaded")
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            verify(footer.visible)
        }

        // Each job newly selected counts as opened, the one the list selected by itself too; a
        // click records the tap only when a search, trimmed, narrows the list.
        // A click on a row leaves the keys in the rows, without the ring: Tab and Shift+Tab
        // go on from the list's place in the order.
        function test_aClickedRowKeepsTheKeysInTheList_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, step: 1 },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, step: -1 }
            ]
        }
        function test_aClickedRowKeepsTheKeysInTheList(data) {
            const column = makeColumn([focusJson(1)], jobs([10, 11, 12], false))
            const list = findChild(column, "searchFocus.jobList")
            waitForItemPolished(list)
            const stops = TabWalk.walk(this, column, null).map(stop => stop.item)
            const at = stops.findIndex(item => TabWalk.isInside(item, list))
            verify(at >= 0, stops.map(TabWalk.describe))
            let row = null
            tryVerify(() => (row = findChild(list, "feed.job-row.11")) !== null && row.visible)
            mouseClick(row)
            compare(column.sidebar.selectedJobId, 11)
            verify(list.activeFocus, "the rows hold the keys")
            verify(!row.showsFocus, "no ring after a click")
            keyClick(data.key, data.modifiers)
            compare(TabWalk.activeFocusItem(column), stops[(at + data.step + stops.length) % stops.length])
        }

        function test_openingAResultRecordsItsEvents_data() {
            return [
                { tag: "a word between spaces", search: "  Data ", query: "Data" },
                { tag: "only spaces", search: "   ", query: null },
                { tag: "no search", search: "", query: null }
            ]
        }
        function test_openingAResultRecordsItsEvents(data) {
            const column = makeColumn([focusJson(1)], { success: true,
                                                        jobs: [job(1, "Data Engineer"), job(2, "Data Analyst")] })
            const opened = () => testWorld.trackedEvents("job_opened")
            tryVerify(() => opened().length === 1)
            compare(opened()[0].job_id, 1)
            compare(opened()[0].section, "newJobs")
            compare(opened()[0].surface, "search_focus")

            column.workspace.searchText = data.search
            let row = null
            tryVerify(() => (row = findChild(column, "feed.job-row.2")) !== null && row.visible)
            mouseClick(row)
            compare(column.sidebar.selectedJobId, 2)
            compare(column.sidebar.detailJobId, 2)
            const taps = testWorld.trackedEvents("search_result_tapped")
            compare(taps.length, data.query === null ? 0 : 1)
            if (data.query !== null) {
                compare(taps[0].query, data.query)
                compare(taps[0].job_id, 2)
                compare(taps[0].section, "newJobs")
            }
            compare(opened().length, 2)
            compare(opened()[1].job_id, 2)
            compare(opened()[1].surface, "search_focus")

            // The job on view pressed again opens nothing new.
            mouseClick(row)
            compare(opened().length, 2)
        }

        function test_managerSheetLimitsAndCreatesOnce() {
            const column = makeColumn([], jobs([20]))
            compare(column.workspace.phase, "noFocuses")
            verify(findChild(column, "searchFocus.setupBanner").visible)
            mouseClick(findChild(column, "searchFocus.focusesButton"))
            const loader = findChild(column, "searchFocus.managerLoader")
            tryVerify(() => loader.item !== null)
            const sheet = loader.item
            tryVerify(() => sheet.opened)
            mouseClick(findChild(sheet.contentItem, "searchFocus.manager.new"))
            const editor = sheet.editor
            verify(editor.isCreating)
            const create = findChild(sheet.contentItem, "searchFocus.editor.create")

            editor.draftName = "   "
            editor.draftQuery = "Infra"
            verify(!create.enabled, "spaces only is no name")
            editor.draftName = "x".repeat(61)
            compare(editor.nameCount, 60)
            editor.draftName = "👩‍💻" + "y".repeat(59) + "z"
            compare(editor.nameCount, 60)
            verify(editor.draftName.startsWith("👩‍💻"))
            verify(!editor.draftName.endsWith("z"))

            // A refusal keeps the editor with the server's message.
            testWorld.reply("POST", focusesPath, 200, { success: false, error: "Too many focuses" })
            mouseClick(create)
            verify(testWorld.settle())
            compare(findChild(sheet.contentItem, "searchFocus.editor.error").text, "Too many focuses")
            verify(editor.isCreating)

            // Two quick presses send one create.
            testWorld.replyHeld("POST", focusesPath, 200, { success: true, focus: focusJson(4, "Platform") }, "create")
            testWorld.reply("GET", focusesPath, 200, { success: true, focuses: [focusJson(4, "Platform")] })
            editor.save()
            editor.save()
            verify(editor.isSaving)
            compare(sheet.closePolicy, Popup.NoAutoClose)
            testWorld.release("create")
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", focusesPath), 2)
            verify(!editor.isCreating)
            compare(editor.draftName, "")
            compare(column.workspace.phase, "ready")
            verify(findChild(sheet.contentItem, "searchFocus.manager.row.4"))
            sheet.close()
            tryVerify(() => !column.workspace.isManagerOpen)
        }

        // Typed past their limits, the fields are cut back and still follow the editor: a
        // created focus leaves them empty for the next one.
        function test_fieldsCutAtTheirLimitsStillFollowTheEditor() {
            const column = makeColumn([], jobs([20]))
            mouseClick(findChild(column, "searchFocus.focusesButton"))
            const loader = findChild(column, "searchFocus.managerLoader")
            tryVerify(() => loader.item !== null)
            const sheet = loader.item
            tryVerify(() => sheet.opened)
            mouseClick(findChild(sheet.contentItem, "searchFocus.manager.new"))
            const editor = sheet.editor
            const name = findChild(sheet.contentItem, "searchFocus.editor.name")
            const query = findChild(sheet.contentItem, "searchFocus.editor.query")
            editor.draftName = "n".repeat(editor.nameLimit)
            editor.draftQuery = "q".repeat(editor.queryLimit)
            for (const field of [name, query]) {
                field.forceActiveFocus()
                field.cursorPosition = field.text.length
                keyClick(Qt.Key_X)
                verify(!field.text.endsWith("x"), "cut at the limit")
            }
            compare(name.text.length, editor.nameLimit)
            compare(query.text.length, editor.queryLimit)

            testWorld.reply("POST", focusesPath, 200, { success: true, focus: focusJson(4, "Platform") })
            testWorld.reply("GET", focusesPath, 200, { success: true, focuses: [focusJson(4, "Platform")] })
            mouseClick(findChild(sheet.contentItem, "searchFocus.editor.create"))
            verify(testWorld.settle())
            verify(!editor.isCreating)
            mouseClick(findChild(sheet.contentItem, "searchFocus.manager.new"))
            compare(findChild(sheet.contentItem, "searchFocus.editor.name").text, "")
            compare(findChild(sheet.contentItem, "searchFocus.editor.query").text, "")
            editor.draftName = "Platform again"
            compare(findChild(sheet.contentItem, "searchFocus.editor.name").text, "Platform again")
            sheet.close()
            tryVerify(() => !column.workspace.isManagerOpen)
        }

        // The sheet takes the keyboard, "New focus" puts it in the name, and a click beside
        // the sheet leaves it open with what was typed.
        // The manager raised from the selector's menu closes by Escape and gives the keys
        // back to the selector, not to the closed menu's item: with its ring when the keyboard
        // raised it, without when the pointer did.
        function test_theManagerFromTheSelectorMenuGivesTheKeysBackToIt_data() {
            return [{ tag: "by the keys", byKeys: true }, { tag: "by clicks", byKeys: false }]
        }
        function test_theManagerFromTheSelectorMenuGivesTheKeysBackToIt(data) {
            const column = makeColumn([focusJson(1)], jobs([20]))
            const selector = findChild(column, "searchFocus.selector")
            tryVerify(() => selector.visible)
            const menu = findChild(column, "searchFocus.selectorMenu")
            if (data.byKeys) {
                selector.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(selector)
            }
            tryVerify(() => menu.opened)
            const manage = findChild(menu.contentItem, "searchFocus.selector.manage")
            if (data.byKeys) {
                for (let press = 0; press < 4 && menu.itemAt(menu.currentIndex) !== manage; ++press)
                    keyClick(Qt.Key_Down)
                compare(menu.itemAt(menu.currentIndex), manage)
                keyClick(Qt.Key_Return)
            } else {
                waitForItemPolished(menu.contentItem)
                mouseClick(manage)
            }
            const loader = findChild(column, "searchFocus.managerLoader")
            tryVerify(() => loader.item !== null && loader.item.opened && loader.item.activeFocus)
            tryVerify(() => !menu.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !column.workspace.isManagerOpen)
            tryVerify(() => selector.activeFocus, 1000, "the keys are back at the selector")
            compare(KeyboardChecks.ringShows(this, selector), data.byKeys)
        }

        function test_managerSheetHoldsTheKeysAndItsDrafts() {
            const column = makeColumn([], jobs([20]))
            mouseClick(findChild(column, "searchFocus.focusesButton"))
            const loader = findChild(column, "searchFocus.managerLoader")
            tryVerify(() => loader.item !== null)
            const sheet = loader.item
            tryVerify(() => sheet.opened && sheet.activeFocus)
            mouseClick(findChild(sheet.contentItem, "searchFocus.manager.new"))
            const name = findChild(sheet.contentItem, "searchFocus.editor.name")
            verify(name.activeFocus)
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_A)
            compare(sheet.editor.draftName, "da")
            mouseClick(root, 4, 4)
            verify(sheet.opened)
            compare(sheet.editor.draftName, "da")
            compare(name.text, "da")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !column.workspace.isManagerOpen)
        }

        function test_slideInReopenedWithinItsExitStaysOpen() {
            const column = makeColumn([focusJson(1)], jobs([10]))
            const workspace = column.workspace
            workspace.openFilterPanel()
            const slideIn = createTemporaryObject(slideInComponent, root, { workspace: workspace })
            verify(workspace.isFilterPanelSlidIn)
            compare(findChild(slideIn, "searchFocus.filterPanel.more.value").text, "No additional filters")
            compare(findChild(slideIn, "searchFocus.filterPanel.description").text,
                    "Your saved filters and Search Focuses both contribute results.")
            keyClick(Qt.Key_Escape)
            verify(!workspace.isFilterPanelSlidIn)
            testWorld.advanceClock(0.2)
            verify(workspace.isFilterPanelOpen)
            workspace.markFilterPanelSlidIn()
            testWorld.advanceClock(0.2)
            verify(workspace.isFilterPanelOpen, "reopened within its exit, it stays")
            mouseClick(findChild(slideIn, "searchFocus.filterPanel.close"))
            testWorld.advanceClock(0.3)
            verify(!workspace.isFilterPanelOpen)
        }

        // The panel is modal: Tab and Shift+Tab go round its own controls, each showing its ring,
        // never to the column under its backdrop, with the Apply switch in the round or, where
        // it is off, without.
        function test_slideInHoldsTab_data() {
            return [
                { tag: "with Apply", filtersOnly: false,
                  names: ["searchFocus.filterPanel.applyToggle", "searchFocus.filterPanel.close", "searchFocus.filterPanel.edit"] },
                { tag: "filters only", filtersOnly: true,
                  names: ["searchFocus.filterPanel.close", "searchFocus.filterPanel.edit"] },
            ]
        }
        function test_slideInHoldsTab(data) {
            const column = makeColumn([focusJson(1)], jobs([10]))
            const workspace = column.workspace
            if (data.filtersOnly) {
                workspace.startSetFocusEnabled(false)
                tryCompare(workspace, "composition", "filtersOnly")
            }
            workspace.openFilterPanel()
            const slideIn = createTemporaryObject(slideInComponent, root, { workspace: workspace })
            const panel = findChild(slideIn, "searchFocus.filterPanel")
            tryVerify(() => panel.x === slideIn.width - panel.width, 2000, "the panel has slid in")
            for (const backwards of [false, true]) {
                const seen = []
                for (let press = 0; press < 2 * data.names.length; ++press) {
                    if (backwards)
                        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                    else
                        keyClick(Qt.Key_Tab)
                    const item = TabWalk.activeFocusItem(slideIn)
                    verify(item && TabWalk.isInside(item, slideIn), "press " + press + " stays in the panel: " + (item ? TabWalk.describe(item) : "none"))
                    verify(KeyboardChecks.ringShows(this, item), item.objectName + " shows it has the keys")
                    seen.push(item.objectName)
                }
                const round = backwards ? data.names.slice().reverse() : data.names
                const at = round.indexOf(seen[0])
                verify(at >= 0, seen[0])
                for (let i = 0; i < seen.length; ++i)
                    compare(seen[i], round[(at + i) % round.length], (backwards ? "Shift+Tab " : "Tab ") + i)
            }
        }

        // Focuses the server lists after a create, made while the list is behind the editor,
        // take the place of the rows shown: the list shown again, in a window of another size,
        // shows the new focuses alone, laid out one under the other.
        function test_focusesChangedBehindTheEditorAreLaidOutWhenShown() {
            const column = makeColumn([focusJson(1), focusJson(2), focusJson(3)], jobs([20]))
            mouseClick(findChild(column, "searchFocus.focusesButton"))
            const loader = findChild(column, "searchFocus.managerLoader")
            tryVerify(() => loader.item !== null && loader.item.opened)
            const sheet = loader.item
            const within = sheet.contentItem
            tryVerify(() => String(LayoutChecks.rowKeys(within, "searchFocus.manager.row.")) === "1,2,3")
            mouseClick(findChild(within, "searchFocus.manager.new"))
            const editor = sheet.editor
            verify(editor.isCreating)
            editor.draftName = "Platform"
            editor.draftQuery = "Infra"
            testWorld.reply("POST", focusesPath, 200, { success: true, focus: focusJson(4, "Platform") })
            testWorld.reply("GET", focusesPath, 200, { success: true, focuses: [focusJson(3), focusJson(4, "Platform")] })
            const window = root.Window.window
            const before = sheet.width
            window.width = 360
            editor.save()
            verify(testWorld.settle())
            verify(!editor.isCreating)
            tryVerify(() => sheet.width !== before)
            tryVerify(() => String(LayoutChecks.rowKeys(within, "searchFocus.manager.row.")) === "3,4", 5000,
                      "shown: " + LayoutChecks.rowKeys(within, "searchFocus.manager.row."))
            const rows = LayoutChecks.namedRows(within, "searchFocus.manager.row.")
            tryVerify(() => LayoutChecks.laidOutApart(rows, within)
                            && rows.every(row => Math.abs(row.width - (within.width - 28)) < 1),
                      5000, LayoutChecks.describe(rows, within) + " across " + within.width)
            sheet.close()
            tryVerify(() => !column.workspace.isManagerOpen)
        }
        function cleanup() { root.Window.window.width = root.width }
    }
}
