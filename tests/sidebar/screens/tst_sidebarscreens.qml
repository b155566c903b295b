import QtQuick
import QtTest
import Pellora
import Pellora.Core

// Renders the sidebar in its modes over the fake backend and saves each picture into the
// working directory (docs/screenshots takes them). Not part of the suite: run it by hand,
//   tst_qml -input tests/sidebar/screens
Rectangle {
    id: root
    width: 760
    height: 720
    color: Theme.bgBase

    Component {
        id: sidebarComponent
        SidebarView { width: 280; height: root.height }
    }

    Component {
        id: closeUpComponent
        Rectangle {
            width: root.width
            height: 160
            color: Theme.bgSidebar
            Row {
                anchors.centerIn: parent
                spacing: 14
                scale: 3
                CountBadge { objectName: "plain"; countState: "exact"; count: 128; reduceMotion: true }
                CountBadge { objectName: "selected"; countState: "exact"; count: 14; isSelected: true; reduceMotion: true }
                CountBadge { objectName: "pending"; countState: "loading"; reduceMotion: true }
                CountBadge { objectName: "pulsing"; countState: "exact"; count: 7; tint: Theme.success; reduceMotion: true }
                CountBadge { objectName: "outlined"; countState: "exact"; count: 41; reduceMotion: true }
            }
        }
    }

    TestCase {
        name: "SidebarScreens"
        when: windowShown

        function makeSidebar(x, props) {
            const model = testWorld.makeSidebarViewModel()
            const view = createTemporaryObject(sidebarComponent, root,
                                               Object.assign({ x: x, viewModel: model,
                                                               browseFilters: testWorld.sidebarBrowseFilters() }, props || {}))
            return view
        }

        function loadAndWait(model, counts) {
            testWorld.replyFolderCounts(counts)
            model.startLoadCounts(true)
            tryVerify(() => model.badgeStates["notInterested"] && model.badgeStates["notInterested"].state === "exact"
                           && model.refreshingJobCounts.length === 0, 5000)
        }

        // Puts every badge's new number in place (the pictures show the numbers, not the roll).
        function settleDigits(view) {
            for (const section of ["newJobs", "checkLater", "applied", "notInterested", "companyAll", "companyFavs"])
                findChild(findChild(view, "sidebar-count-" + section), "rollIn").complete()
        }

        function save(name, item) {
            waitForRendering(root)
            grabImage(item || root).save(name)
        }

        function test_jobsMode() {
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [{ id: 1 }, { id: 2 }, { id: 3 }] })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [{ id: 2 }] })
            const view = makeSidebar(0, { activeScoringPhase: "scoring", scoringScored: 132, scoringTotal: 480,
                                          estimatedSecondsRemaining: 240 })
            loadAndWait(view.viewModel, { "new": 128, "check_later": 14, "applied_confirmed": 6, "not_interested": 41 })
            tryVerify(() => view.viewModel.companiesCount === 3, 5000)
            view.viewModel.selectedSection = "checkLater"
            settleDigits(view)
            // A fresh sidebar before its counts arrive, beside it.
            const loading = makeSidebar(300, {})
            testWorld.sidebarBrowseFilters().selectModality("internship")
            save("sidebar-jobs-mode.png")
            testWorld.sidebarBrowseFilters().resetToDefaults()
        }

        // The badge states side by side, three times their size: a count, a selected count,
        // a pending count, a pulse and the (still) refresh outline.
        function test_badgeCloseUp() {
            const board = createTemporaryObject(closeUpComponent, root)
            const pulsing = findChild(board, "pulsing")
            pulsing.bump = true
            pulsing.flash = true
            findChild(board, "outlined").revealRefresh()
            save("sidebar-count-badges.png", board)
        }

        function test_assistantModeWithPulseAndRefresh() {
            const view = makeSidebar(0, { activeScoringPhase: "completed", scoringTotal: 480 })
            loadAndWait(view.viewModel, { "new": 128, "check_later": 14, "applied_confirmed": 6, "not_interested": 41 })
            view.viewModel.mode = "pellora"
            settleDigits(view)
            // A triage mid-pulse, and a reload long enough to show the circling outline.
            for (const section of ["newJobs", "applied"])
                findChild(view, "sidebar-count-" + section).reduceMotion = false
            testWorld.registerSidebarTriage(42, "", "applied_confirmed")
            settleDigits(view)
            const outlined = findChild(view, "sidebar-count-notInterested")
            outlined.revealRefresh()
            findChild(outlined, "refreshOutline").item.isAnimating = false
            save("sidebar-assistant-mode.png")
        }
    }
}
