import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/KeyboardChecks.js" as KeyboardChecks

Item {
    id: root
    width: 900
    height: 800

    Component {
        id: detailComponent
        JobDetailView { anchors.fill: parent }
    }

    Component {
        id: sheetComponent
        Popup {
            modal: true
            focus: true
            width: 200
            height: 120
            Button { text: "OK" }
        }
    }

    // A narrow detail column.
    Component {
        id: narrowComponent
        Item { width: 380; height: 800 }
    }

    // The detail column of the smallest main window (900 wide: the sidebar's 240, the list's
    // 400 and the two dividers leave it 258).
    Component {
        id: smallestComponent
        Item { width: 258; height: 600 }
    }

    TestCase {
        id: testCase
        name: "JobDetailView"
        when: windowShown

        function detailJob(id, extra) {
            const job = { id: id, title: "Role " + id, company: { id: 100 + id, name: "Company " + id },
                          job_url: "https://jobs.example.com/" + id, first_seen_at: "2026-12-01T10:00:00Z",
                          description: "About role " + id + ".", match_score: 82, match_label: "Strong match",
                          match_reasons: ["Python", "Ranking"], missing_skills: ["Go"],
                          dimension_scores: [{ dimension: "Skills", score: 74.9, weight: 0.5 }] }
            for (const key in extra || {})
                job[key] = extra[key]
            return job
        }
        function openView(id, extra, properties, parentItem) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/" + id, 200, { success: true, job: detailJob(id, extra) })
            const screen = testWorld.makeJobDetailScreen()
            const initial = properties || {}
            initial.screen = screen
            initial.jobId = id
            const view = createTemporaryObject(detailComponent, parentItem || root, initial)
            verify(view)
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            return view
        }

        function test_aLoadedJobShowsItsHeaderActionsAndMatch() {
            const view = openView(7)
            compare(findChild(view, "job-detail.title").text, "Role 7")
            compare(findChild(view, "job-detail.company").contentItem.text, "Company 7")
            verify(findChild(view, "job-detail.action.confirm_applied").visible)
            verify(findChild(view, "job-detail.action.check_later").visible)
            verify(findChild(view, "job-detail.action.not_interested").visible)
            verify(findChild(view, "job-detail.open-link").visible)
            verify(!findChild(view, "job-detail.no-link").visible)
            verify(findChild(view, "job-detail.match").visible)
            verify(findChild(view, "job-intelligence-match-card").visible)
            compare(findChild(view, "job-detail.match-score").color, Theme.colorFromHex("34D399"))
            // The sections rise into place once the content has appeared (after its short
            // delay on the world's clock).
            testWorld.advanceClock(0.05)
            tryCompare(view.screen, "contentAppeared", true)
            tryCompare(findChild(view, "job-detail.actions-bar"), "opacity", 1)
            tryCompare(findChild(view, "job-detail.match"), "opacity", 1)
        }

        // The next job of the same status keeps the triage buttons already made (a key that
        // opens it does not build them again); a status with other buttons replaces them.
        function test_theNextJobOfTheSameStatusKeepsItsTriageButtons() {
            const view = openView(12)
            const checkLater = findChild(view, "job-detail.action.check_later")
            verify(checkLater)
            testWorld.reply("GET", "/api/roleseek/jobs/13", 200, { success: true, job: detailJob(13) })
            view.jobId = 13
            tryCompare(findChild(view, "job-detail.title"), "text", "Role 13")
            verify(testWorld.settle())
            compare(findChild(view, "job-detail.action.check_later"), checkLater)
            testWorld.reply("GET", "/api/roleseek/jobs/14", 200,
                            { success: true, job: detailJob(14, { user_status: "check_later" }) })
            view.jobId = 14
            tryCompare(findChild(view, "job-detail.title"), "text", "Role 14")
            verify(testWorld.settle())
            tryVerify(() => findChild(view, "job-detail.action.check_later") === null)
        }

        function test_aTriageTapTogglesTheButtonsOptimistically() {
            const view = openView(8)
            testWorld.replyHeld("POST", "/api/roleseek/jobs/8/action", 200, { success: true, status: "check_later" }, "act")
            waitForItemPolished(view)
            mouseClick(findChild(view, "job-detail.action.check_later"))
            tryVerify(() => findChild(view, "job-detail.action.undo") !== null, 5000)
            compare(view.screen.viewModel.jobId, 8)
            compare(view.job.userStatus, "check_later")
            testWorld.release("act")
            verify(testWorld.settle())
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/jobs/8/action").action, "check_later")
            compare(view.job.userStatus, "check_later")
        }

        function test_aRefusedTapRevertsAndShowsTheBanner() {
            const view = openView(9)
            testWorld.reply("POST", "/api/roleseek/jobs/9/action", 500, { success: false })
            waitForItemPolished(view)
            mouseClick(findChild(view, "job-detail.action.not_interested"))
            verify(testWorld.settle())
            tryVerify(() => view.job.userStatus === "", 5000)
            verify(findChild(view, "job-detail.status-error").visible)
        }

        // No address, or one the link gate refuses: no control offers it, in the actions
        // bar or on the card shown for a missing description.
        function test_aJobWithoutALinkSaysSo_data() {
            return [
                { tag: "none", url: "" },
                { tag: "a script address", url: "javascript:alert(1)" },
                { tag: "no host", url: "https:jobs" }
            ]
        }
        function test_aJobWithoutALinkSaysSo(data) {
            const view = openView(10, { job_url: data.url, description: "" })
            verify(!findChild(view, "job-detail.open-link").visible)
            verify(findChild(view, "job-detail.no-link").visible)
            verify(findChild(view, "job-detail.description-unavailable").visible)
            verify(!findChild(view, "job-description-unavailable.listing").visible)
        }

        function test_aFailedLoadShowsTheErrorCardAndRetries() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/11", 404, { success: false })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 11 })
            tryCompare(screen, "face", "error")
            verify(testWorld.settle())
            verify(findChild(view, "job-detail.error").visible)
            compare(screen.connections.list.jobId, 0)
            testWorld.reply("GET", "/api/roleseek/jobs/11", 200, { success: true, job: detailJob(11) })
            screen.retry()
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            compare(findChild(view, "job-detail.title").text, "Role 11")
            // The job's people are asked for, as after a first load.
            compare(screen.connections.list.jobId, 11)
        }

        function test_aSavedJobWhoseListingIsGoneSaysSo() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/13", 200, { success: true, job: detailJob(13, { user_status: "check_later" }) })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/13/timeline", 200, {
                success: true, availability: { state: "no_longer_available", observed_at: "2026-12-05T15:07:00Z" },
                display_timeline: [{ kind: "saved", label: "Saved", timestamp: "2026-12-01T10:00:00Z" }] })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 13 })
            tryVerify(() => screen.isUnavailable, 5000)
            verify(testWorld.settle())
            verify(findChild(view, "job-detail.unavailable-pill").visible)
            verify(findChild(view, "job-detail.timeline").visible)
            compare(findChild(view, "job-detail.open-link").contentItem.children[0].children[1].text, "Original link")
            verify(findChild(view, "job-detail.action.undo").visible)
        }

        // A listing gone, opened from its company's screen: "View open roles at" and the
        // company's name give way so the original link stays in the pane, in the bar's row
        // and where its buttons wrap.
        function test_theOriginalLinkStaysBesideALongCompanyName_data() {
            return [{ tag: "row", width: 640 }, { tag: "wrapped", width: 440 }]
        }
        function test_theOriginalLinkStaysBesideALongCompanyName(data) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/31", 200, { success: true, job: detailJob(31, {
                user_status: "check_later",
                company: { id: 131, name: "Northwind Traders International Holdings and Subsidiaries Worldwide" } }) })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/31/timeline", 200, {
                success: true, availability: { state: "no_longer_available", observed_at: "2026-12-05T15:07:00Z" },
                display_timeline: [] })
            const host = createTemporaryObject(narrowComponent, root, { width: data.width })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, host, { screen: screen, jobId: 31, showBackButton: true })
            tryVerify(() => screen.isUnavailable, 5000)
            verify(testWorld.settle())
            // The bar holds both arrangements; the one in use is shown.
            const shown = (item, name) => {
                if (!item || !item.visible)
                    return null
                if (item.objectName === name)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = shown(item.children[i], name)
                    if (found)
                        return found
                }
                return null
            }
            tryVerify(() => shown(view, "job-detail.company-jobs") && shown(view, "job-detail.open-link"))
            waitForItemPolished(view)
            const cta = shown(view, "job-detail.company-jobs")
            const link = shown(view, "job-detail.open-link")
            const box = item => item.mapToItem(view, 0, 0, item.width, item.height)
            const ctaBox = box(cta)
            const linkBox = box(link)
            verify(linkBox.x >= 0 && linkBox.x + linkBox.width <= view.width + 0.5, JSON.stringify(linkBox))
            verify(ctaBox.x >= 0 && ctaBox.x + ctaBox.width <= view.width + 0.5, JSON.stringify(ctaBox))
            const label = cta.contentItem.children[0].children[1]
            verify(label.width < label.implicitWidth, "the label is cut short")
            const drawn = label.mapToItem(view, 0, 0, label.width, label.height)
            verify(drawn.x >= ctaBox.x && drawn.x + drawn.width <= ctaBox.x + ctaBox.width + 0.5, JSON.stringify(drawn))
        }

        function test_triageKeysActOnlyOutsideATextField() {
            const view = openView(14)
            testWorld.replyHeld("POST", "/api/roleseek/jobs/14/action", 200, { success: true, status: "check_later" }, "act")
            const field = createTemporaryObject(fieldComponent, root)
            field.forceActiveFocus()
            keyClick(Qt.Key_S)
            compare(field.text, "s")
            compare(view.job.userStatus, "")
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/14/action"), 0)
            field.focus = false
            view.forceActiveFocus()
            const flashes = createTemporaryObject(signalSpyComponent, root, { target: AppEvents, signalName: "pelloraActionFlash" })
            keyClick(Qt.Key_S)
            compare(flashes.count, 1)
            compare(view.job.userStatus, "check_later")
            compare(field.text, "s")
            testWorld.release("act")
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", "/api/roleseek/jobs/14/action"), 1)
            // The spy outlives the test until its deferred deletion: it must not hear the next.
            flashes.target = null
        }

        // A sheet open over the pane (a person's readiness sheet, the search focus manager)
        // holds the keys: a letter typed there is not the job's triage.
        function test_triageKeysLeaveASheetOverThePaneAlone() {
            const view = openView(16)
            const actionPath = "/api/roleseek/jobs/16/action"
            testWorld.reply("POST", actionPath, 200, { success: true, status: "not_interested" })
            const sheet = createTemporaryObject(sheetComponent, view)
            sheet.open()
            tryVerify(() => sheet.opened && sheet.activeFocus)
            for (const key of [Qt.Key_D, Qt.Key_S, Qt.Key_A])
                keyClick(key)
            compare(view.job.userStatus, "")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", actionPath), 0)
            view.forceActiveFocus()
            keyClick(Qt.Key_D)
            compare(view.job.userStatus, "not_interested")
        }

        function test_viewInDescriptionPulsesTheSponsorshipSentence() {
            const view = openView(15, { sponsorship_status: "yes",
                                        description: "Great team. We sponsor work visas for this role." })
            const button = findChild(view, "job-detail.view-in-description")
            // The sentence is looked for off the main thread and joins the section when found.
            tryVerify(() => button.visible)
            verify(findChild(view, "job-intelligence-description").visible)
            const before = view.screen.highlight.pulseToken
            waitForItemPolished(view)
            mouseClick(button)
            compare(view.screen.highlight.pulseToken, before + 1)
        }

        function test_viewInDescriptionShowsTheKeyboardRing() {
            const view = openView(15, { sponsorship_status: "yes",
                                        description: "Great team. We sponsor work visas for this role." })
            const button = findChild(view, "job-detail.view-in-description")
            tryVerify(() => button.visible)
            waitForItemPolished(view)
            KeyboardChecks.verifyRingFollowsTheKeys(testCase, button)
        }

        function test_aJobWithoutADescriptionShowsTheUnavailableCard() {
            const view = openView(16, { description: "" })
            verify(findChild(view, "job-detail.description-unavailable").visible)
            verify(!findChild(view, "job-intelligence-description").visible)
            verify(findChild(view, "job-description-unavailable.listing").visible)
        }

        function test_theCompanyPresentationGoesBack() {
            const view = openView(12, {}, { showBackButton: true })
            const spy = createTemporaryObject(signalSpyComponent, root, { target: view, signalName: "backRequested" })
            verify(findChild(view, "job-detail.back").visible)
            verify(!findChild(view, "job-detail.company-link").visible)
            mouseClick(findChild(view, "job-detail.back"))
            compare(spy.count, 1)
        }

        // A job that replaces another without a click (a reload, an undo, a section change)
        // opens at its top, not at the previous job's offset.
        function test_anotherJobStartsAtTheTop() {
            const longText = "A long paragraph about the role. ".repeat(400)
            const view = openView(21, { description: longText })
            testWorld.reply("GET", "/api/roleseek/jobs/22", 200, { success: true, job: detailJob(22, { description: longText }) })
            const content = findChild(view, "job-detail.content")
            waitForItemPolished(content)
            tryVerify(() => content.contentHeight > content.height + 600, 5000)
            content.contentY = 600
            view.jobId = 22
            tryCompare(view.screen, "face", "job")
            verify(testWorld.settle())
            compare(view.job.id, 22)
            compare(content.contentY, 0)
        }

        // The header's chip shows only with its words: each time it comes into view its
        // reader name is already the count and company it shows, never empty or the last job's.
        function test_theChipShowsOnlyWithItsWords() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const person = id => ({ id: id, name: "Person " + id, source_table: "contacts" })
            testWorld.reply("GET", "/api/roleseek/jobs/31", 200, { success: true, job: detailJob(31, { company: { id: 131, name: "Acme" } }) })
            testWorld.reply("GET", "/api/roleseek/jobs/31/connections", 200,
                            { success: true, connections: [person(1), person(2)], total: 2 })
            testWorld.reply("GET", "/api/roleseek/jobs/32", 200, { success: true, job: detailJob(32, { company: { id: 132, name: "Bolt" } }) })
            testWorld.reply("GET", "/api/roleseek/jobs/32/connections", 200,
                            { success: true, connections: [person(3)], total: 1 })
            testWorld.reply("GET", "/api/linkedin/import/connections-vault/status", 200, { active: true, total_connections: 3 })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 31 })
            const chip = findChild(view, "job-detail.connections-chip")
            const namesAsShown = []
            const watch = () => { if (chip.visible) namesAsShown.push(chip.Accessible.name) }
            watch()
            chip.visibleChanged.connect(watch)
            tryVerify(() => chip.visible, 5000)
            compare(namesAsShown, ["You know 2 people at Acme. Tap to view connections."])
            view.jobId = 32
            tryVerify(() => chip.visible && chip.count === 1, 5000)
            verify(testWorld.settle())
            compare(namesAsShown[namesAsShown.length - 1], "You know 1 person at Bolt. Tap to view connections.")
            for (const name of namesAsShown)
                verify(name === "You know 2 people at Acme. Tap to view connections."
                       || name === "You know 1 person at Bolt. Tap to view connections.", "shown as: " + name)
            chip.visibleChanged.disconnect(watch)
        }

        // The people the user knows at the company come last, under the description; the
        // header's chip brings them into view from the top of the job.
        function test_theNetworkRegionComesLastAndTheChipScrollsToIt() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const longText = "A long paragraph about the role. ".repeat(200)
            testWorld.reply("GET", "/api/roleseek/jobs/27", 200, { success: true, job: detailJob(27, { description: longText }) })
            const person = id => ({ id: id, name: "Person " + id, source_table: "contacts" })
            testWorld.reply("GET", "/api/roleseek/jobs/27/connections", 200,
                            { success: true, connections: [person(1), person(2)], total: 2 })
            testWorld.reply("GET", "/api/linkedin/import/connections-vault/status", 200, { active: true, total_connections: 2 })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 27 })
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            tryCompare(view.screen.connections, "content", "section")
            const content = findChild(view, "job-detail.content")
            const anchor = findChild(view, "connectionsAnchor")
            waitForItemPolished(content)
            const isBelow = (lower, upper) => lower.y >= upper.y + upper.height
            for (const name of ["job-detail.actions-bar", "job-detail.match", "job-intelligence-description"])
                tryVerify(() => isBelow(anchor, findChild(view, name)), 5000, "the network region is below " + name)
            const chip = findChild(view, "job-detail.connections-chip")
            tryVerify(() => chip.visible)
            // Shown with its words, the chip takes its place in the header's next layout.
            waitForRendering(view)
            const anchorTop = () => anchor.mapToItem(content, 0, 0).y
            verify(anchorTop() > content.height, "below the fold before the chip: " + anchorTop())
            mouseClick(chip)
            // At the top of the pane, or as near as the end of the column lets it come.
            tryVerify(() => Math.abs(content.contentY - Math.min(anchor.y, content.contentHeight - content.height)) < 1,
                      5000, "scrolled to the network region: " + content.contentY)
            verify(anchorTop() >= 0 && anchorTop() < content.height, "in view: " + anchorTop())
        }

        // Beside the docked co-pilot the detail column is narrow: a long title, whatever its
        // words, stays clear of the header's buttons (the people chip among them), which move
        // below it when the room beside them is too small for a readable title.
        function test_aLongTitleStaysClearOfTheHeaderButtons_data() {
            return [
                { tag: "beside the dock, sidebar shown", width: 560 },
                { tag: "beside the dock, wider window", width: 640 },
                { tag: "beside the dock, widest", width: 720 },
                { tag: "without the dock", width: 1000 }
            ]
        }
        function test_aLongTitleStaysClearOfTheHeaderButtons(data) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const title = "Principal Internationalization Engineer, Developer Infrastructure and Platform Tooling"
            testWorld.reply("GET", "/api/roleseek/jobs/29", 200,
                            { success: true, job: detailJob(29, { title: title, company: { id: 129, name: "Acme Corporation" } }) })
            const person = id => ({ id: id, name: "Person " + id, source_table: "contacts" })
            testWorld.reply("GET", "/api/roleseek/jobs/29/connections", 200,
                            { success: true, connections: [person(1), person(2), person(3)], total: 12 })
            testWorld.reply("GET", "/api/linkedin/import/connections-vault/status", 200, { active: true, total_connections: 12 })
            const host = createTemporaryObject(narrowComponent, root, { width: data.width })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, host, { screen: screen, jobId: 29 })
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            const titleText = findChild(view, "job-detail.title")
            const chip = findChild(view, "job-detail.connections-chip")
            const copy = findChild(view, "job-detail.copy")
            tryVerify(() => chip.visible)
            compare(titleText.text, title)
            // The title as drawn: a word longer than its column would run past the item.
            const drawn = () => {
                const at = titleText.mapToItem(view, 0, 0, titleText.width, titleText.height)
                at.width = Math.max(titleText.width, titleText.contentWidth)
                return at
            }
            const rect = item => item.mapToItem(view, 0, 0, item.width, item.height)
            const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x
                                    || a.y + a.height <= b.y || b.y + b.height <= a.y
            waitForItemPolished(findChild(view, "job-detail.header-buttons"))
            tryVerify(() => apart(drawn(), rect(chip)) && apart(drawn(), rect(copy)), 2000,
                      "title " + JSON.stringify(drawn()) + ", chip " + JSON.stringify(rect(chip)))
            verify(titleText.width >= 240, "the title keeps a readable width: " + titleText.width)
            const buttons = rect(copy)
            verify(buttons.x + buttons.width <= data.width, "the buttons stay in the pane")
        }

        // The smallest window's detail column: nothing of the pane runs past its edge. With
        // the people chip the header's buttons stand one under another; a gone listing's
        // notice wraps inside its pill.
        function test_nothingRunsPastTheSmallestWindowsDetailColumn_data() {
            return [
                { tag: "an open job with people to ask", gone: false, extra: {} },
                { tag: "an applied job whose listing went", gone: true,
                  extra: { user_status: "applied_confirmed", salary_min: 140000, salary_max: 180000, salary_currency: "USD", salary_period: "year",
                           source_reference: { label: "Req", value: "R-0012345-ENGINEERING", disambiguates_title: true } } }
            ]
        }
        function test_nothingRunsPastTheSmallestWindowsDetailColumn(data) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const hostile = "<b>Lead Operations Lead</b> <a href='https://evil.example/'>more</a><img src='http://127.0.0.1:1/pixel.png'> <i>R&D</i>"
            const job = detailJob(32, Object.assign({
                title: hostile, company: { id: 132, name: "<b>Nimbus Cloud</b> <a href='https://evil.example/'>more</a>" },
                sponsorship_status: "no", description: "We are unable to sponsor work visas for this role." }, data.extra))
            testWorld.reply("GET", "/api/roleseek/jobs/32", 200, { success: true, job: job })
            const person = id => ({ id: id, name: "Person " + id, source_table: "contacts" })
            testWorld.reply("GET", "/api/roleseek/jobs/32/connections", 200,
                            { success: true, connections: data.gone ? [] : [person(1), person(2), person(3)], total: data.gone ? 0 : 3 })
            testWorld.reply("GET", "/api/linkedin/import/connections-vault/status", 200, { active: true, total_connections: 12 })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/32/timeline", 200, {
                success: true, availability: { state: "no_longer_available", observed_at: "2026-12-05T15:07:00Z" },
                display_timeline: [{ kind: "applied", label: "Applied", timestamp: "2026-12-02T10:00:00Z" }] })
            const host = createTemporaryObject(smallestComponent, root)
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, host, { screen: screen, jobId: 32 })
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            if (data.gone)
                tryVerify(() => screen.isUnavailable && findChild(view, "job-detail.unavailable-pill").visible, 5000)
            else
                tryVerify(() => findChild(view, "job-detail.connections-chip").visible)
            verify(testWorld.settle())
            waitForItemPolished(findChild(view, "job-detail.header-buttons"))
            compare(LayoutChecks.pastRightEdge(view, view), [])
        }

        // The share button only where share links are made for the service's address; the
        // tests' loopback service is not one.
        function test_noShareButtonWhereSharingIsOff() {
            const view = openView(28)
            verify(findChild(view, "job-detail.copy").visible)
            compare(view.screen.share, null)
            compare(findChild(view, "job-sharing.open"), null)
        }

        // The import sheet is made when the prompt's import is first pressed, and opens then;
        // closed, it is kept, and the next import opens it again with a fresh controller.
        function test_theImportSheetIsMadeWhenAnImportIsFirstPresented() {
            // A company where the user knows no one and no import on the server: the prompt.
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/25", 200, { success: true, job: detailJob(25) })
            testWorld.reply("GET", "/api/roleseek/jobs/25/connections", 200, { success: true, connections: [], total: 0 })
            testWorld.reply("GET", "/api/linkedin/import/connections-vault/status", 200, { active: false, total_connections: 0 })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 25 })
            tryCompare(screen, "face", "job")
            verify(testWorld.settle())
            tryCompare(view.screen.connections, "content", "prompt")
            verify(findChild(view, "job-detail.import-sheet") === null)
            const importButton = findChild(view, "connections.prompt-import")
            verify(importButton)
            waitForItemPolished(view)

            mouseClick(importButton)
            const sheet = findChild(view, "job-detail.import-sheet")
            verify(sheet)
            tryVerify(() => sheet.opened)
            const first = view.screen.connections.importController
            verify(first !== null)
            compare(sheet.controller, first)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            compare(view.screen.connections.importController, null)

            mouseClick(importButton)
            compare(findChild(view, "job-detail.import-sheet"), sheet)
            tryVerify(() => sheet.opened)
            verify(view.screen.connections.importController !== null)
            compare(sheet.controller, view.screen.connections.importController)
        }

        // Long texts at the smallest window: the title wraps, the company line elides, and
        // "Copy job details" keeps its whole label inside the pane.
        function test_longTextsLeaveCopyJobDetailsWhole() {
            const narrow = createTemporaryObject(narrowComponent, root)
            const longText = "Senior Principal Staff Product Manager for Platform Infrastructure and Developer Experience"
            const view = openView(24, { title: longText + " " + longText,
                                        location: "San Francisco Bay Area, California, United States of America (Hybrid, three days)",
                                        company: { id: 124, name: "An Extremely Long Company Name Incorporated International Holdings" },
                                        source_reference: { label: "Req", value: "R-0012345-ENGINEERING-PLATFORM-INFRASTRUCTURE", disambiguates_title: true },
                                        sponsorship_status: "yes", description: "Great team. We sponsor work visas for this role.",
                                        salary_min: 140000, salary_max: 180000, salary_currency: "USD", salary_period: "year" },
                                  {}, narrow)
            waitForItemPolished(view)
            const copy = findChild(view, "job-detail.copy")
            verify(copy.visible)
            verify(copy.width >= copy.implicitWidth - 0.5, copy.width + " < " + copy.implicitWidth)
            const at = copy.mapToItem(view, 0, 0)
            verify(at.x >= 0 && at.x + copy.width <= view.width + 0.5, at.x + copy.width)
            const title = findChild(view, "job-detail.title")
            const titleAt = title.mapToItem(view, 0, 0)
            verify(titleAt.x + title.width <= view.width + 0.5, titleAt.x + title.width)
            // Beside the title or below it, never over it.
            verify(titleAt.x + title.width <= at.x || at.y >= titleAt.y + title.height, at.y)
            verify(title.lineCount > 1)
            // The facts under the company: the requisition gives way so the sponsorship badge
            // stays in the pane; the salary shows what room is left, cut short.
            const inPane = item => {
                const box = item.mapToItem(view, 0, 0, item.width, item.height)
                return box.x + box.width <= view.width + 0.5
            }
            const requisition = findChild(view, "job-detail.requisition")
            const sponsorship = findChild(view, "job-detail.sponsorship")
            const salary = findChild(view, "job-detail.salary")
            tryVerify(() => sponsorship.visible && salary.visible && requisition.visible)
            waitForItemPolished(findChild(view, "job-detail.metadata"))
            verify(inPane(requisition), "requisition")
            verify(inPane(sponsorship), "sponsorship badge")
            verify(requisition.width < requisition.implicitWidth, "the requisition is cut short")
            verify(salary.width <= 0 || inPane(salary), "salary")
        }

        // The visible one of the items of a name (the actions bar holds its buttons twice, in
        // its row and where they wrap).
        function shownChild(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = shownChild(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // Every button of the header and the actions bar is reached by Tab, shows a ring while
        // the keys are on it (a click's focus draws none) and is pressed by Space.
        function test_theButtonsShowAKeyboardRing_data() {
            return [
                { tag: "triage", name: "job-detail.action.check_later" },
                { tag: "open link", name: "job-detail.open-link" },
                { tag: "company jobs", name: "job-detail.company-jobs", gone: true },
                { tag: "copy", name: "job-detail.copy" },
                { tag: "logo", name: "job-detail.logo" },
                { tag: "company", name: "job-detail.company" },
                { tag: "company link", name: "job-detail.company-link" },
                { tag: "back", name: "job-detail.back", gone: true }
            ]
        }
        function test_theButtonsShowAKeyboardRing(data) {
            const view = data.gone ? openGoneJob(33) : openView(32)
            testWorld.advanceClock(0.05)
            tryCompare(findChild(view, "job-detail.actions-bar"), "opacity", 1)
            mouseMove(root, root.width - 1, 1)
            const button = shownChild(view, data.name)
            verify(button)
            const clicks = createTemporaryObject(signalSpyComponent, root, { target: button, signalName: "clicked" })
            waitForItemPolished(view)
            KeyboardChecks.verifyTabReachesWithARing(testCase, button, button)
            keyClick(Qt.Key_Space)
            compare(clicks.count, 1, "Space presses it")
            verify(testWorld.settle())
            clicks.target = null
        }
        // A saved job whose listing is gone, opened from its company's screen.
        function openGoneJob(id) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/" + id, 200, { success: true, job: detailJob(id, { user_status: "check_later" }) })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/" + id + "/timeline", 200, {
                success: true, availability: { state: "no_longer_available", observed_at: "2026-12-05T15:07:00Z" },
                display_timeline: [] })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: id, showBackButton: true })
            tryVerify(() => screen.isUnavailable, 5000)
            verify(testWorld.settle())
            return view
        }
    }

    Component {
        id: fieldComponent
        TextField { width: 200; height: 30 }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
