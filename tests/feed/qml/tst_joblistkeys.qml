import QtQuick
import QtTest
import Pellora
import Pellora.Core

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
