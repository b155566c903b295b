import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// Job detail's connections place over the real slot and the loopback service: a row opened
// and closed by keyboard, its brief and e-mail, the copy button's confirmation on the
// clock, the readiness sheet's job link refusing what the link gate refuses, the survey
// after a refusal, the pager, the invitation's "Not now" kept across a restart, and hostile
// texts staying plain at the smallest width.
Item {
    id: root
    width: 420
    height: 900
    // As in the app's windows: Return, Enter and Space press the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: sectionComponent
        JobConnectionsSection { width: root.width }
    }
    Component {
        id: promptComponent
        JobNetworkImportPrompt { width: root.width }
    }
    Component {
        id: copyComponent
        CopyMiniButton {}
    }
    Component {
        id: listComponent
        ConnectionsView { width: root.width }
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "clicked" }
    }

    TestCase {
        name: "JobConnectionsSection"
        when: windowShown

        readonly property string peoplePath: "/api/roleseek/jobs/42/connections"
        readonly property string ensurePath: "/api/job-outreach/jobs/42/people/ensure"
        function actionPath(action) { return "/api/job-outreach/3/people/9/" + action }

        function init() {
            connectionsWorld.reset()
            connectionsWorld.reply("POST", ensurePath, 200,
                                   { success: true, plan_id: 3, person_id: 9, has_job_description: true, has_resume: true })
        }

        function person(id, name, extra) {
            return Object.assign({ id: id, name: name, source_table: "contacts" }, extra || {})
        }
        function servePeople(people, total) {
            connectionsWorld.reply("GET", peoplePath, 200, { success: true, connections: people, total: total })
        }
        function makeSection(jobUrl) {
            connectionsWorld.showJob(42, "Data Scientist")
            const section = createTemporaryObject(sectionComponent, root,
                                                  { list: connectionsWorld.slot().list, companyName: "Acme",
                                                    jobUrl: jobUrl || "https://jobs.example.com/42" })
            verify(section)
            return section
        }
        function rowButton(section) {
            const row = findChild(section, "connections.row")
            verify(row)
            return row
        }
        // Presses a button by keyboard (it may lie below the window's edge), making sure the
        // press reached it.
        function press(button) {
            const spy = createTemporaryObject(spyComponent, root, { target: button })
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(spy.count, 1, button.objectName + " pressed")
        }
        function openRowByKeyboard(section) {
            const row = rowButton(section)
            row.forceActiveFocus()
            keyClick(Qt.Key_Return)
            connectionsWorld.settle()
        }

        function test_aRowOpensAndClosesByKeyboard() {
            servePeople([person(9, "Ada Lovelace", { title: "CTO", connected_on: "2021-03-15" })], 1)
            const section = makeSection()
            const row = rowButton(section)
            // The lines the row shows: name, title and since when.
            compare(row.Accessible.name, "Ada Lovelace, CTO, Connected Mar 2021")
            openRowByKeyboard(section)
            const list = connectionsWorld.slot().list
            compare(list.expansions.expandedIds, ["contacts-9"])
            compare(connectionsWorld.requestCount("POST", ensurePath), 1)
            verify(findChild(section, "connections.get-info").visible)
            row.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(list.expansions.expandedIds.length, 0)
        }

        // The search field shows the keyboard's ring around its frame after Tab, not after a click.
        function test_theSearchFieldShowsTheKeyboardRing() {
            servePeople([person(9, "Ada Lovelace")], 1)
            const section = makeSection()
            const search = findChild(section, "connections.search")
            tryVerify(() => search.visible)
            waitForItemPolished(section)
            KeyboardChecks.verifyRingFollowsTheKeys(this, search, search.parent.parent)
        }

        function test_aBriefAndAnEmailShowInTheRow() {
            servePeople([person(9, "Ada Lovelace", { linkedin_url: "https://www.linkedin.com/in/ada" })], 1)
            connectionsWorld.reply("POST", actionPath("info"), 200, {
                success: true, summary: "Intro. Current role: CTO at Acme (1). Hook: chess <b>club</b>",
                references: [{ url: "https://www.linkedin.com/in/ada", title: "Ada" },
                             { url: "javascript:alert(1)", title: "x" },
                             { url: "https://news.example.com/a", title: "Interview" }] })
            connectionsWorld.reply("POST", actionPath("find-email"), 200,
                                   { success: true, email: "ada@acme.com", confidence: 87.5, verification_status: "valid",
                                     accept_all: true })
            const section = makeSection()
            openRowByKeyboard(section)
            mouseClick(findChild(section, "connections.get-info"))
            connectionsWorld.settle()
            const panel = findChild(section, "connections.info-panel")
            verify(panel.visible)
            const model = connectionsWorld.slot().list.expansions.actionsFor("contacts-9")
            compare(model.infoItems.length, 2)
            compare(model.infoItems[1].body, "chess <b>club</b>")
            compare(model.infoLinks.map(l => l.label), ["LinkedIn profile", "Interview"])
            mouseClick(findChild(section, "connections.find-email"))
            connectionsWorld.settle()
            compare(findChild(section, "connections.email").text, "ada@acme.com")
            compare(findChild(section, "connections.email-metadata").text, "valid · 88% confidence")
        }

        // At the smallest width a long address wraps inside the panel and its copy button
        // stays beside it.
        function test_aLongEmailKeepsItsCopyButtonInThePanel() {
            servePeople([person(9, "Ada Lovelace")], 1)
            const address = "ada.lovelace.analytical.engine.research@computing-history.example.com"
            connectionsWorld.reply("POST", actionPath("find-email"), 200, { success: true, email: address, confidence: 90 })
            const section = makeSection()
            section.width = 260
            openRowByKeyboard(section)
            mouseClick(findChild(section, "connections.find-email"))
            connectionsWorld.settle()
            const panel = findChild(section, "connections.email-panel")
            const email = findChild(panel, "connections.email")
            tryVerify(() => panel.visible && email.text === address && panel.width > 0)
            waitForItemPolished(email.parent)
            const copy = email.parent.children[1]
            const inPanel = item => {
                const box = item.mapToItem(panel, 0, 0, item.width, item.height)
                return box.x >= 0 && box.x + box.width <= panel.width + 0.5
            }
            verify(inPanel(email), "the address")
            verify(inPanel(copy), "the copy button")
            verify(email.lineCount > 1)
        }

        function test_copyConfirmsUntilOnePointTwoSecondsAfterTheFirstTap() {
            const button = createTemporaryObject(copyComponent, root, { value: "hello" })
            button.feedback = connectionsWorld.makeCopyFeedback(button)
            mouseClick(button)
            compare(connectionsWorld.clipboardText(), "hello")
            compare(button.Accessible.name, "Copied")
            connectionsWorld.advanceClock(1000)
            button.value = "again"
            mouseClick(button)
            connectionsWorld.advanceClock(199)
            compare(button.Accessible.name, "Copied")
            connectionsWorld.advanceClock(1)
            compare(button.Accessible.name, "Copy")
            compare(connectionsWorld.clipboardText(), "again")
        }

        // Once the brief is in, a click on each of the person's other actions sends its
        // request once, whether Get info was clicked or pressed by its keys, the pointer
        // moving onto each button as a person's does (its tip shows).
        function test_afterTheBriefEachActionSendsItsRequestOnce_data() {
            const rows = []
            for (const getInfo of ["click", "Return", "Space"]) {
                rows.push({ tag: "Find email after Get info by " + getInfo, getInfo: getInfo, action: "find-email",
                            button: "connections.find-email" })
                rows.push({ tag: "alumni check after Get info by " + getInfo, getInfo: getInfo, action: "alumni-check",
                            button: "connections.alumni" })
                rows.push({ tag: "Draft message after Get info by " + getInfo, getInfo: getInfo, action: "draft",
                            button: "connections.draft" })
            }
            return rows
        }
        // A click as a pointer makes it: pressed and released at one point of the window,
        // with a frame drawn between the two, in which whatever the press set off is laid
        // out (QTest's own click presses and releases in one go, and follows the item).
        function pointerClick(item) {
            const at = item.mapToItem(root, item.width / 2, item.height / 2)
            mouseMove(root, at.x, at.y)
            mousePress(root, at.x, at.y)
            waitForRendering(root)
            mouseRelease(root, at.x, at.y)
        }
        function test_afterTheBriefEachActionSendsItsRequestOnce(data) {
            servePeople([person(9, "Ada Lovelace", { linkedin_url: "https://www.linkedin.com/in/ada" })], 1)
            connectionsWorld.reply("POST", actionPath("info"), 200,
                                   { success: true, summary: "Intro. Current role: CTO at Acme (1). Hook: chess club" })
            connectionsWorld.reply("POST", actionPath("find-email"), 200, { success: true, email: "ada@acme.com", confidence: 90 })
            connectionsWorld.reply("POST", actionPath("alumni-check"), 200, { success: true, is_alumni: true })
            connectionsWorld.reply("POST", actionPath("draft"), 200, { success: true, subject: "Hello", body: "Hi Ada" })
            const section = makeSection()
            openRowByKeyboard(section)
            const getInfo = findChild(section, "connections.get-info")
            if (data.getInfo === "click") {
                pointerClick(getInfo)
            } else {
                getInfo.forceActiveFocus(Qt.TabFocusReason)
                keyClick(data.getInfo === "Return" ? Qt.Key_Return : Qt.Key_Space)
            }
            connectionsWorld.settle()
            tryVerify(() => findChild(section, "connections.info-panel").visible)
            compare(connectionsWorld.requestCount("POST", actionPath("info")), 1)
            let scope = section
            if (data.action === "draft") {
                const write = findChild(section, "connections.write")
                pointerClick(write)
                const host = () => findChild(section, "connections.readiness-host")
                tryVerify(() => host() && host().sheet.opened)
                scope = host().sheet.contentItem
            }
            const button = findChild(scope, data.button)
            tryVerify(() => button.visible && button.enabled)
            pointerClick(button)
            tryVerify(() => connectionsWorld.requestCount("POST", actionPath(data.action)) === 1, 5000,
                      data.action + " sent")
            connectionsWorld.settle()
            compare(connectionsWorld.requestCount("POST", actionPath(data.action)), 1)
            if (data.action === "draft")
                keyClick(Qt.Key_Escape)
        }

        function test_openJobOpensOnlyWebAddresses_data() {
            return [
                { tag: "javascript", url: "javascript:alert(1)", opens: false },
                { tag: "file", url: "file:///etc/passwd", opens: false },
                { tag: "https", url: "https://jobs.example.com/42", opens: true }
            ]
        }
        function test_openJobOpensOnlyWebAddresses(data) {
            servePeople([person(9, "Ada Lovelace")], 1)
            const section = makeSection(data.url)
            openRowByKeyboard(section)
            mouseClick(findChild(section, "connections.write"))
            connectionsWorld.settle()
            const sheet = findChild(section, "connections.readiness-host").sheet
            verify(sheet)
            tryVerify(() => sheet.opened)
            const openJob = findChild(sheet.contentItem, "connections.open-job")
            compare(openJob.visible, data.opens)
            if (data.opens)
                mouseClick(openJob)
            compare(connectionsWorld.openedUrls, data.opens ? [data.url] : [])
            keyClick(Qt.Key_Escape)
            tryVerify(() => !connectionsWorld.slot().list.expansions.actionsFor("contacts-9").showOutreachSheet)
        }

        // A readiness sheet open when another job is shown closes with its job; on the way
        // back the row is open again with its work, and the sheet opens only when asked for.
        function test_aSheetOpenWhenTheJobChangesStaysClosedOnTheWayBack() {
            servePeople([person(9, "Ada Lovelace")], 1)
            connectionsWorld.reply("GET", "/api/roleseek/jobs/43/connections", 200,
                                   { success: true, connections: [person(50, "Grace Hopper")], total: 1 })
            const section = makeSection()
            openRowByKeyboard(section)
            press(findChild(section, "connections.write"))
            connectionsWorld.settle()
            tryVerify(() => findChild(section, "connections.readiness-host").sheet.opened)

            connectionsWorld.showJob(43, "Engineer")
            connectionsWorld.showJob(42, "Data Scientist")
            const list = connectionsWorld.slot().list
            compare(list.expansions.expandedIds, ["contacts-9"])
            verify(findChild(section, "connections.get-info").visible)
            const host = findChild(section, "connections.readiness-host")
            verify(!host || !host.sheet.opened, "no sheet opened by itself")

            press(findChild(section, "connections.write"))
            connectionsWorld.settle()
            tryVerify(() => findChild(section, "connections.readiness-host").sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !list.expansions.actionsFor("contacts-9").showOutreachSheet)
        }

        function test_aRefusalOpensTheSurveyAndAnswerFreesTheActions() {
            servePeople([person(9, "Ada Lovelace")], 1)
            connectionsWorld.reply("POST", actionPath("info"), 429,
                                   { code: "MONTHLY_ACTION_LIMIT_REACHED", message: "Limit", monthly_limit: 20, monthly_used: 20 })
            connectionsWorld.reply("POST", "/api/job-outreach/connection-actions/limit-feedback", 200,
                                   { success: true, granted: true, bonus_actions: 20 })
            const section = makeSection()
            openRowByKeyboard(section)
            mouseClick(findChild(section, "connections.get-info"))
            connectionsWorld.settle()
            const sheet = findChild(section, "connections.limit-host").sheet
            verify(sheet)
            tryVerify(() => sheet.opened)
            compare(findChild(sheet.contentItem, "connections.limit-usage").text, "You used 20 of 20 beta actions this month.")
            mouseClick(findChild(sheet.contentItem, "connections.rate-8"))
            mouseClick(findChild(sheet.contentItem, "connections.limit-send"))
            connectionsWorld.settle()
            compare(findChild(sheet.contentItem, "connections.reward-title").text, "20 more beta actions unlocked")
            mouseClick(findChild(sheet.contentItem, "connections.limit-continue"))
            tryVerify(() => !connectionsWorld.slot().list.expansions.actionsFor("contacts-9").hasLimitSurvey)
            compare(connectionsWorld.events("connection_action_limit_survey_submitted").length, 1)
            compare(connectionsWorld.events("connection_action_limit_survey_dismissed").length, 0)
            verify(findChild(section, "connections.get-info").enabled)
        }

        // Escape only closes the survey; "Not now" declines it, and that alone is recorded.
        function test_theSurveyClosedOrDeclined_data() {
            return [
                { tag: "Escape", notNow: false, dismissed: 0 },
                { tag: "Not now", notNow: true, dismissed: 1 }
            ]
        }
        function test_theSurveyClosedOrDeclined(data) {
            servePeople([person(9, "Ada Lovelace")], 1)
            connectionsWorld.reply("POST", actionPath("info"), 429,
                                   { code: "MONTHLY_ACTION_LIMIT_REACHED", message: "Limit", monthly_limit: 20, monthly_used: 20 })
            const section = makeSection()
            openRowByKeyboard(section)
            mouseClick(findChild(section, "connections.get-info"))
            connectionsWorld.settle()
            const sheet = findChild(section, "connections.limit-host").sheet
            tryVerify(() => sheet.opened)
            if (data.notNow)
                mouseClick(findChild(sheet.contentItem, "connections.limit-not-now"))
            else
                keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            const model = connectionsWorld.slot().list.expansions.actionsFor("contacts-9")
            verify(!model.hasLimitSurvey)
            compare(connectionsWorld.events("connection_action_limit_survey_dismissed").length, data.dismissed)
            verify(findChild(section, "connections.get-info").enabled)
        }

        // A refusal for the month's limit that lands while its job is out of sight opens no
        // survey, then or on the way back, and neither does one whose sheet was up when the
        // job was left: the opened row says the limit was reached (a draft's line included,
        // its readiness sheet gone with the job). The survey comes again with the next
        // refusal: the action pressed again and refused again while the row is shown.
        function test_aRefusalOutOfSightOpensNoSurveyUntilRefusedAgain_data() {
            return [
                { tag: "a brief refused while job detail is hidden", action: "info", hidden: true, landsAway: true, line: 1 },
                { tag: "a draft refused while another job shows", action: "draft", hidden: false, landsAway: true, line: 4 },
                { tag: "a sheet up when another job is shown", action: "info", hidden: false, landsAway: false, line: 1 }
            ]
        }
        function test_aRefusalOutOfSightOpensNoSurveyUntilRefusedAgain(data) {
            servePeople([person(9, "Ada Lovelace")], 1)
            connectionsWorld.reply("GET", "/api/roleseek/jobs/43/connections", 200,
                                   { success: true, connections: [person(50, "Grace Hopper")], total: 1 })
            if (data.action === "draft")
                connectionsWorld.reply("POST", actionPath("info"), 200, { success: true, summary: "Role: CTO. Hook: chess" })
            connectionsWorld.reply("POST", actionPath(data.action), 429,
                                   { code: "MONTHLY_ACTION_LIMIT_REACHED", message: "Limit", monthly_limit: 20, monthly_used: 20 },
                                   data.landsAway ? "limit" : "")
            const section = makeSection()
            openRowByKeyboard(section)
            const list = connectionsWorld.slot().list
            const model = list.expansions.actionsFor("contacts-9")
            const sheetUp = () => {
                const host = findChild(section, "connections.limit-host")
                return host !== null && host.sheet.visible
            }
            if (data.action === "draft") {
                model.runInfo()
                connectionsWorld.settle()
                model.runDraft()
            } else {
                mouseClick(findChild(section, "connections.get-info"))
            }
            if (data.landsAway) {
                tryVerify(() => connectionsWorld.requestCount("POST", actionPath(data.action)) === 1)
            } else {
                connectionsWorld.settle()
                tryVerify(sheetUp)
            }

            if (data.hidden) {
                section.visible = false
                connectionsWorld.hideJob()
            } else {
                connectionsWorld.showJobWhileHeld(43, "Engineer")
            }
            connectionsWorld.release("limit")
            connectionsWorld.settle()
            verify(!sheetUp(), "no survey while the job is away")
            connectionsWorld.showJob(42, "Data Scientist")
            section.visible = true
            compare(list.expansions.expandedIds, ["contacts-9"])
            connectionsWorld.settle()
            verify(!sheetUp(), "no survey by itself on the way back")
            const line = findChild(section, "connections.action-error." + data.line)
            tryVerify(() => line.visible)
            compare(line.text, "Monthly beta limit reached. Share a quick rating to help us evaluate this feature.")

            if (data.action === "draft") {
                press(findChild(section, "connections.write"))
                connectionsWorld.settle()
                const readiness = findChild(section, "connections.readiness-host").sheet
                tryVerify(() => readiness.opened)
                press(findChild(readiness.contentItem, "connections.draft"))
            } else {
                press(findChild(section, "connections.get-info"))
            }
            connectionsWorld.settle()
            compare(connectionsWorld.requestCount("POST", actionPath(data.action)), 2)
            tryVerify(sheetUp, 1000, "the survey of the refusal on screen")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheetUp())
            verify(!model.hasLimitSurvey)
        }

        function test_thePagerMovesAndCollapses() {
            const people = []
            for (let i = 1; i <= 20; ++i)
                people.push(person(i, "Person " + i))
            servePeople(people, 45)
            const section = makeSection()
            compare(findChild(section, "connections.result-line").text, "Your most recent connections are first.")
            const list = connectionsWorld.slot().list
            list.expansions.toggle("contacts-1")
            mouseClick(findChild(section, "connections.page-2"))
            connectionsWorld.settle()
            compare(list.page, 2)
            compare(list.expansions.expandedIds.length, 0)
        }

        function test_notNowIsKeptAcrossARestart() {
            connectionsWorld.reply("GET", peoplePath, 200, { success: true, connections: [], total: 0 })
            connectionsWorld.showJob(42, "Data Scientist")
            compare(connectionsWorld.slot().content, "prompt")
            const prompt = createTemporaryObject(promptComponent, root, { companyName: "Acme" })
            prompt.dismissed.connect(() => connectionsWorld.slot().dismissNetworkImportPrompt())
            mouseClick(findChild(prompt, "connections.prompt-dismiss"))
            compare(connectionsWorld.slot().content, "")
            connectionsWorld.restart()
            connectionsWorld.showJob(42, "Data Scientist")
            compare(connectionsWorld.slot().content, "")
            compare(connectionsWorld.events("network_import_prompt_dismissed").length, 1)
        }

        // A hostile server's texts stay plain at the smallest width, and none of its links
        // opens, each pressed: the profile buttons of a person and of the hiring manager do
        // nothing for an address that is no profile, and a brief's source the link gate
        // refuses says so. The sources that are no web address at all are not offered.
        function test_hostileTextsStayPlainAndTheirLinksOpenNothing() {
            const hostile = "<a href='javascript:alert(1)'>x</a>".repeat(12)
            connectionsWorld.reply("GET", peoplePath, 200, {
                success: true, total: 1,
                connections: [person(9, hostile, { title: hostile, linkedin_url: "javascript:alert(1)" })],
                hiring_managers: [{ id: 70, name: hostile, linkedin_url: "file:///etc/passwd" }] })
            connectionsWorld.reply("POST", actionPath("info"), 200, {
                success: true, summary: "Role: " + hostile,
                references: [{ url: "javascript:alert(1)", title: "script" }, { url: "file:///etc/passwd", title: "file" },
                             { url: "mailto:x@y?attach=/home/u/.ssh/id_rsa", title: "mail" },
                             { url: "http://admin:hunter2@evil.example/", title: "credentials" }] })
            const section = makeSection()
            section.width = 260
            openRowByKeyboard(section)
            verify(rowButton(section).width <= 260)
            mouseClick(findChild(section, "connections.get-info"))
            connectionsWorld.settle()
            tryVerify(() => findChild(section, "connections.info-panel").visible)
            waitForItemPolished(section)

            const profiles = LayoutChecks.namedRows(section, "connections.linkedin-link")
            compare(profiles.length, 2)
            // Each opens nothing and says so, as every refused link is told.
            for (const button of profiles)
                press(button)
            compare(connectionsWorld.openedUrls, [])
            compare(connectionsWorld.toasts, [connectionsWorld.linkRefusedMessage(), connectionsWorld.linkRefusedMessage()])

            const sources = LayoutChecks.namedRows(section, "connections.source-link")
            compare(sources.map(link => link.Accessible.name), ["credentials"])
            for (const link of sources)
                press(link)
            compare(connectionsWorld.openedUrls, [])
            compare(connectionsWorld.toasts, [connectionsWorld.linkRefusedMessage(), connectionsWorld.linkRefusedMessage(),
                                              connectionsWorld.linkRefusedMessage()])
            compare(LayoutChecks.markupShown(section), [])
        }

        // At the smallest window job detail is 258 wide and the section stands 16 inside it:
        // a hostile server's texts in an opened row (its name and title, a brief with long
        // source links, an address and its details, an alumni answer) all stay inside the
        // row's card, and none is drawn as markup.
        function test_hostileTextsStayInsideTheirCardAtTheSmallestWindow() {
            const word = "W".repeat(300)
            const marked = "<b>" + word + "</b> <a href='https://evil.example/'>more</a>"
            servePeople([person(9, word + " " + marked, { title: marked, linkedin_url: "https://www.linkedin.com/in/ada",
                                                          connected_on: "2021-03-15" })], 1)
            connectionsWorld.reply("POST", actionPath("info"), 200, {
                success: true, summary: "Intro. Current role: " + word + " (1). Hook: " + marked,
                references: [{ url: "https://" + "a".repeat(60) + ".example.com/team", hostname: "h".repeat(200) + ".example" },
                             { url: "https://evil.example/" + "a".repeat(3000), title: "T".repeat(500) },
                             { url: "https://news.example.com/a", title: "x".repeat(28) }] })
            connectionsWorld.reply("POST", actionPath("find-email"), 200,
                                   { success: true, email: word + "@" + word + ".example", confidence: 61.5,
                                     verification_status: word, accept_all: true })
            connectionsWorld.reply("POST", actionPath("alumni-check"), 200,
                                   { success: true, answer: "Yes!", raw_answer: marked + " [1]" })
            const section = makeSection()
            section.width = 258 - 2 * 16
            openRowByKeyboard(section)
            for (const action of ["connections.get-info", "connections.find-email", "connections.alumni"]) {
                mouseClick(findChild(section, action))
                connectionsWorld.settle()
            }
            const card = findChild(section, "connections.person.contacts-9")
            for (const panel of ["connections.info-panel", "connections.email-panel", "connections.alumni-panel"])
                tryVerify(() => findChild(card, panel).visible, 5000, panel)
            verify(findChild(card, "connections.source-link"))
            waitForItemPolished(card)
            compare(LayoutChecks.pastRightEdge(card, card), [])
            compare(LayoutChecks.markupShown(card), [])
        }

        // An action answered while job detail is hidden makes the row's brief lines and its
        // messages again: shown at another width, the row shows those of the answers alone,
        // laid out one under the other.
        function test_answersWhileHiddenAreLaidOutWhenShown_data() {
            const brief = { success: true, summary: "Intro. Current role: CTO at Acme (1). Hook: chess club. Mutual: Grace Hopper" }
            return [
                { tag: "a brief after a failed lookup", shown: ["find-email", 500, {}], hidden: ["info", 200, brief] },
                { tag: "a failed lookup after a brief", shown: ["info", 200, brief], hidden: ["find-email", 500, {}] },
                { tag: "a second brief", shown: ["info", 200, brief],
                  hidden: ["info", 200, { success: true, summary: "Intro. Current role: VP at Acme (1)." }] }
            ]
        }
        function test_answersWhileHiddenAreLaidOutWhenShown(data) {
            servePeople([person(9, "Ada Lovelace")], 1)
            const section = makeSection()
            openRowByKeyboard(section)
            const model = connectionsWorld.slot().list.expansions.actionsFor("contacts-9")
            const run = action => {
                connectionsWorld.reply("POST", actionPath(action[0]), action[1], action[2])
                if (action[0] === "info")
                    model.runInfo()
                else
                    model.runFindEmail()
            }
            run(data.shown)
            connectionsWorld.settle()
            tryVerify(() => !model.busy)
            waitForItemPolished(section)

            section.visible = false
            run(data.hidden)
            connectionsWorld.settle()
            tryVerify(() => !model.busy)
            section.width = 320
            section.visible = true

            const area = findChild(section, "connections.get-info").parent.parent
            const messages = [model.generalErrorMessage, model.infoErrorMessage, model.emailErrorMessage,
                              model.alumniErrorMessage]
            const checks = [
                { within: findChild(section, "connections.info-panel"), prefix: "connections.info-line.",
                  shown: model.infoItems.map((item, index) => String(index)) },
                { within: area, prefix: "connections.action-error.",
                  shown: messages.map((text, index) => text.length > 0 ? String(index) : "").filter(key => key !== "") }
            ]
            verify(checks.some(check => check.shown.length > 0))
            for (const check of checks) {
                tryVerify(() => String(LayoutChecks.rowKeys(check.within, check.prefix)) === String(check.shown), 5000,
                          "shown: " + LayoutChecks.rowKeys(check.within, check.prefix) + ", expected: " + check.shown)
                const rows = LayoutChecks.namedRows(check.within, check.prefix)
                tryVerify(() => LayoutChecks.laidOutApart(rows, check.within)
                                && rows.every(row => row.width === rows[0].width && row.width > check.within.width / 2),
                          5000, LayoutChecks.describe(rows, check.within))
            }
        }

        // Another list handed to the compact list while it is hidden takes the place of the
        // first: shown at another width, it shows the new cards alone, laid out.
        function test_theCompactListChangedWhileHiddenIsLaidOutWhenShown() {
            const card = (name, title) => ({ name: name, title: title, linkedinUrl: "", engagementStatus: "warm" })
            const view = createTemporaryObject(listComponent, root,
                                               { connections: [card("Ada", "CTO"), card("Grace", "VP"), card("Alan", "")] })
            waitForItemPolished(view)
            view.visible = false
            view.connections = [card("Barbara", "Engineer"), card("Edsger", "")]
            view.width = 300
            view.visible = true
            tryVerify(() => String(LayoutChecks.rowKeys(view, "connections.card.")) === "0,1", 5000,
                      "shown: " + LayoutChecks.rowKeys(view, "connections.card."))
            const cards = LayoutChecks.namedRows(view, "connections.card.")
            tryVerify(() => LayoutChecks.laidOutApart(cards, view) && cards.every(card => Math.abs(card.width - view.width) < 1),
                      5000, LayoutChecks.describe(cards, view))
            compare(cards.map(card => card.name), ["Barbara", "Edsger"])
        }
    }
}
