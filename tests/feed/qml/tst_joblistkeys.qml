import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/TabWalk.js" as TabWalk

// The job list's keys over the real controller and feed on the loopback backend: Home, End
// and the page keys move the selection as in any desktop list.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: listComponent
        JobListView { anchors.fill: parent }
    }

    TestCase {
        name: "JobListKeys"
        when: windowShown

        function makeList(count) {
            const ids = []
            for (let id = 500; id < 500 + count; ++id)
                ids.push(id)
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.serveJobBoard({ "new": ids }, [])
            const sidebar = testWorld.makeSidebarViewModel()
            sidebar.setSection("newJobs", true, true)
            const controller = testWorld.makeJobListController(sidebar)
            controller.section = "newJobs"
            const view = createTemporaryObject(listComponent, root, { controller: controller, appState: null })
            verify(view)
            tryVerify(() => controller.feed.hasLoadedSuccessfully && !controller.feed.isLoading, 5000)
            verify(testWorld.settle())
            view.forceActiveFocus()
            return view
        }

        function test_homeEndAndPageKeysMoveTheSelection() {
            const view = makeList(30)
            const list = findChild(view, "feed.job-list-rows")
            const page = Math.max(1, Math.floor(list.height / 56) - 1)
            compare(view.controller.selectedRow, 0)
            keyClick(Qt.Key_PageDown)
            compare(view.controller.selectedRow, page)
            keyClick(Qt.Key_End)
            compare(view.controller.selectedRow, 29)
            compare(view.controller.selectedJobId, 529)
            keyClick(Qt.Key_PageDown)
            compare(view.controller.selectedRow, 29, "no wrap past the end")
            keyClick(Qt.Key_PageUp)
            compare(view.controller.selectedRow, 29 - page)
            keyClick(Qt.Key_Home)
            compare(view.controller.selectedRow, 0)
            compare(view.controller.selectedJobId, 500)
            keyClick(Qt.Key_PageUp)
            compare(view.controller.selectedRow, 0, "no wrap past the top")
            compare(view.controller.sidebar.detailJobId, 500)
        }

        // Tab reaches the search field, the filters button and the rows as one stop (the
        // selected row rings), each in view; the arrows then move the selection from there.
        function test_tabWalk() {
            const view = makeList(30)
            const list = findChild(view, "feed.job-list-rows")
            const stops = TabWalk.verifyWalk(this, view, null, { lists: [list] })
            // The list hands the keys to its current row.
            const names = TabWalk.names(stops)
            for (const name of ["searchInput", "filters.open", "feed.job-row.500"])
                verify(names.indexOf(name) >= 0, name + " in " + names)
            compare(names.filter(name => name.startsWith("feed.job-row.")).length, 1)
            list.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(view.controller.selectedRow, 1)
            verify(list.activeFocus)
            verify(findChild(list, "feed.job-row.501").showsFocus)
            verify(!findChild(list, "feed.job-row.500").showsFocus)
        }

        // A click on a row leaves the keys in the rows, without the ring: the arrows go on
        // from that row, and Tab and Shift+Tab from the list's place in the order.
        function test_aClickedRowKeepsTheKeysInTheList_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, step: 1 },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, step: -1 }
            ]
        }
        function test_aClickedRowKeepsTheKeysInTheList(data) {
            const view = makeList(30)
            const list = findChild(view, "feed.job-list-rows")
            const names = TabWalk.names(TabWalk.walk(this, view, null))
            const at = names.findIndex(name => name.startsWith("feed.job-row."))
            verify(at >= 0, names)
            const row = findChild(list, "feed.job-row.502")
            mouseClick(row)
            compare(view.controller.selectedRow, 2)
            verify(list.activeFocus, "the rows hold the keys")
            verify(!row.showsFocus, "no ring after a click")
            keyClick(data.key, data.modifiers)
            compare(TabWalk.activeFocusItem(view).objectName, names[(at + data.step + names.length) % names.length])
        }

        // End brings the last loaded row into view, which asks for the next page.
        function test_endReachesTheNextPage() {
            const view = makeList(100)
            compare(view.feed.count, 40)
            keyClick(Qt.Key_End)
            compare(view.controller.selectedRow, 39)
            tryCompare(view.feed, "count", 80, 5000)
            verify(testWorld.settle())
            keyClick(Qt.Key_End)
            compare(view.controller.selectedRow, 79)
        }
    }
}
