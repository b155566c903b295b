import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks

// The main shell at the window's smallest size (900 by 600) over the real models on the
// loopback backend: the list column's screens keep a hostile server's texts (a word longer
// than any column, names of many lines, markup) inside the width they really get there.
Item {
    id: root
    width: 900
    height: 600

    Component {
        id: mainViewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "SmallestWindow"
        when: windowShown

        readonly property string focusesPath: "/api/roleseek/search-focuses"
        readonly property string jobsPath: "/api/roleseek/jobs"

        // Each case's shell goes with no request on its way: replies cut off by the next case's
        // shell showed under the sanitizers as leaks in Qt's network thread.
        function cleanup() {
            testWorld.settle()
            root.width = 900
            root.height = 600
        }

        function hostileTexts() {
            return [
                { tag: "a word of 300 letters", text: "W".repeat(300) },
                { tag: "many lines", text: "First line\nSecond line\nThird line\nFourth line\nFifth line" },
                { tag: "markup", text: "<b>Nimbus Cloud</b> <a href='https://evil.example/'>more</a>"
                                       + "<img src='http://127.0.0.1:1/pixel.png'> &lt;i&gt;R&amp;D&lt;/i&gt;" }
            ]
        }

        // The shell over a backend that `serve` scripts.
        function makeView(serve) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            if (serve)
                serve()
            const shell = testWorld.makeMainViewModel()
            const view = createTemporaryObject(mainViewComponent, root, { shell: shell })
            verify(view)
            return view
        }
        function shown(within, name) {
            let found = null
            tryVerify(() => (found = findChild(within, name)) !== null && found.visible && found.width > 0, 5000, name)
            return found
        }
        // The search focus workspace in place of New Jobs, with two focuses named `name` and
        // the jobs of `page`.
        function openWorkspace(name, page) {
            const view = makeView(() => {
                testWorld.reply("GET", focusesPath, 200, { success: true, focuses: [
                    { id: 1, name: name, query: "Platform work", enabled: true, status: "ready" },
                    { id: 2, name: name, query: "Data work", enabled: true, status: "ready" }] })
                testWorld.reply("GET", jobsPath, 200, page)
            })
            view.shell.searchFocusPreviewEnabled = true
            view.shell.sidebar.setSection("newJobs", true, true)
            verify(testWorld.settle())
            return { view: view, shell: view.shell, column: shown(view, "searchFocus.column") }
        }
        function hostileJob(id, text) {
            return { id: id, title: text, companyName: text, companyId: id, location: text, matchScore: 91,
                     userStatus: "applied_confirmed", jobUrl: "https://jobs.example/" + id,
                     company: { id: id, name: text, ycBatch: text, fundingStage: "Series B", valuationMillions: 1200 } }
        }
        function noneOutside(item, within, what) {
            const past = LayoutChecks.pastEdges(item, within, ["left", "right", "top", "bottom"])
            compare(past, [], what)
        }

        // The widths the checks below hold the screens to, as the window lays them out: the
        // job screens' list column and the assistant's history column.
        function test_theSmallestWindowsColumns() {
            const view = makeView()
            const sidebar = findChild(view, "mainwindow.sidebar")
            const list = findChild(view, "mainwindow.content-column")
            tryCompare(sidebar, "width", 240)
            tryCompare(list, "width", 400)
            view.shell.sidebar.mode = "pellora"
            tryCompare(list, "width", 272)
            compare(shown(view, "chat-history-column").width, 272)
        }

        // Each job row keeps its texts on its lines and inside it, a long company name cut
        // short before its badges; the rows stand apart, and the column's bar stays inside
        // the column with its buttons.
        function test_theSearchFocusColumnKeepsHostileTextsInside_data() { return hostileTexts() }
        function test_theSearchFocusColumnKeepsHostileTextsInside(data) {
            const made = openWorkspace(data.text, { success: true, hasMore: true, total: 123456789,
                                                    jobs: [hostileJob(10, data.text), hostileJob(11, data.text)] })
            const column = made.column
            compare(column.width, 400)
            const rows = [shown(column, "feed.job-row.10"), shown(column, "feed.job-row.11")]
            for (const row of rows)
                waitForItemPolished(row)
            for (const name of ["feed.row-funding", "feed.row-accelerator"])
                shown(rows[0], name)
            for (const row of rows)
                noneOutside(row, row, row.objectName)
            verify(LayoutChecks.laidOutApart(rows, column), LayoutChecks.describe(rows, column))
            for (const name of ["searchFocus.focusesButton", "searchFocus.filtersButton", "searchFocus.focusLayerToggle",
                                "searchFocus.filterLayerToggle", "searchFocus.selector"])
                verify(shown(column, name).enabled, name)
            compare(LayoutChecks.pastRightEdge(column, column), [])
            compare(LayoutChecks.markupShown(column), [])
        }

        // A failure the server words is told in the banner, cut inside it, and its Retry
        // stays in the column.
        function test_theBannerKeepsTheServersMessageInside_data() { return hostileTexts() }
        function test_theBannerKeepsTheServersMessageInside(data) {
            // The focus list fails with the server's words, and the feed the workspace falls
            // back on fails too: the banner tells the first.
            const view = makeView(() => {
                testWorld.reply("GET", focusesPath, 500, { success: false, message: data.text })
                testWorld.reply("GET", jobsPath, 500, { success: false })
            })
            view.shell.searchFocusPreviewEnabled = true
            view.shell.sidebar.setSection("newJobs", true, true)
            verify(testWorld.settle())
            const column = shown(view, "searchFocus.column")
            const banner = shown(column, "searchFocus.systemBanner")
            compare(findChild(banner, "searchFocus.systemBanner.message").text, data.text)
            waitForItemPolished(banner)
            noneOutside(banner, banner, "banner")
            compare(LayoutChecks.pastRightEdge(column, column), [])
            compare(LayoutChecks.markupShown(column), [])
            const asked = testWorld.requestCount("GET", focusesPath)
            mouseClick(shown(banner, "searchFocus.systemBanner.button"))
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", focusesPath), asked + 1, "Retry is in reach")
        }

        // A focus's chip and its item in the selector's menu take one line, inside the chip
        // strip and the window.
        function test_theChipsAndSelectorMenuKeepEachFocusToALine_data() { return hostileTexts() }
        function test_theChipsAndSelectorMenuKeepEachFocusToALine(data) {
            const made = openWorkspace(data.text, { success: true, jobs: [] })
            const strip = shown(made.column, "searchFocus.chips")
            for (const name of ["searchFocus.chip.1", "searchFocus.chip.2"])
                noneOutside(shown(strip, name), strip, name)
            mouseClick(shown(made.column, "searchFocus.selector"))
            const menu = findChild(made.column, "searchFocus.selectorMenu")
            tryVerify(() => menu.opened)
            const manage = shown(menu.contentItem, "searchFocus.selector.manage")
            for (const name of ["searchFocus.selector.focus.1", "searchFocus.selector.focus.2"]) {
                const item = shown(menu.contentItem, name)
                compare(item.height, manage.height, name + " takes one line")
                noneOutside(item, item, name)
            }
            noneOutside(menu.contentItem, made.view, "the menu")
            menu.close()
        }

        // The column's Filters button, in reach beside hostile focus names, slides the global
        // filters in over the window's right edge; they keep inside their panel, and its close
        // button slides them out.
        function test_theFilterSlideInKeepsToItsPanel() {
            const made = openWorkspace("W".repeat(300), { success: true, jobs: [hostileJob(10, "W".repeat(300))] })
            mouseClick(shown(made.column, "searchFocus.filtersButton"))
            const panel = shown(made.view, "searchFocus.filterPanel")
            tryCompare(panel, "x", made.view.width - panel.width)
            compare(panel.width, 400)
            compare(LayoutChecks.pastRightEdge(panel, panel), [])
            verify(shown(panel, "searchFocus.filterPanel.edit").enabled)
            mouseClick(shown(panel, "searchFocus.filterPanel.close"))
            testWorld.advanceClock(0.3)
            verify(!made.shell.searchFocusWorkspace.isFilterPanelOpen)
        }

        // The assistant's history at the width it really gets: a title cut at two lines
        // inside its row, the age below it and the delete button inside, in reach.
        function test_theChatHistoryKeepsHostileTitlesInside_data() { return hostileTexts() }
        function test_theChatHistoryKeepsHostileTitlesInside(data) {
            const view = makeView(() => testWorld.reply("GET", "/api/chat/sessions", 200, { sessions: [
                { id: 11, title: data.text, last_message_at: "2024-05-01T10:00:00Z" },
                { id: 12, title: data.text, last_message_at: "2024-05-02T10:00:00Z" }] }))
            view.shell.sidebar.mode = "pellora"
            const column = shown(view, "chat-history-column")
            verify(testWorld.settle())
            const rows = [shown(column, "chat-history-row-11"), shown(column, "chat-history-row-12")]
            mouseMove(rows[0], 20, 10)
            const remove = shown(rows[0], "chat-history-row-delete")
            waitForItemPolished(rows[0])
            for (const row of rows)
                noneOutside(row, row, row.objectName)
            verify(LayoutChecks.laidOutApart(rows, column), LayoutChecks.describe(rows, column))
            verify(findChild(rows[0], "chat-history-row-title").lineCount <= 2)
            noneOutside(remove, rows[0], "the delete button")
            compare(LayoutChecks.pastRightEdge(column, column), [])
            compare(LayoutChecks.markupShown(column), [])

            // Delete and its undo are in reach: the row goes, and the toast's Undo, inside the
            // window, brings it back.
            mouseClick(remove)
            tryCompare(column, "rowCount", 1)
            const toast = shown(view, "chat-delete-toast")
            noneOutside(toast, view, "the undo toast")
            mouseClick(shown(toast, "chat-delete-undo"))
            tryCompare(column, "rowCount", 2)
        }

        // The getting-started pill, in the toolbar beside the command search, covers no control
        // of any screen at the smallest window or a larger one: a list's rows, the assistant's
        // composer, a screen's switches and buttons.
        function test_theGettingStartedPillCoversNoControl_data() {
            const rows = []
            for (const size of [{ width: 900, height: 600 }, { width: 1200, height: 800 }]) {
                for (const section of ["newJobs", "companyAll", "tracker", "network", "profile", "settings", "assistant"])
                    rows.push({ tag: section + " at " + size.width + "x" + size.height, section: section,
                                width: size.width, height: size.height })
            }
            return rows
        }
        function test_theGettingStartedPillCoversNoControl(data) {
            root.width = data.width
            root.height = data.height
            let view = null
            if (data.section === "newJobs") {
                // New Jobs as the workspace: its rows, chips and buttons reach the window's foot.
                view = openWorkspace("Platform", { success: true, jobs: [hostileJob(10, "Product Manager"),
                                                                       hostileJob(11, "Designer")] }).view
                shown(view, "feed.job-row.11")
            } else {
                view = makeView()
                if (data.section === "assistant")
                    view.shell.sidebar.mode = "pellora"
                else
                    view.shell.sidebar.setSection(data.section, true, true)
                verify(testWorld.settle())
                if (data.section === "assistant")
                    shown(view, "chat-composer-send")
            }
            const pill = shown(view, "onboarding.panel.pill")
            const split = findChild(view, "mainwindow.split")
            waitForItemPolished(view)
            const at = pill.mapToItem(view, 0, 0, pill.width, pill.height)
            verify(at.y + at.height <= split.mapToItem(view, 0, 0).y, "the pill sits in the toolbar, above the screens")
            verify(at.y + at.height <= view.height && at.x + at.width <= view.width, "inside the window")
            compare(LayoutChecks.controlsUnder(pill, view), [])
        }

        // The sidebar tip, while it shows, covers no control of any column at the smallest
        // window or the opening one: not the sidebar's mode toggle, nor the control at the head
        // of the column beside it (`control`: the job or company search, the assistant's New
        // Chat). It stays inside the window, with its texts and its button inside it.
        function test_theSidebarTipCoversNoControl_data() {
            const rows = []
            const besides = [{ section: "newJobs", control: "jobs.header.search" },
                             { section: "companyAll", control: "companies.search.field" },
                             { section: "assistant", control: "chat-history-new-chat" }]
            for (const size of [{ width: 900, height: 600 }, { width: 1200, height: 800 }]) {
                for (const beside of besides)
                    rows.push({ tag: beside.section + " at " + size.width + "x" + size.height, section: beside.section,
                                control: beside.control, width: size.width, height: size.height })
            }
            return rows
        }
        function test_theSidebarTipCoversNoControl(data) {
            root.width = data.width
            root.height = data.height
            const view = makeView()
            if (data.section === "assistant")
                view.shell.sidebar.mode = "pellora"
            else
                view.shell.sidebar.setSection(data.section, true, true)
            verify(testWorld.settle())
            shown(view, data.control)
            // Offered a quarter of a second after the shell came on screen.
            testWorld.advanceClock(1)
            verify(view.shell.isSidebarCoachMarkPresented)
            const tip = shown(view, "sidebar.coachMark")
            waitForItemPolished(view)
            waitForItemPolished(tip)
            compare(LayoutChecks.controlsUnder(tip, view), [])
            noneOutside(tip, view, "the tip")
            noneOutside(findChild(tip, "sidebar.coachMark.dismiss"), tip, "the tip's button")
            compare(LayoutChecks.pastEdges(tip, tip, ["left", "right", "top", "bottom"]), [])
        }

        // The voice control tells why a call failed whole, in each chat header at the smallest
        // window that shows it (the assistant at 900 by 600; the co-pilot docks from 1160 wide
        // with the sidebar hidden): the microphone's text, the longest the control says, not
        // cut, inside the header and clear of its texts and buttons, with Dismiss in reach; its
        // Talk button before and after cuts none of the header's texts either.
        function test_theVoiceControlTellsAFailureWhole_data() {
            return [
                { tag: "assistant at 900x600", width: 900, header: "chat.header",
                  show: shell => { shell.sidebar.mode = "pellora" },
                  pane: view => view.mainChat,
                  apart: ["chat.header-title", "chat.header-subtitle", "job-voice-control", "chat-new-chat"] },
                { tag: "co-pilot at 1160x600", width: 1160, header: "copilot.header",
                  show: shell => {
                      shell.sidebar.mode = "jobs"
                      shell.toggleSidebar()
                      tryVerify(() => !shell.isSidebarVisible)
                      shell.toggleCoPilot()
                  },
                  pane: view => findChild(view, "mainwindow.copilot-pane").item.screen,
                  apart: ["copilot.header-title", "job-voice-control", "copilot-new-chat", "copilot-close"] }
            ]
        }
        function test_theVoiceControlTellsAFailureWhole(data) {
            root.width = data.width
            const view = makeView(() => testWorld.reply("GET", jobsPath, 200, { success: true, jobs: [
                { id: 7, title: "Product Manager", companyName: "Nimbus", companyId: 3, jobUrl: "https://jobs.example/7" }] }))
            testWorld.setJobVoiceAssistantEnabled(true)
            verify(testWorld.settle())
            view.shell.sidebar.selectedJobId = 7
            data.show(view.shell)
            const header = shown(view, data.header)
            shown(header, "job-voice-talk")
            // A first message brings the header's New chat beside the control.
            data.pane(view).send("Is it remote?")
            const control = shown(header, "job-voice-control")
            const items = data.apart.map(name => shown(header, name))
            // The header's own texts are not cut for the control, nor covered by it.
            const inPlace = () => LayoutChecks.pastEdges(control, header, ["left", "right", "top", "bottom"]).length === 0
                                  && LayoutChecks.laidOutApart(items, header) && items.every(item => !item.truncated)
            tryVerify(inPlace, 2000, "Talk inside the header and clear of its texts and buttons")

            const voice = view.shell.jobVoiceAssistant
            voice.startCall(7)
            tryCompare(voice, "phase", JobVoiceAssistantController.Failed)
            compare(voice.statusText, "Pellora needs microphone access for voice chat. Connect a microphone"
                                      + " and allow it in your sound settings.")
            const status = shown(header, "job-voice-status")
            compare(status.text, voice.statusText)
            // Polled: the control widens to its line over a short animation.
            const whole = () => !status.truncated && status.contentWidth <= status.width + 0.5
                                && status.contentHeight <= status.height + 0.5 && inPlace()
            tryVerify(whole, 2000, "the status whole, inside the header and clear of its texts and buttons")
            mouseClick(shown(header, "job-voice-end"))
            compare(voice.phase, JobVoiceAssistantController.Idle)
            shown(header, "job-voice-talk")
            tryVerify(inPlace, 2000, "Talk back inside the header and clear of its texts and buttons")
        }

        // Counts of many digits keep the sidebar's rows, their titles and badges inside it.
        function test_theSidebarKeepsLargeCountsInside() {
            const view = makeView(() => testWorld.replyFolderCounts(
                { new: 123456789, check_later: 99999999, applied: 88888888, not_interested: 1000000000 }))
            verify(testWorld.settle())
            const sidebar = findChild(view, "mainwindow.sidebar")
            const badge = shown(sidebar, "sidebar-count-newJobs")
            tryVerify(() => view.shell.sidebar.badgeStates.newJobs.count === 123456789)
            waitForItemPolished(badge)
            for (const section of ["newJobs", "checkLater", "notInterested"])
                noneOutside(shown(sidebar, "sidebar-" + section), shown(sidebar, "sidebar-" + section), section)
            compare(LayoutChecks.pastRightEdge(sidebar, sidebar), [])
        }
    }
}
