import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/ListingAddresses.js" as ListingAddresses

Item {
    id: root
    width: 900
    height: 700

    Component {
        id: listComponent
        JobListView { anchors.fill: parent }
    }

    Component {
        id: tallParent
        Item { width: 900; height: 1400 }
    }

    // The list column at its narrowest.
    Component {
        id: narrowParent
        Item { width: 380; height: 700 }
    }

    Component {
        id: hiddenParent
        Item { width: 900; height: 700; visible: false }
    }

    Component {
        id: rowComponent
        JobRow {
            width: 600
            index: 0; jobId: 5; title: "Staff Engineer"; companyName: "Acme"; logoUrl: ""
            jobFunction: "Engineering"; jobFunctionColor: "purple"; locationLabel: "Remote"; dateText: "5m ago"
            matchScore: 82; matchScoreColor: "34D399"; userStatus: "applying"; fundingBadge: "Seed"
            acceleratorBadge: "YC W21"; isNew: true; jobUrl: ""; opensListing: false; accessibilityLabel: "Staff Engineer, Acme"
            pendingRemoval: false
        }
    }

    TestCase {
        name: "JobListView"
        when: windowShown

        function makeList(section, board, refused, parentItem) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.serveJobBoard(board, refused || [])
            return openList(section, parentItem)
        }
        // The list of `section` over what the backend serves now.
        function openList(section, parentItem) {
            const sidebar = testWorld.makeSidebarViewModel()
            sidebar.setSection(section, true, true)
            const controller = testWorld.makeJobListController(sidebar)
            controller.section = section
            const view = createTemporaryObject(listComponent, parentItem || root, { controller: controller, appState: null })
            verify(view)
            tryVerify(() => controller.feed.hasLoadedSuccessfully && !controller.feed.isLoading, 5000)
            verify(testWorld.settle())
            view.forceActiveFocus()
            return view
        }
        function rowIds(feed) {
            const ids = []
            for (let i = 0; i < feed.count; ++i)
                ids.push(feed.jobAt(i).jobId)
            return ids
        }
        function departAndCommit(view) {
            // The departing row fades for 300 ms on the clock, then leaves the model.
            testWorld.advanceClock(0.3)
            verify(testWorld.settle())
        }

        function test_rowsAre56HighAndTheFirstIsOpened() {
            const view = makeList("newJobs", { "new": [1, 2, 3] })
            const list = findChild(view, "feed.job-list-rows")
            verify(list.visible)
            compare(list.count, 3)
            const row = findChild(view, "feed.job-row.1")
            verify(row)
            compare(row.height, 56)
            compare(view.controller.selectedJobId, 1)
            compare(view.controller.sidebar.detailJobId, 1)
            compare(findChild(view, "feed.sort-hint").text, "Sorted by newest activity")
        }

        // A whole folder triaged with the keyboard alone: the catalogue's keys act on the
        // selected row, the selection moves on to the next row, and the folder ends empty.
        function test_keyboardTriageThroughAWholeFolder() {
            const view = makeList("newJobs", { "new": [11, 12, 13, 14] })
            const keys = [ShortcutCatalog.inputKey("mark-applied"), ShortcutCatalog.inputKey("check-later"),
                          ShortcutCatalog.inputKey("not-interested")]
            keyClick(Qt.Key_Down)
            compare(view.controller.selectedJobId, 12)
            keyClick(Qt.Key_Up)
            compare(view.controller.selectedJobId, 11)
            for (let i = 0; i < 4; ++i) {
                const before = view.controller.selectedJobId
                keyClick(keys[i % 3])
                verify(view.controller.selectedJobId !== before)
                // Still listed, drawn as departing, until its fade ends.
                const departing = rowIds(view.feed).indexOf(before)
                verify(departing >= 0)
                verify(view.feed.jobAt(departing).pendingRemoval)
                departAndCommit(view)
                verify(rowIds(view.feed).indexOf(before) < 0, "job " + before + " left the folder")
            }
            compare(view.feed.count, 0)
            tryVerify(() => view.controller.contentState === "empty", 5000)
            compare(findChild(view, "feed.empty-state").item.title, "Inbox is clear")
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/11/action"), 1)
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/jobs/11/action").action, "confirm_applied")
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/jobs/12/action").action, "check_later")
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/jobs/13/action").action, "not_interested")
        }

        // A section switch empties the rows and fills them with the next folder's row by row:
        // the next folder still shows from its top with its first job open, and so does the
        // first folder when the user comes back to it.
        function test_sectionSwitchShowsTheNextFolderFromItsTop() {
            const newIds = []
            for (let id = 1; id <= 30; ++id)
                newIds.push(id)
            const view = makeList("newJobs", { "new": newIds, "check_later": [101, 102, 103] })
            const list = findChild(view, "feed.job-list-rows")
            view.controller.selectRow(25)
            tryVerify(() => list.contentY > list.originY)
            for (const [section, first, count] of [["checkLater", 101, 3], ["newJobs", 1, 30]]) {
                view.controller.sidebar.selectedSection = section
                view.controller.section = section
                tryVerify(() => view.controller.feed.count === count && view.controller.feed.jobAt(0).jobId === first, 5000)
                verify(testWorld.settle())
                compare(list.contentY, list.originY)
                compare(view.controller.selectedJobId, first)
                compare(view.controller.sidebar.detailJobId, first)
                compare(list.currentIndex, 0)
            }
        }

        // Into a folder whose first page is cached, the switch empties the rows and fills them
        // again within one call: the list is told of its content once, so the rows stay on
        // screen throughout, never hidden behind the loading placeholder or the empty state.
        function test_switchToACachedFolderKeepsItsRowsShown() {
            const view = makeList("newJobs", { "new": [1, 2, 3], "check_later": [101, 102] })
            const list = findChild(view, "feed.job-list-rows")
            const loading = findChild(view, "job-list-loading")
            // Check Later once, so that both folders' first pages are cached.
            view.controller.sidebar.selectedSection = "checkLater"
            view.controller.section = "checkLater"
            tryVerify(() => view.controller.feed.count === 2 && !view.controller.feed.isLoading, 5000)
            verify(testWorld.settle())

            const seen = []
            const noteRows = () => seen.push("rows visible: " + list.visible)
            const noteLoading = () => seen.push("loading visible: " + loading.visible)
            const noteState = () => seen.push("state: " + view.controller.contentState)
            list.visibleChanged.connect(noteRows)
            loading.visibleChanged.connect(noteLoading)
            view.controller.contentChanged.connect(noteState)
            for (const [section, first, count] of [["newJobs", 1, 3], ["checkLater", 101, 2]]) {
                view.controller.sidebar.selectedSection = section
                view.controller.section = section
                compare(view.controller.feed.jobAt(0).jobId, first, "filled from the cache within the switch")
                verify(list.visible)
                verify(testWorld.settle())
                compare(view.controller.feed.count, count)
            }
            list.visibleChanged.disconnect(noteRows)
            loading.visibleChanged.disconnect(noteLoading)
            view.controller.contentChanged.disconnect(noteState)
            compare(seen.filter((entry) => entry !== "state: rows"), [])
        }

        // A right-click makes the row's menu on demand; its Check Later sends the row away.
        function test_rightClickOpensTheRowMenu() {
            const view = makeList("newJobs", { "new": [41, 42] })
            const row = findChild(view, "feed.job-row.42")
            verify(row)
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            let menu = null
            tryVerify(() => (menu = findChild(row, "feed.row-menu")) !== null && menu.opened)
            const checkLater = findChild(menu, "feed.menu.check-later")
            verify(checkLater && checkLater.visible)
            checkLater.triggered()
            tryVerify(() => view.feed.jobAt(1).pendingRemoval)
            departAndCommit(view)
            compare(rowIds(view.feed), [41])
        }

        // Triage from the menu of a row other than the selected one: once the row has left,
        // the list highlights the job the detail column shows, and only that row.
        function test_menuTriageOfAnotherRowKeepsListAndDetailTogether() {
            const view = makeList("newJobs", { "new": [51, 52, 53, 54] })
            const list = findChild(view, "feed.job-list-rows")
            compare(view.controller.selectedJobId, 51)
            const row = findChild(view, "feed.job-row.53")
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            let menu = null
            tryVerify(() => (menu = findChild(row, "feed.row-menu")) !== null && menu.opened)
            findChild(menu, "feed.menu.check-later").triggered()
            verify(testWorld.settle()) // the server confirms while the row fades
            departAndCommit(view)
            compare(rowIds(view.feed), [51, 52, 54])
            const shown = view.controller.sidebar.detailJobId
            compare(view.controller.selectedJobId, shown)
            compare(list.currentIndex, rowIds(view.feed).indexOf(shown))
            for (const id of rowIds(view.feed))
                compare(findChild(view, "feed.job-row." + id).isSelected, id === shown, "row " + id)
        }

        function test_contextMenuTriageWithUndo() {
            const view = makeList("newJobs", { "new": [21, 22, 23] })
            view.controller.performRowAction("check_later", 22)
            compare(view.controller.selectedJobId, 23)
            verify(view.feed.jobAt(1).pendingRemoval)
            departAndCommit(view)
            compare(rowIds(view.feed), [21, 23])
            // Undo from the menu of the same job in Check Later brings it back to New.
            view.controller.section = "checkLater"
            tryVerify(() => view.feed.hasLoadedSuccessfully && view.feed.count === 1, 5000)
            verify(testWorld.settle())
            view.controller.performRowAction("undo", 22)
            departAndCommit(view)
            compare(view.feed.count, 0)
            view.controller.section = "newJobs"
            tryVerify(() => view.feed.hasLoadedSuccessfully && view.feed.count === 3, 5000)
            verify(rowIds(view.feed).indexOf(22) >= 0)
            verify(!view.feed.jobAt(rowIds(view.feed).indexOf(22)).pendingRemoval)
        }

        // A refresh the server refuses over shown rows: its words, however long, stay on the
        // strip's one line between the symbol and Retry, cut short.
        function test_aLongRefreshErrorStaysBesideRetry() {
            const view = makeList("newJobs", { "new": [41, 42] }, [], createTemporaryObject(narrowParent, root))
            const message = "We could not refresh your feed right now because of a temporary problem on our side.\nPlease try again in a few minutes."
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: false, error: message })
            view.feed.startRefresh()
            const banner = findChild(view, "feed.error-banner")
            tryVerify(() => banner.visible, 5000)
            const text = findChild(banner, "feed.error-banner.message")
            const retry = findChild(banner, "feed.error-banner.retry")
            compare(text.text, message)
            verify(text.x + text.width <= retry.x, text.x + text.width + " > " + retry.x)
            verify(text.truncated)
            verify(text.height <= banner.height, text.height)
            verify(retry.x + retry.width <= banner.width)
        }

        function test_serverRefusalRevertsTheTriage() {
            const view = makeList("newJobs", { "new": [31, 32, 33] }, [32])
            view.controller.performRowAction("not_interested", 32)
            verify(view.feed.jobAt(1).pendingRemoval)
            verify(testWorld.settle())
            // The revert came back before the fade ended: the row stays, drawn as before.
            compare(rowIds(view.feed), [31, 32, 33])
            verify(!view.feed.jobAt(1).pendingRemoval)
            testWorld.advanceClock(0.3)
            verify(testWorld.settle())
            compare(rowIds(view.feed), [31, 32, 33])
            compare(view.feed.jobAt(1).userStatus, "")
        }

        // The reload owed after a triage lands once the row has gone, with rows that differ
        // from those shown (jobs arrived or left meanwhile): the reader stays where they were,
        // on the job the list moved on to, as over the row's own removal.
        function test_reloadAfterATriageKeepsThePlaceAndTheSelection_data() {
            const without = (ids, gone) => ids.filter(id => gone.indexOf(id) < 0)
            return [
                { tag: "new jobs above", reloaded: ids => [901, 902].concat(without(ids, [21])).slice(0, 40) },
                { tag: "a job above and one below left", reloaded: ids => without(ids, [5, 21, 30]).slice(0, 40) },
                { tag: "rows reordered around it", reloaded: ids => {
                    const rest = without(ids, [21]).slice(0, 40)
                    return rest.slice(10, 20).concat(rest.slice(0, 10), rest.slice(20))
                } },
            ]
        }
        function test_reloadAfterATriageKeepsThePlaceAndTheSelection(data) {
            const ids = []
            for (let id = 1; id <= 60; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            list.contentY = list.originY + 20 * 56 - list.height / 2
            view.controller.selectRow(20)
            compare(view.controller.selectedJobId, 21)
            const card = id => ({ id: id, title: "Role " + id, company_name: "Company " + (id % 5),
                                  company_id: id % 5 + 1, job_url: "https://jobs.example.com/" + id,
                                  first_seen_at: "2026-01-01T10:00:00Z", match_score: 60 })
            const page = data.reloaded(ids)
            const loadsBefore = testWorld.requestCount("GET", "/api/roleseek/jobs")
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200,
                                { success: true, jobs: page.map(card), total: page.length, has_more: false }, "reload")
            keyClick(ShortcutCatalog.inputKey("check-later"))
            compare(view.controller.selectedJobId, 22)
            testWorld.advanceClock(0.3)
            tryVerify(() => rowIds(view.feed).indexOf(21) < 0)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/jobs") === loadsBefore + 1, 5000)
            const selectedAt = () => {
                const item = list.itemAtIndex(view.controller.selectedRow)
                return item && item.visible ? item.mapToItem(list, 0, 0).y : -1
            }
            waitForRendering(list)
            const before = selectedAt()
            verify(before >= 0 && before + 56 <= list.height, "the selected row is in view: " + before)
            testWorld.release("reload")
            tryVerify(() => rowIds(view.feed).join() === page.join(), 5000)
            verify(testWorld.settle())
            waitForRendering(list)
            compare(view.controller.selectedJobId, 22)
            compare(view.controller.sidebar.detailJobId, 22)
            compare(list.currentIndex, page.indexOf(22))
            compare(list.itemAtIndex(list.currentIndex).isSelected, true)
            compare(selectedAt(), before, "the selected row stays where the reader had it")
        }

        // A reader at the top of the folder stays at its top when the reload after a triage
        // brings a row above the job the list moved on to: the triaged job back (an undo) or a
        // new one. Holding the selected row in place scrolled that row and the first job out
        // of sight, as if the first job had gone.
        function test_reloadAtTheTopShowsARowThatCameAbove_data() {
            const without = (ids, gone) => ids.filter(id => gone.indexOf(id) < 0)
            return [
                { tag: "the triaged job back", reloaded: ids => ids.slice(0, 40) },
                { tag: "a new job above", reloaded: ids => [901].concat(without(ids, [2])).slice(0, 40) },
            ]
        }
        function test_reloadAtTheTopShowsARowThatCameAbove(data) {
            const ids = []
            for (let id = 1; id <= 60; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            view.controller.selectRow(1)
            compare(view.controller.selectedJobId, 2)
            compare(list.contentY, list.originY)
            const card = id => ({ id: id, title: "Role " + id, company_name: "Company " + (id % 5),
                                  company_id: id % 5 + 1, job_url: "https://jobs.example.com/" + id,
                                  first_seen_at: "2026-01-01T10:00:00Z", match_score: 60 })
            const page = data.reloaded(ids)
            const loadsBefore = testWorld.requestCount("GET", "/api/roleseek/jobs")
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200,
                                { success: true, jobs: page.map(card), total: page.length, has_more: false }, "reload")
            keyClick(ShortcutCatalog.inputKey("check-later"))
            compare(view.controller.selectedJobId, 3)
            testWorld.advanceClock(0.3)
            tryVerify(() => rowIds(view.feed).indexOf(2) < 0)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/jobs") === loadsBefore + 1, 5000)
            testWorld.release("reload")
            tryVerify(() => rowIds(view.feed).join() === page.join(), 5000)
            verify(testWorld.settle())
            waitForRendering(list)
            compare(view.controller.selectedJobId, 3)
            compare(list.currentIndex, page.indexOf(3))
            compare(list.contentY, list.originY, "the list stays at its top")
            verify(list.itemAtIndex(0).visible, "the first row is in view")
        }

        // The sidebar shows Best Match as the subset of the New count; the list is handed the
        // New count itself and cuts the same subset once, so both show the same size.
        function test_bestMatchShowsTheSidebarsSize() {
            const ids = []
            for (let id = 100; id < 150; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const sidebar = view.controller.sidebar
            sidebar.startLoadCounts(true)
            tryVerify(() => sidebar.badgeStates["newJobs"] && sidebar.badgeStates["newJobs"].state === "exact", 5000)
            view.controller.section = "bestMatch"
            tryVerify(() => view.feed.hasLoadedSuccessfully && !view.feed.isLoading, 5000)
            verify(testWorld.settle())
            compare(view.feed.count, 20)
            compare(view.feed.total, 20)
            compare(view.feed.bestMatchCountResolution, "exact")
            compare(findChild(view, "feed.sort-hint").visible, false)
        }

        // Rows made ahead while the list rests at the top carry the first scroll steps: no
        // step makes a new row (making rows is what made those frames slow).
        function test_firstScrollStepsRecycleRowsMadeAhead() {
            const ids = []
            for (let id = 200; id < 240; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            const rows = () => Array.from(list.contentItem.children).filter(item => item.objectName.startsWith("feed.job-row."))
            const madeAhead = Math.ceil((list.height + list.restingCacheBuffer) / 56)
            tryVerify(() => rows().length >= madeAhead, 5000, "rows made ahead of the first scroll")
            const made = rows()
            // Up to where the buffer's far edge starts to move on; past it, rows scrolled out
            // of the top are recycled as Qt's pool allows.
            const reach = list.restingCacheBuffer - list.scrollingCacheBuffer
            // A step moves the view before its buffer's binding narrows the buffer, so the list
            // may begin a row past the far edge; Qt makes that one in idle time, off the step's
            // frame (seen on a slow, sanitized build). Every row up to the edge is one made ahead.
            // A row is judged by where its index puts it: one still being made in idle time is
            // not placed yet and stands at y 0.
            const farEdge = list.height + list.restingCacheBuffer
            for (let step = 1; step * 3 * 56 <= reach; ++step) {
                list.contentY = list.originY + step * 3 * 56
                waitForRendering(list)
                for (const row of rows()) {
                    const at = row.index * 56
                    if (at < farEdge)
                        verify(made.indexOf(row) >= 0, "step " + step + " made a new row for " + row.objectName)
                    else
                        verify(at < farEdge + 3 * 56, "step " + step + " reached " + row.objectName)
                }
            }
            compare(list.cacheBuffer, list.scrollingCacheBuffer)
        }

        // The rows ahead are made only once the list has shown its rows, at its start and after
        // a folder switch: made before, while the list is still hidden (the main window fading
        // in at a start) or with a new folder's rows, they would hold back the frames that
        // show the rows and the first job.
        function test_rowsAheadWaitForTheRowsToShow() {
            const ids = []
            for (let id = 300; id < 340; ++id)
                ids.push(id)
            const host = createTemporaryObject(hiddenParent, root)
            const checkLater = []
            for (let id = 400; id < 440; ++id)
                checkLater.push(id)
            const view = makeList("newJobs", { "new": ids, "check_later": checkLater }, [], host)
            const list = findChild(view, "feed.job-list-rows")
            verify(list.count > 0)
            waitForRendering(root)
            compare(list.cacheBuffer, list.scrollingCacheBuffer)
            host.visible = true
            tryCompare(list, "cacheBuffer", list.restingCacheBuffer)
            // A folder switch replaces every row: the rows ahead wait for the new rows again.
            view.controller.sidebar.selectedSection = "checkLater"
            view.controller.section = "checkLater"
            compare(list.cacheBuffer, list.scrollingCacheBuffer)
            tryVerify(() => view.controller.feed.count > 0)
            tryCompare(list, "cacheBuffer", list.restingCacheBuffer)
        }

        // The next page is asked for when the last row comes into view, not when the rows
        // made ahead at the top reach it: a tall list at rest keeps its first page.
        function test_nextPageWhenTheLastRowComesIntoView() {
            const ids = []
            for (let id = 300; id < 400; ++id)
                ids.push(id)
            const tall = createTemporaryObject(tallParent, root)
            const view = makeList("newJobs", { "new": ids }, [], tall)
            const list = findChild(view, "feed.job-list-rows")
            verify(list.height > 1000)
            verify(testWorld.settle())
            compare(view.feed.count, 40)
            list.contentY = list.originY + list.contentHeight - list.height
            tryCompare(view.feed, "count", 80, 5000)
            verify(testWorld.settle())
            compare(view.feed.count, 80)
        }

        // A next page that fails is asked for once while the list rests at its end, and again
        // only when the last row comes into view anew.
        function test_aFailedNextPageIsAskedForAgainOnlyByScrolling() {
            const ids = []
            for (let id = 300; id < 400; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            compare(view.feed.count, 40)
            const before = testWorld.requestCount("GET", "/api/roleseek/jobs")
            testWorld.reply("GET", "/api/roleseek/jobs", 500, { success: false })
            const toEnd = () => { list.contentY = list.originY + list.contentHeight - list.height }
            toEnd()
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs") - before, 1)
            verify(view.feed.nextPageFailed)
            compare(view.feed.count, 40)
            // Nudged within reach of the end: not asked again.
            list.contentY -= 20
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs") - before, 1)
            // Back at the top, and down to the end once the server answers again.
            testWorld.serveJobBoard({ "new": ids }, [])
            list.contentY = list.originY
            verify(testWorld.settle())
            toEnd()
            tryCompare(view.feed, "count", 80, 5000)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs") - before, 2)
            verify(!view.feed.nextPageFailed)
        }

        // A triage while two pages are shown: the next page waits for the triaged row to leave,
        // so it starts one row earlier and skips no job (nor brings the triaged one back).
        // An empty next page that still says there is more moves the list no further: it is
        // asked for once while the list rests at its end, not over and over at the same offset.
        function test_anEmptyNextPageIsNotAskedForOverAndOver() {
            const ids = []
            for (let id = 500; id < 600; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            compare(view.feed.count, 40)
            const before = testWorld.requestCount("GET", "/api/roleseek/jobs")
            const empty = { success: true, jobs: [], has_more: true }
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200, empty, "empty-page")
            list.contentY = list.originY + list.contentHeight - list.height
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/jobs") - before === 1, 5000)
            // A request asked again would stay open, and the world would not settle.
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200, empty, "asked-again")
            testWorld.release("empty-page")
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs") - before, 1)
            compare(testWorld.lastRequestQuery("GET", "/api/roleseek/jobs").offset, "40")
            compare(view.feed.count, 40)
            verify(view.feed.hasMore)
            // Nudged within reach of the end: still not asked again.
            list.contentY -= 20
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs") - before, 1)
        }

        function test_theNextPageAfterATriageSkipsNoJob() {
            const ids = []
            for (let id = 1; id <= 200; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            const toEnd = () => { list.contentY = list.originY + list.contentHeight - list.height }
            toEnd()
            tryCompare(view.feed, "count", 80, 5000)
            verify(testWorld.settle())
            // Rest just short of where the last row asks for the next page, and triage a row.
            list.contentY = list.originY + 79 * list.rowHeight - list.height - list.scrollingCacheBuffer - 10
            verify(testWorld.settle())
            const pages = testWorld.requestCount("GET", "/api/roleseek/jobs")
            view.controller.selectRow(Math.floor((list.contentY - list.originY + list.height) / list.rowHeight) - 2)
            const triaged = view.controller.selectedJobId
            keyClick(ShortcutCatalog.inputKey("not-interested"))
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/" + triaged + "/action"), 1)
            // Down to the end while the row fades: no page yet.
            toEnd()
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs"), pages)
            departAndCommit(view)
            tryCompare(view.feed, "count", 119, 5000)
            compare(testWorld.lastRequestQuery("GET", "/api/roleseek/jobs").offset, "79")
            const shown = rowIds(view.feed)
            verify(shown.indexOf(81) >= 0, "job 81 was skipped")
            compare(shown.indexOf(triaged), -1)
            compare(new Set(shown).size, shown.length)
        }

        // Scrolled down while the triaged first row fades: its leaving moves the selected job
        // up a row, which must not pull the list back to the selection; the list stays at its
        // end and asks for the next page there.
        function test_aRowLeavingAboveLeavesTheListWhereTheReaderScrolled() {
            const ids = []
            for (let id = 1; id <= 100; ++id)
                ids.push(id)
            const view = makeList("newJobs", { "new": ids })
            const list = findChild(view, "feed.job-list-rows")
            compare(view.controller.selectedJobId, 1)
            keyClick(ShortcutCatalog.inputKey("check-later"))
            compare(view.controller.selectedJobId, 2)
            compare(list.currentIndex, 1)
            list.contentY = list.originY + list.contentHeight - list.height
            departAndCommit(view)
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/1/action"), 1)
            compare(rowIds(view.feed).indexOf(1), -1)
            tryVerify(() => view.feed.count > 40, 5000)
            verify(testWorld.settle())
            compare(view.controller.selectedJobId, 2)
            compare(list.currentIndex, 0)
            verify(list.contentY - list.originY > 20 * list.rowHeight, "the list stayed down: " + (list.contentY - list.originY))
        }

        // A new job's row draws the dot after its title and each badge it has, inside the row
        // and apart from one another, each saying what it stands for; a job past its hour, or
        // a company without funding or a batch, draws none of those.
        function test_newJobRowDrawsItsDotAndBadges_data() {
            return [
                { tag: "new, every badge", isNew: true, funding: "Seed", accelerator: "YC W21", status: "applying",
                  score: 82 },
                { tag: "not new, no company badges", isNew: false, funding: "", accelerator: "", status: "",
                  score: undefined }
            ]
        }
        function test_newJobRowDrawsItsDotAndBadges(data) {
            const row = createTemporaryObject(rowComponent, root, {
                isNew: data.isNew, fundingBadge: data.funding, acceleratorBadge: data.accelerator,
                userStatus: data.status, matchScore: data.score })
            verify(row)
            compare(row.height, 56)
            waitForRendering(row)
            compare(row.opacity, 1)
            const box = item => item.mapToItem(row, 0, 0, item.width, item.height)
            const textOf = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    if (item.children[i].text !== undefined)
                        return item.children[i].text
                }
                return ""
            }
            // Identifier: whether it shows, and the words it shows.
            const marks = {
                "feed.row-new-dot": [data.isNew, undefined],
                "feed.row-role": [true, "Engineering"],
                "feed.row-funding": [data.funding.length > 0, data.funding],
                "feed.row-accelerator": [data.accelerator.length > 0, data.accelerator],
                "feed.row-match": [data.score !== undefined, data.score + "%"],
                "feed.job-row.status": [data.status.length > 0, undefined]
            }
            const shown = []
            for (const name in marks) {
                const item = findChild(row, name)
                verify(item, name)
                compare(item.visible, marks[name][0], name)
                if (!marks[name][0])
                    continue
                const at = box(item)
                verify(at.width > 0 && at.height > 0 && at.x >= 0 && at.y >= 0 && at.x + at.width <= row.width
                       && at.y + at.height <= row.height, name + " inside the row: " + JSON.stringify(at))
                if (marks[name][1] !== undefined)
                    compare(textOf(item), marks[name][1], name)
                shown.push(at)
            }
            const title = box(findChild(row, "feed.row-title"))
            shown.push(title)
            for (let i = 0; i < shown.length; ++i) {
                for (let j = i + 1; j < shown.length; ++j) {
                    const a = shown[i]
                    const b = shown[j]
                    verify(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y,
                           "apart: " + JSON.stringify(a) + " and " + JSON.stringify(b))
                }
            }
            if (data.isNew)
                verify(box(findChild(row, "feed.row-new-dot")).x >= title.x + title.width, "the dot follows the title")
        }

        // A row's menu can open only an address the link gate opens (Open in Browser stands
        // greyed otherwise); any address there is may still be copied.
        function test_rowMenuOpensOnlyWhatTheLinkGateOpens_data() {
            return ListingAddresses.rows()
        }
        function test_rowMenuOpensOnlyWhatTheLinkGateOpens(data) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.serveJobBoard({ "new": [41] }, [])
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, total: 1, has_more: false, jobs: [
                { id: 41, title: "Role 41", company_name: "Company 1", company_id: 2, job_url: data.url,
                  first_seen_at: "2026-01-01T10:00:00Z" }] })
            const view = openList("newJobs")
            const row = findChild(view, "feed.job-row.41")
            verify(row)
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

        function test_openInBrowserGoesThroughTheLinkGate() {
            const view = makeList("newJobs", { "new": [41] })
            const before = testWorld.openedUrlCount
            verify(view.controller.openInBrowser(41))
            compare(testWorld.openedUrlCount, before + 1)
        }
    }
}
