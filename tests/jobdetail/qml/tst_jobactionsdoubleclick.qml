import QtQuick
import QtTest
import Pellora
import Pellora.Core

// A double-click on a triage button is one action. The first click changes the job at once:
// in the list the selection moves on to the next job, whose pane keeps the same buttons; a
// job that stays shows other buttons in their place. Either way the second click of the
// double-click lands on a button the user never meant to press.
Item {
    id: root
    width: 1300
    height: 800

    // The job list beside the detail pane, paired as the main window's columns are: the pane
    // shows the sidebar's detail job, drawn first from its list row.
    Component {
        id: columnsComponent
        Item {
            id: columns
            required property var controller
            required property var detailScreen
            readonly property alias detail: detail
            anchors.fill: parent
            JobListView {
                width: 480
                height: parent.height
                controller: columns.controller
                appState: null
            }
            JobDetailView {
                id: detail
                x: 480
                width: parent.width - 480
                height: parent.height
                screen: columns.detailScreen
                sidebar: columns.controller.sidebar
                jobId: columns.controller.sidebar.detailJobId
            }
        }
    }

    Component {
        id: detailComponent
        JobDetailView { anchors.fill: parent }
    }

    TestCase {
        name: "JobActionsDoubleClick"
        when: windowShown

        function actionPath(id) { return "/api/roleseek/jobs/" + id + "/action" }

        function serveDetails(ids) {
            for (const id of ids)
                testWorld.reply("GET", "/api/roleseek/jobs/" + id, 200, { success: true, job: {
                    id: id, title: "Role " + id, company: { id: 100 + id, name: "Company " + id },
                    job_url: "https://jobs.example.com/" + id, first_seen_at: "2026-12-01T10:00:00Z",
                    description: "About role " + id + "." } })
        }

        // At the button's centre, through the pane: the button under the second click may be
        // another one by then.
        function doubleClickOn(pane, button) {
            const at = button.mapToItem(pane, button.width / 2, button.height / 2)
            mouseDoubleClickSequence(pane, at.x, at.y)
        }

        function startShell() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
        }

        function test_theListMovesOnAndTheNextJobIsLeftAlone() {
            startShell()
            testWorld.serveJobBoard({ "new": [601, 602, 603] }, [])
            serveDetails([601, 602, 603])
            const sidebar = testWorld.makeSidebarViewModel()
            sidebar.setSection("newJobs", true, true)
            const controller = testWorld.makeJobListController(sidebar)
            controller.section = "newJobs"
            const screen = testWorld.makeJobDetailScreen()
            const columns = createTemporaryObject(columnsComponent, root, { controller: controller, detailScreen: screen })
            verify(columns)
            tryVerify(() => controller.feed.hasLoadedSuccessfully && !controller.feed.isLoading, 5000)
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            compare(screen.viewModel.jobId, 601)
            waitForItemPolished(columns.detail)

            doubleClickOn(columns.detail, findChild(columns.detail, "job-detail.action.check_later"))
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", actionPath(601)), 1)
            compare(testWorld.lastRequestBody("POST", actionPath(601)).action, "check_later")
            compare(testWorld.requestCount("POST", actionPath(602)), 0)
            compare(controller.selectedJobId, 602)
            compare(screen.viewModel.jobId, 602)
            compare(columns.detail.job.userStatus, "")
        }

        // Applied leaves the job where it is, with Undo alone where Applied was.
        function test_aJobThatStaysTakesNoSecondAction() {
            startShell()
            serveDetails([611])
            testWorld.reply("POST", actionPath(611), 200, { success: true, status: "applied_confirmed" })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 611 })
            verify(view)
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            waitForItemPolished(view)

            doubleClickOn(view, findChild(view, "job-detail.action.confirm_applied"))
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", actionPath(611)), 1)
            compare(testWorld.lastRequestBody("POST", actionPath(611)).action, "confirm_applied")
            compare(view.job.userStatus, "applied_confirmed")
        }
    }
}
