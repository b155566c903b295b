import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/TabWalk.js" as TabWalk

Item {
    id: root
    width: 520
    height: 900

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: listComponent
        TrackerListView { anchors.fill: parent }
    }
    Component {
        id: pickerComponent
        TrackerStagePicker { width: 500 }
    }
    // The detail column at the smallest main window, on the window's colour.
    Component {
        id: shownNarrowComponent
        Rectangle { width: 340; height: 480; color: Theme.bgContent }
    }
    // On the column's colour, as in the window: the ring is drawn light on dark.
    Component {
        id: shownPickerComponent
        Rectangle {
            property alias picker: picker
            width: 500
            height: picker.height
            color: Theme.bgContent
            TrackerStagePicker { id: picker; width: 500 }
        }
    }
    Component {
        id: detailComponent
        TrackerDetailView { anchors.fill: parent }
    }

    // The detail column at the smallest main window.
    Component {
        id: narrowComponent
        Item { width: 340; height: 900 }
    }

    TestCase {
        id: testCase
        name: "TrackerScreens"
        when: windowShown

        function job(id, title, company, stage, extra) {
            const out = { id: id, title: title, company_name: company, company_id: id + 1,
                          job_url: "https://jobs.example.com/" + id, tracker_stage: stage }
            for (const key in (extra || {}))
                out[key] = extra[key]
            return out
        }
        function page(jobs) {
            return { success: true, jobs: jobs, total: jobs.length, has_more: false }
        }
        function makeList(stage, jobs, parentItem) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, page(jobs))
            const controller = testWorld.makeTrackerListController(stage)
            const view = createTemporaryObject(listComponent, parentItem || root, { controller: controller })
            verify(view)
            tryVerify(() => testWorld.settle() && !controller.showsPlaceholder)
            // The list makes the rows of its model at its next polish.
            waitForItemPolished(findChild(view, "tracker.list"))
            return view
        }
        function titles(view) {
            const out = []
            for (let i = 0; i < view.controller.rows.count; ++i)
                out.push(view.controller.rows.get(i).title)
            return out
        }
        function detailReply(id, stage, extra) {
            const out = { success: true, job: job(id, "Role " + id, "Company " + id, stage, { location: "Berlin" }),
                          notes: [], reminders: [] }
            for (const key in (extra || {}))
                out[key] = extra[key]
            return out
        }
        function makeDetail(id, detail, timeline, parentItem) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/" + id + "/detail", 200, detail)
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/" + id + "/timeline", 200,
                            timeline || { success: true, events: [] })
            const controller = testWorld.makeTrackerDetailController(id)
            const view = createTemporaryObject(detailComponent, parentItem || root, { controller: controller })
            verify(view)
            tryVerify(() => testWorld.settle() && !controller.isLoadingTimeline)
            return view
        }

        // Rows follow each keystroke at once; the server hears of the text after the pause.
        function test_searchFiltersAtOnceAndReloadsAfterThePause() {
            const view = makeList("in_progress", [job(1, "Product Lead", "Acme", "in_progress", { has_due_reminder: true, last_note_preview: "Call Tue" }),
                                                  job(2, "Ops Analyst", "Northwind", "applied")])
            compare(testWorld.lastRequestQuery("GET", "/api/roleseek/tracker/jobs").stage, "backlog")
            compare(titles(view), ["Product Lead", "Ops Analyst"])
            // The list makes its rows at its next polish.
            tryVerify(() => findChild(view, "tracker.row.1") !== null)
            const first = findChild(view, "tracker.row.1")
            compare(first.Accessible.name, "Product Lead, Acme, Backlog, Reminder due")
            compare(findChild(first, "stage-badge").shownText, "Backlog")
            verify(findChild(first, "bell").visible)
            compare(findChild(first, "note-preview").text, "Call Tue")
            view.controller.searchText = "north"
            compare(titles(view), ["Ops Analyst"])
            testWorld.advanceClock(0.27)
            compare(testWorld.requestCount("GET", "/api/roleseek/tracker/jobs"), 1)
            testWorld.advanceClock(0.01)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/tracker/jobs") === 2)
            compare(testWorld.lastRequestQuery("GET", "/api/roleseek/tracker/jobs").search, "north")
            view.controller.searchText = "zzz"
            tryVerify(() => findChild(view, "tracker.empty").visible)
            compare(findChild(view, "tracker.empty").title, "No matches in tracker")
            view.controller.runEmptyAction()
            compare(view.controller.searchText, "")
            compare(titles(view).length, 2)
        }

        // Tab reaches the search field and the rows as one stop, the ring on the selected row
        // (on the first while none is); Down and Up then walk the jobs from there.
        function test_tabWalkOfTheList() {
            const view = makeList("applied", [job(1, "Product Lead", "Acme", "applied"),
                                              job(2, "Ops Analyst", "Northwind", "applied"),
                                              job(3, "Data Lead", "Globex", "applied")])
            tryVerify(() => findChild(view, "tracker.row.3") !== null)
            const list = findChild(view, "tracker.list")
            const stops = TabWalk.verifyWalk(this, view, null, { lists: [list] })
            compare(TabWalk.names(stops).sort(), ["tracker.row.1", "tracker.search"])
            list.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(view, "tracker.row.1").showsKeyRing)
            keyClick(Qt.Key_Down)
            compare(view.controller.selectedJobId, 1)
            keyClick(Qt.Key_Down)
            compare(view.controller.selectedJobId, 2)
            verify(findChild(view, "tracker.row.2").showsKeyRing)
            verify(!findChild(view, "tracker.row.1").showsKeyRing)
        }

        // Tab reaches the detail's stage pills, its notes' and reminders' controls and Open in
        // Browser, each with its ring and scrolled into view in the smallest window's column;
        // Space on a pill moves the job to that stage.
        function test_tabWalkOfTheDetail() {
            const narrow = createTemporaryObject(shownNarrowComponent, root)
            const view = makeDetail(5, detailReply(5, "applied", {
                notes: [{ id: 1, note_text: "Call back" }],
                reminders: [{ id: 1, status: "pending", title: "Follow up", due_at: "2023-11-14T22:00:00Z" }] }), null, narrow)
            waitForItemPolished(view)
            const stops = TabWalk.verifyWalk(this, view, null)
            const names = TabWalk.names(stops)
            for (const name of ["tracker.detail.stage.backlog", "tracker.detail.stage.applied", "tracker.detail.open-in-browser"])
                verify(names.indexOf(name) >= 0, name + " in " + names)
            testWorld.reply("POST", "/api/roleseek/tracker/jobs/5/stage", 200, { success: true })
            findChild(view, "tracker.detail.stage.backlog").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/5/stage") === 1, 5000)
            verify(testWorld.settle())
        }

        // A stage chosen by the keys (Space, Return, Enter) or by a reader's press: the pill
        // that had the keys keeps them, with its ring, through the move and its reload, and
        // Tab goes on from it to the notes. The chosen pill sends its stage again.
        function test_aStagePillKeepsTheKeysThroughItsMove_data() {
            return [
                { tag: "space", held: "backlog", pill: "applied", key: Qt.Key_Space },
                { tag: "return", held: "backlog", pill: "discarded", key: Qt.Key_Return },
                { tag: "enter", held: "applied", pill: "backlog", key: Qt.Key_Enter },
                { tag: "reader's press", held: "backlog", pill: "applied" },
                { tag: "the chosen pill again", held: "applied", pill: "applied", key: Qt.Key_Return }
            ]
        }
        function test_aStagePillKeepsTheKeysThroughItsMove(data) {
            const view = makeDetail(5, detailReply(5, data.held))
            const path = "/api/roleseek/tracker/jobs/5/stage"
            testWorld.reply("POST", path, 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/5/detail", 200, detailReply(5, data.pill))
            const pill = findChild(view, "tracker.detail.stage." + data.pill)
            pill.forceActiveFocus(Qt.TabFocusReason)
            if (data.key !== undefined)
                keyClick(data.key)
            else
                testWorld.accessiblePress(pill)
            tryVerify(() => testWorld.requestCount("POST", path) === 1, 5000)
            compare(testWorld.lastRequestBody("POST", path).stage, data.pill)
            tryVerify(() => testWorld.settle() && !view.controller.isUpdatingStage)
            compare(findChild(view, "tracker.detail.stage." + data.pill), pill, "the same pill")
            verify(pill.selected)
            verify(pill.activeFocus, "the keys stay on the chosen pill")
            verify(findChild(pill, "focusRing").visible, "with its ring")
            const pills = ["backlog", "applied", "discarded"]
            for (let at = pills.indexOf(data.pill); at < pills.length; ++at)
                keyClick(Qt.Key_Tab)
            verify(!pill.activeFocus)
            const notes = findChild(view, "tracker.notes")
            let inNotes = false
            for (let item = view.Window.activeFocusItem; item; item = item.parent)
                inNotes = inNotes || item === notes
            verify(inNotes, "Tab goes on to the notes, not to " + (view.Window.activeFocusItem ? view.Window.activeFocusItem.objectName : "nothing"))
        }

        // A click on a row gives the list the keys without a ring; the arrows bring it back.
        function test_aClickedRowShowsNoRing() {
            const view = makeList("applied", [job(1, "Product Lead", "Acme", "applied"),
                                              job(2, "Ops Analyst", "Northwind", "applied")])
            tryVerify(() => findChild(view, "tracker.row.2") !== null)
            mouseClick(findChild(view, "tracker.row.1"))
            verify(findChild(view, "tracker.list").activeFocus)
            verify(!findChild(view, "tracker.row.1").showsKeyRing)
            keyClick(Qt.Key_Down)
            verify(findChild(view, "tracker.row.2").showsKeyRing)
        }

        // The stage pills are one Tab stop, the chosen one; Left and Right choose the pill
        // beside it, and the keys go with the choice, stopping at the ends.
        function test_stagePillsAreOneStop() {
            const picker = createTemporaryObject(shownPickerComponent, root).picker
            waitForItemPolished(picker)
            const stops = TabWalk.verifyWalk(this, picker, null, { lists: [picker] })
            compare(TabWalk.names(stops), ["tracker.stage-picker.all"])
            keyClick(Qt.Key_Right)
            const choices = TrackerStageCatalog.choices
            const at = choices.findIndex(choice => choice.stage === "all")
            compare(picker.stage, choices[at + 1].stage)
            const pill = stage => findChild(picker, "tracker.stage-picker." + (stage === "" ? "focus" : stage))
            verify(pill(choices[at + 1].stage).activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(picker.stage, choices[at - 1].stage)
            for (let i = 0; i < choices.length; ++i)
                keyClick(Qt.Key_Left)
            compare(picker.stage, choices[0].stage)
            verify(pill(choices[0].stage).activeFocus)
            // Still one stop, wherever the arrows left it.
            compare(TabWalk.names(TabWalk.walk(this, picker, null)), ["tracker.stage-picker.focus"])
        }

        // The search's clear button is reached by Tab, shows its ring and clears by Space.
        function test_theSearchClearsFromTheKeyboard() {
            const view = makeList("applied", [job(1, "Product Lead", "Acme", "applied")])
            view.controller.searchText = "lead"
            const clear = findChild(view, "tracker.search-clear")
            tryVerify(() => clear.visible)
            KeyboardChecks.verifyTabReachesWithARing(testCase, clear, clear.parent)
            keyClick(Qt.Key_Space)
            compare(view.controller.searchText, "")
            verify(testWorld.settle())
        }

        function test_selectingARowReportsItsJobOnce() {
            const view = makeList("all", [job(5, "Designer", "Acme", "applied")])
            const row = findChild(view, "tracker.row.5")
            let selected = []
            view.jobSelected.connect(id => selected.push(id))
            mouseClick(row)
            mouseClick(row)
            compare(selected, [5])
            compare(view.controller.selectedJobId, 5)
        }

        // A click on a row hands the list the keys: Down and Up walk the rows one at a time,
        // reporting each job as a click does, and stop at either end. Two follow-ups of one
        // job are two steps, though they share its selection.
        function test_theArrowsWalkTheRowsAfterAClick_data() {
            const pm = { id: 8, title: "PM", company_name: "Acme" }
            return [
                { tag: "a stage", stage: "all", jobs: [job(1, "Designer", "Acme", "applied"), job(2, "Analyst", "Co", "backlog"),
                                                       job(3, "Engineer", "Northwind", "offers")],
                  walked: [2, 3, 3, 2, 1, 1] },
                { tag: "the focus queue", stage: "", items: [
                    { type: "stale", priority: 2, reason: "No reply in 14 days", job: pm },
                    { type: "reminder_due", priority: 1, reason: "Follow up", job: pm },
                    { type: "stale", priority: 3, reason: "No reply in 20 days", job: { id: 9, title: "Ops", company_name: "Co" } }],
                  walked: [8, 9, 9, 8, 8, 8] },
            ]
        }
        function test_theArrowsWalkTheRowsAfterAClick(data) {
            let view
            if (data.items) {
                testWorld.resetAuthService()
                testWorld.reply("GET", "/api/roleseek/tracker/focus", 200, { success: true, items: data.items })
                const controller = testWorld.makeTrackerListController(data.stage)
                view = createTemporaryObject(listComponent, root, { controller: controller })
                tryVerify(() => controller.rows.count === data.items.length)
                waitForItemPolished(findChild(view, "tracker.list"))
            } else {
                view = makeList(data.stage, data.jobs)
            }
            const list = findChild(view, "tracker.list")
            const first = list.itemAtIndex(0)
            mouseClick(first)
            verify(list.activeFocus, "the list holds the keys")
            const walked = []
            for (const key of [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up, Qt.Key_Up, Qt.Key_Up]) {
                keyClick(key)
                walked.push(view.controller.selectedJobId)
            }
            compare(walked, data.walked)
        }

        function test_failedLoadShowsRetry() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, { success: false, error: "Tracker paused" })
            const controller = testWorld.makeTrackerListController("applied")
            const view = createTemporaryObject(listComponent, root, { controller: controller })
            tryVerify(() => findChild(view, "tracker.error").visible)
            compare(findChild(view, "tracker.error-text").text, "Tracker paused")
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, page([job(3, "Analyst", "Co", "applied")]))
            mouseClick(findChild(view, "tracker.retry"))
            tryVerify(() => !findChild(view, "tracker.error").visible && titles(view).length === 1)
        }

        // Retry is a button a reader hears by name; Tab reaches it, and a click, Return or
        // Space each load the list once more.
        function test_retryIsPressedOnceByEachWay_data() {
            return [
                { tag: "click", press: control => mouseClick(control) },
                { tag: "Return", press: () => keyClick(Qt.Key_Return) },
                { tag: "Space", press: () => keyClick(Qt.Key_Space) }
            ]
        }
        function test_retryIsPressedOnceByEachWay(data) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, { success: false, error: "Tracker paused" })
            const controller = testWorld.makeTrackerListController("applied")
            const view = createTemporaryObject(listComponent, root, { controller: controller })
            tryVerify(() => findChild(view, "tracker.error").visible)
            verify(testWorld.settle())
            const retry = findChild(view, "tracker.retry")
            KeyboardChecks.verifyNamedButton(this, testWorld.accessibleNode(retry), "Retry")
            KeyboardChecks.tabTo(this, retry)
            const loads = testWorld.requestCount("GET", "/api/roleseek/tracker/jobs")
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, page([job(3, "Analyst", "Co", "applied")]))
            data.press(retry)
            tryVerify(() => !findChild(view, "tracker.error").visible && titles(view).length === 1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/tracker/jobs"), loads + 1)
        }

        // A plain Return on the row with the keys opens it, as a click does; one with a
        // modifier opens nothing.
        function test_returnOnARowOpensIt_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier, opens: true },
                { tag: "Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, opens: true },
                { tag: "Shift+Return", key: Qt.Key_Return, modifiers: Qt.ShiftModifier, opens: false },
                { tag: "Ctrl+Return", key: Qt.Key_Return, modifiers: Qt.ControlModifier, opens: false }
            ]
        }
        function test_returnOnARowOpensIt(data) {
            const view = makeList("applied", [job(1, "Product Lead", "Acme", "applied"),
                                              job(2, "Ops Analyst", "Northwind", "applied")])
            tryVerify(() => findChild(view, "tracker.row.1") !== null)
            const list = findChild(view, "tracker.list")
            list.forceActiveFocus(Qt.TabFocusReason)
            const row = findChild(view, "tracker.row.1")
            verify(row.activeFocus)
            compare(view.controller.selectedJobId, -1)
            keyPress(data.key, data.modifiers, -1)
            keyRelease(data.key, data.modifiers, -1)
            compare(view.controller.selectedJobId, data.opens ? 1 : -1)
        }

        function test_focusQueueIgnoresTheSearch() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/focus", 200, { success: true, items: [
                { type: "stale", priority: 2, reason: "No reply in 14 days", job: { id: 8, title: "PM", company_name: "Acme" } },
                { type: "reminder_due", priority: 1, reason: "Follow up", job: { id: 8, title: "PM", company_name: "Acme" },
                  reminder: { id: 3, due_at: "not a date" } }] })
            const controller = testWorld.makeTrackerListController("")
            const view = createTemporaryObject(listComponent, root, { controller: controller })
            tryVerify(() => controller.rows.count === 2)
            compare(controller.rows.get(0).accessibilityLabel, "PM, Acme, No reply in 14 days")
            compare(controller.rows.get(1).accessibilityLabel, "PM, Acme, Follow up, ")
            compare(controller.rows.get(0).iconName, "clock.badge.exclamationmark")
            controller.searchText = "x"
            controller.submitSearch()
            testWorld.advanceClock(1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/tracker/jobs"), 0)
            compare(controller.rows.count, 2)
        }

        function test_detailShowsTheJobAndItsStage() {
            const view = makeDetail(7, detailReply(7, "in_progress"),
                                    { success: true, events: [{ id: "e1", event_kind: "stage_change", from_value: "backlog", to_value: "applied" },
                                                              { id: "e2", event_kind: "follow_up_sent" }] })
            compare(findChild(view, "tracker.detail.title").text, "Role 7")
            compare(findChild(view, "tracker.detail.location").text, "Berlin")
            verify(findChild(view, "tracker.detail.stage.backlog").selected)
            verify(!findChild(view, "tracker.detail.stage.applied").selected)
            compare(findChild(findChild(view, "tracker.timeline.event.e1"), "description").text, "Stage changed: backlog -> applied")
            compare(findChild(findChild(view, "tracker.timeline.event.e2"), "description").text, "Follow Up Sent")
            verify(findChild(findChild(view, "tracker.timeline.event.e1"), "connector").visible)
            verify(!findChild(findChild(view, "tracker.timeline.event.e2"), "connector").visible)
            verify(!findChild(view, "tracker.detail.no-activity").visible)
        }

        // A move in flight shows its pill at once and refuses a second tap.
        function test_stageMoveDisablesThePillsUntilReloaded() {
            const view = makeDetail(7, detailReply(7, "backlog"))
            testWorld.replyHeld("POST", "/api/roleseek/tracker/jobs/7/stage", 200, { success: true }, "move")
            testWorld.reply("GET", "/api/roleseek/tracker/jobs", 200, page([]))
            mouseClick(findChild(view, "tracker.detail.stage.discarded"))
            verify(view.controller.isUpdatingStage)
            verify(findChild(view, "tracker.detail.stage.discarded").selected)
            mouseClick(findChild(view, "tracker.detail.stage.applied"))
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/7/stage") === 1)
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/tracker/jobs/7/stage"), { stage: "discarded" })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/7/detail", 200, detailReply(7, "discarded"))
            testWorld.release("move")
            tryVerify(() => !view.controller.isUpdatingStage)
            verify(findChild(view, "tracker.detail.stage.discarded").selected)
            compare(testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/7/stage"), 1)
        }

        function test_failedFirstLoadOffersRetry() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/4/detail", 500, {})
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/4/timeline", 500, {})
            const controller = testWorld.makeTrackerDetailController(4)
            const view = createTemporaryObject(detailComponent, root, { controller: controller })
            tryVerify(() => findChild(view, "tracker.detail.failure").visible)
            verify(!findChild(view, "tracker.detail.skeleton").visible)
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/4/detail", 200, detailReply(4, "applied"))
            mouseClick(findChild(view, "tracker.detail.retry"))
            tryVerify(() => controller.hasJob && !findChild(view, "tracker.detail.failure").visible)
        }

        // Another job clears the pane; the answer for the first job is dropped.
        function test_anotherJobDropsTheFirstJobsAnswer() {
            testWorld.resetAuthService()
            testWorld.replyHeld("GET", "/api/roleseek/tracker/jobs/1/detail", 200, detailReply(1, "applied"), "one")
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/1/timeline", 200, { success: true, events: [] })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/detail", 200, detailReply(2, "backlog"))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/timeline", 200, { success: true, events: [] })
            const controller = testWorld.makeTrackerDetailController(1)
            const view = createTemporaryObject(detailComponent, root, { controller: controller })
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/tracker/jobs/1/detail") === 1)
            controller.jobId = 2
            tryVerify(() => controller.hasJob)
            compare(findChild(view, "tracker.detail.title").text, "Role 2")
            testWorld.release("one")
            verify(testWorld.settle())
            compare(findChild(view, "tracker.detail.title").text, "Role 2")
        }

        // A refused note keeps its text and says why; an accepted one empties the field.
        function test_noteTextSurvivesAFailedSave() {
            const view = makeDetail(9, detailReply(9, "applied"))
            const editor = view.controller.notes
            testWorld.reply("POST", "/api/roleseek/tracker/jobs/9/note", 200, { success: false, error: "Notes are read-only" })
            editor.newNoteText = "  Called the recruiter \n"
            verify(findChild(view, "tracker.notes.send").visible)
            editor.submit()
            tryVerify(() => testWorld.settle() && !editor.isCreating)
            compare(editor.newNoteText, "  Called the recruiter \n")
            compare(findChild(view, "tracker.notes.failure").text, "Notes are read-only")
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/tracker/jobs/9/note"), { noteText: "Called the recruiter" })
            testWorld.replyHeld("POST", "/api/roleseek/tracker/jobs/9/note", 200, { success: true }, "note")
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/9/detail", 200,
                            detailReply(9, "applied", { notes: [{ id: 1, note_text: "Called the recruiter", created_at: "bad date" }] }))
            editor.submit()
            verify(editor.isCreating && !editor.canSubmit)
            testWorld.release("note")
            tryVerify(() => editor.notes.count === 1)
            compare(editor.newNoteText, "")
            compare(findChild(view, "tracker.notes.failure").visible, false)
            compare(findChild(findChild(view, "tracker.note.1"), "date").text, "bad date")
        }

        // A note on its way when its job is left: back on the job, its text is there but the
        // send button stays dimmed and off until the answer comes, so a click sends nothing twice.
        function test_aNoteOnItsWayIsNotSentTwice() {
            const view = makeDetail(9, detailReply(9, "applied"))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/detail", 200, detailReply(2, "backlog"))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/timeline", 200, { success: true, events: [] })
            testWorld.replyHeld("POST", "/api/roleseek/tracker/jobs/9/note", 200, { success: true }, "note")
            const editor = view.controller.notes
            editor.newNoteText = "Sent once"
            const send = findChild(view, "tracker.notes.send")
            mouseClick(send)
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/9/note") === 1)
            // (No settle() while the note is held: it waits for every answer.)
            const loaded = (id, times) => testWorld.requestCount("GET", "/api/roleseek/tracker/jobs/" + id + "/detail") === times
                                          && view.controller.hasJob && !view.controller.isLoadingTimeline
            view.controller.jobId = 2
            tryVerify(() => loaded(2, 1))
            view.controller.jobId = 9
            tryVerify(() => loaded(9, 2))
            compare(editor.newNoteText, "Sent once")
            compare(send.opacity, 0.4)
            mouseClick(send)
            wait(0)
            compare(testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/9/note"), 1)
            testWorld.release("note")
            tryVerify(() => testWorld.settle() && editor.newNoteText === "")
        }

        // A note being edited keeps its row, its field and the focus while a note added
        // meanwhile arrives with the reload.
        function test_noteBeingEditedSurvivesAReload() {
            const first = { id: 1, note_text: "First", created_at: "2023-11-14T22:00:00Z" }
            const view = makeDetail(8, detailReply(8, "applied", { notes: [first] }))
            const editor = view.controller.notes
            editor.beginEdit(1)
            const row = findChild(view, "tracker.note.1")
            const field = findChild(row, "edit-field")
            field.forceActiveFocus()
            verify(field.activeFocus)
            testWorld.reply("POST", "/api/roleseek/tracker/jobs/8/note", 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/8/detail", 200,
                            detailReply(8, "applied", { notes: [first, { id: 2, note_text: "Second" }] }))
            editor.newNoteText = "Second"
            editor.submit()
            tryVerify(() => testWorld.settle() && editor.notes.count === 2)
            verify(findChild(view, "tracker.note.1") === row)
            verify(field.activeFocus)
            compare(editor.editingNoteId, 1)
        }

        // Edit puts the keys at the end of the note's field: what is typed next goes into the
        // note, never into the field that adds one, where they were before.
        function test_editTakesTheKeysToTheNotesField() {
            const view = makeDetail(8, detailReply(8, "applied", { notes: [{ id: 1, note_text: "First" }] }))
            const editor = view.controller.notes
            const add = findChild(view, "tracker.notes.add-field")
            add.forceActiveFocus()
            let row = null
            tryVerify(() => (row = findChild(view, "tracker.note.1")) !== null && row.width > 0)
            waitForItemPolished(view)
            mouseMove(row, row.width / 2, row.height / 2)
            const edit = findChild(row, "edit")
            const actions = findChild(row, "actions")
            tryVerify(() => actions.visible && actions.opacity === 1)
            mouseClick(edit)
            compare(editor.editingNoteId, 1)
            const field = findChild(row, "edit-field")
            verify(field.activeFocus)
            keyClick("x")
            compare(editor.editingText, "Firstx")
            compare(add.text, "")
            compare(editor.newNoteText, "")
        }

        // A note's edit and delete buttons are reached by Tab, hidden or not: the keys show
        // them, with their ring, and Space presses them.
        function test_aNotesButtonsAreReachedByTab_data() {
            return [
                { tag: "edit", button: "edit" },
                { tag: "delete", button: "delete" }
            ]
        }
        function test_aNotesButtonsAreReachedByTab(data) {
            const view = makeDetail(8, detailReply(8, "applied", { notes: [{ id: 1, note_text: "First" }] }))
            const editor = view.controller.notes
            // The pointer away from the notes (the case before may have left it over this
            // row, which shows the buttons), and the row laid out in the pane: one looked up
            // before the notes settle may be a row on its way out (width 0).
            mouseMove(view, 1, 1)
            let row = null
            let text = null
            tryVerify(() => (row = findChild(view, "tracker.note.1")) !== null && (text = findChild(row, "text")) !== null
                            && row.width > 0 && text.width === row.width - 16,
                      5000, "the note's row laid out")
            const actions = findChild(row, "actions")
            const button = findChild(row, data.button)
            // Hidden, the buttons leave the note's text the whole row; the keys reach them
            // and show them.
            verify(!actions.shown)
            button.nextItemInFocusChain(false).forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(button.activeFocus)
            verify(actions.shown)
            compare(actions.opacity, 1)
            // Shown under the pointer, the keys' ring is all that changes.
            button.focus = false
            mouseMove(row, row.width / 2, row.height / 2)
            tryVerify(() => actions.shown)
            KeyboardChecks.verifyTabReachesWithARing(testCase, button, button)
            testWorld.reply("DELETE", "/api/roleseek/tracker/notes/1", 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/8/detail", 200, detailReply(8, "applied"))
            keyClick(Qt.Key_Space)
            if (data.button === "edit") {
                compare(editor.editingNoteId, 1)
                verify(findChild(row, "edit-field").activeFocus)
            } else {
                tryVerify(() => testWorld.requestCount("DELETE", "/api/roleseek/tracker/notes/1") === 1)
                tryVerify(() => testWorld.settle() && editor.notes.count === 0)
            }
        }

        function test_reminderFormKeepsWhatWasTypedWhenRefused() {
            const view = makeDetail(6, detailReply(6, "applied", { reminders: [
                { id: 2, status: "done", due_at: "2023-01-01T00:00:00Z" },
                { id: 1, status: "pending", title: "Ping", due_at: "2023-11-14T22:00:00Z" }] }))
            const editor = view.controller.reminders
            compare([editor.reminders.get(0).reminderId, editor.reminders.get(1).reminderId], [2, 1])
            verify(!findChild(findChild(view, "tracker.reminder.2"), "actions").visible)
            verify(findChild(findChild(view, "tracker.reminder.1"), "actions").visible)
            compare(editor.reminders.get(1).iconColor, "danger")
            editor.openForm()
            editor.newTitle = "Send thank-you"
            testWorld.replyHeld("POST", "/api/roleseek/tracker/jobs/6/reminders", 200, { success: false }, "create")
            editor.create()
            verify(!findChild(view, "tracker.reminders.create").enabled)
            testWorld.release("create")
            tryVerify(() => !editor.isCreating)
            verify(editor.isFormOpen)
            compare(editor.newTitle, "Send thank-you")
            compare(findChild(view, "tracker.reminders.failure").text, "Failed to create reminder")
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/tracker/jobs/6/reminders").title, "Send thank-you")
        }

        // A reminder typed into the form and refused while another job is shown is on screen
        // again, with the refusal, when its job comes back.
        function test_aRefusedReminderWaitsForItsJob() {
            const view = makeDetail(6, detailReply(6, "applied"))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/detail", 200, detailReply(2, "backlog"))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/timeline", 200, { success: true, events: [] })
            const editor = view.controller.reminders
            editor.openForm()
            const field = findChild(view, "tracker.reminders.title")
            field.forceActiveFocus()
            keyClick(Qt.Key_C)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_L)
            keyClick(Qt.Key_L)
            compare(editor.newTitle, "call")
            testWorld.replyHeld("POST", "/api/roleseek/tracker/jobs/6/reminders", 500, {}, "create")
            editor.create()
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/6/reminders") === 1)
            view.controller.jobId = 2
            tryVerify(() => view.controller.hasJob && !view.controller.isLoadingTimeline)
            verify(!findChild(view, "tracker.reminders.form").visible)
            testWorld.release("create")
            tryVerify(() => testWorld.settle())
            verify(!findChild(view, "tracker.reminders.failure").visible)
            view.controller.jobId = 6
            tryVerify(() => testWorld.settle() && view.controller.hasJob && !view.controller.isLoadingTimeline)
            verify(findChild(view, "tracker.reminders.form").visible)
            compare(findChild(view, "tracker.reminders.title").text, "call")
            verify(findChild(view, "tracker.reminders.failure").visible)
            verify(findChild(view, "tracker.reminders.create").enabled)
        }

        function test_openInBrowserGoesThroughTheLinkGate() {
            const view = makeDetail(3, detailReply(3, "applied"))
            const before = testWorld.openedUrlCount
            mouseClick(findChild(view, "tracker.detail.open-in-browser"))
            compare(testWorld.openedUrlCount, before + 1)
        }

        function test_unusableAddressShowsNoLink() {
            const reply = detailReply(3, "applied")
            reply.job.job_url = "javascript:alert(1)"
            const view = makeDetail(3, reply)
            const link = findChild(view, "tracker.detail.open-in-browser")
            verify(!link.available)
            const before = testWorld.openedUrlCount
            mouseClick(link)
            compare(testWorld.openedUrlCount, before)
        }

        // The picker offers the focus queue and every stage a list can show, in order.
        function test_stagePickerChoosesTheListsStage() {
            const picker = createTemporaryObject(pickerComponent, root)
            compare(TrackerStageCatalog.choices.map(c => c.title), ["Focus", "All", "Backlog", "Applied", "Offers", "Discarded"])
            verify(findChild(picker, "tracker.stage-picker.all").selected)
            mouseClick(findChild(picker, "tracker.stage-picker.focus"))
            compare(picker.stage, "")
            mouseClick(findChild(picker, "tracker.stage-picker.offers"))
            compare(picker.stage, "offers")
            verify(findChild(picker, "tracker.stage-picker.offers").selected)
            verify(!findChild(picker, "tracker.stage-picker.all").selected)
        }
            // Inside the item `within`: the whole of `item`, horizontally.
        function liesInside(item, within) {
            const at = item.mapToItem(within, 0, 0)
            return at.x >= -0.5 && at.x + item.width <= within.width + 0.5
        }

        // A reminder's More menu opened from the keyboard closes by Escape, sending nothing,
        // and hands the keys back to its button.
        function test_theReminderMenuClosesByEscape() {
            const view = makeDetail(5, detailReply(5, "applied", { reminders: [
                { id: 1, status: "pending", title: "Follow up", due_at: "2023-11-14T22:00:00Z" }] }))
            const row = findChild(view, "tracker.reminder.1")
            waitForItemPolished(view)
            const more = findChild(row, "more")
            const menu = findChild(row, "menu")
            more.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            tryVerify(() => more.activeFocus, 1000, "the keys are back at More")
            verify(testWorld.settle())
            compare(testWorld.requestCount("PATCH", "/api/roleseek/tracker/reminders/1"), 0)
        }

        // A long reminder title wraps; its done and more buttons stay in the row, and the
        // add-reminder form stays in its card, at the smallest window.
        function test_longReminderKeepsItsControlsReachable() {
            const narrow = createTemporaryObject(narrowComponent, root)
            const longText = "Follow up with the hiring manager about the onsite loop schedule and the take-home exercise deadline "
            const view = makeDetail(5, detailReply(5, "applied", { reminders: [
                { id: 1, status: "pending", title: longText + longText + longText, due_at: "2023-11-14T22:00:00Z" }] }), null, narrow)
            const row = findChild(view, "tracker.reminder.1")
            waitForItemPolished(view)
            const done = findChild(row, "done")
            const more = findChild(row, "more")
            verify(done.visible && more.visible)
            verify(done.width >= 23 && more.width >= 23, done.width)
            // Nested layouts settle over more than one polish.
            tryVerify(() => liesInside(done, row) && liesInside(more, row))
            tryVerify(() => liesInside(row, view))
            const title = findChild(row, "title")
            verify(title.lineCount > 1)
            verify(title.mapToItem(row, 0, 0).x + title.width <= done.mapToItem(row, 0, 0).x)

            view.controller.reminders.openForm()
            const form = findChild(view, "tracker.reminders.form")
            tryVerify(() => form.visible && form.width > 0)
            waitForItemPolished(form)
            verify(liesInside(form, view))
            for (const name of ["due-day", "due-hour", "due-minute",
                                "tracker.reminders.create", "tracker.reminders.cancel-form"])
                verify(liesInside(findChild(form, name), form), name + " " + findChild(form, name).mapToItem(form, 0, 0).x + " " + findChild(form, name).width + " " + form.width + " " + view.width)
        }

        function typeInto(field, text) {
            field.contentItem.forceActiveFocus()
            field.contentItem.selectAll()
            for (const c of text)
                keyClick(c)
            keyClick(Qt.Key_Return)
        }

        // The due picker takes a typed minute and hour, a day stepped with the arrow keys or
        // typed, never a day before today nor a time before now; text it cannot read gives
        // way to the day it keeps; Cancel keeps the picked time for the next opening.
        function test_duePickerTakesTypedAndSteppedValues() {
            const view = makeDetail(7, detailReply(7, "applied"))
            const editor = view.controller.reminders
            mouseClick(findChild(view, "tracker.reminders.add"))
            const form = findChild(view, "tracker.reminders.form")
            tryVerify(() => form.visible && form.width > 0)
            const day = findChild(form, "due-day")
            const hour = findChild(form, "due-hour")
            const minute = findChild(form, "due-minute")
            const firstDay = editor.newDueDay

            typeInto(minute, "37")
            compare(editor.newDueMinute, 37)
            compare(minute.contentItem.text, "37")
            typeInto(hour, "9")
            compare(editor.newDueHour, 9)
            compare(hour.contentItem.text, "09")

            day.contentItem.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(editor.newDueDay, firstDay + 2)
            compare(day.contentItem.text, editor.dueDayText(firstDay + 2))
            compare([editor.newDueHour, editor.newDueMinute], [9, 37])

            typeInto(day, "2031-05-04")
            compare(day.contentItem.text, "Sun, May 4, 2031")
            compare(editor.newDueDay, editor.dueDayFromText("May 4, 2031"))
            typeInto(day, "soon")
            compare(day.contentItem.text, "Sun, May 4, 2031")
            compare(editor.newDueDay, editor.dueDayFromText("May 4, 2031"))

            // Today, then a step back: the field stops at today and the time at now.
            typeInto(day, editor.dueDayText(editor.earliestDueDay))
            day.contentItem.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(editor.newDueDay, editor.earliestDueDay)
            verify(editor.newDueDate >= editor.earliestDueDate)
            typeInto(hour, "0")
            typeInto(minute, "0")
            verify(editor.newDueDate >= editor.earliestDueDate)
            compare(hour.contentItem.text, String(editor.newDueHour).padStart(2, "0"))
            compare(minute.contentItem.text, String(editor.newDueMinute).padStart(2, "0"))

            typeInto(day, "May 4 2031")
            typeInto(hour, "16")
            typeInto(minute, "5")
            mouseClick(findChild(view, "tracker.reminders.cancel-form"))
            verify(!form.visible)
            mouseClick(findChild(view, "tracker.reminders.add"))
            tryVerify(() => form.visible)
            compare([day.contentItem.text, hour.contentItem.text, minute.contentItem.text],
                    ["Sun, May 4, 2031", "16", "05"])
        }

        // The new note's field shows the keyboard's ring around its frame after Tab, not after
        // a click.
        function test_theNoteFieldShowsTheKeyboardRing() {
            const view = makeDetail(7, detailReply(7, "applied"))
            const note = findChild(view, "tracker.notes.add-field")
            waitForItemPolished(view)
            KeyboardChecks.verifyRingFollowsTheKeys(testCase, note, note.parent.parent)
        }

        // Shift held with Tab in the note field goes back, as Backtab does: it went on to the
        // next control, so that Shift+Tab from there came back and the keys went round two.
        function test_shiftTabFromTheNoteGoesBack() {
            const view = makeDetail(7, detailReply(7, "applied"))
            const note = findChild(view, "tracker.notes.add-field")
            const before = note.nextItemInFocusChain(false)
            note.forceActiveFocus()
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(before.activeFocus)
            verify(!findChild(view, "tracker.reminders.add").activeFocus)
        }

        // The form is opened, filled and left by the keys alone: Tab goes on from the note
        // field to "Add reminder", Space opens the form with the keys in its title, and Cancel
        // hands them back.
        function test_theReminderFormByTheKeys() {
            const view = makeDetail(7, detailReply(7, "applied"))
            const editor = view.controller.reminders
            const add = findChild(view, "tracker.reminders.add")
            const note = findChild(view, "tracker.notes.add-field")
            note.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(note.text, "")
            verify(add.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(note.activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            tryVerify(() => editor.isFormOpen)
            const title = findChild(view, "tracker.reminders.title")
            verify(title.activeFocus)
            keyClick("x")
            compare(editor.newTitle, "x")
            const create = findChild(view, "tracker.reminders.create")
            compare(create.background.color, Theme.accent)
            const cancel = findChild(view, "tracker.reminders.cancel-form")
            verify(cancel.activeFocusOnTab)
            cancel.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(!editor.isFormOpen)
            tryVerify(() => add.visible && add.activeFocus)
        }

        // Return (or Enter) in the title does nothing, plain or held, alone or with a
        // modifier: no reminder is sent, the form stays open with what was typed and the
        // keys stay in the title. Create alone makes the reminder.
        function test_returnInTheReminderTitleDoesNothing_data() {
            return [
                { tag: "return", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { tag: "enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier },
                { tag: "shift+return", key: Qt.Key_Return, modifiers: Qt.ShiftModifier },
                { tag: "ctrl+return", key: Qt.Key_Return, modifiers: Qt.ControlModifier }
            ]
        }
        function test_returnInTheReminderTitleDoesNothing(data) {
            const view = makeDetail(7, detailReply(7, "applied"))
            const editor = view.controller.reminders
            mouseClick(findChild(view, "tracker.reminders.add"))
            const title = findChild(view, "tracker.reminders.title")
            tryVerify(() => title.activeFocus)
            keyClick("c")
            keyClick("a")
            keyClick("l")
            keyClick("l")
            testWorld.reply("POST", "/api/roleseek/tracker/jobs/7/reminders", 200, { success: false })
            keyClick(data.key, data.modifiers)
            keyPress(data.key, data.modifiers)
            keyRelease(data.key, data.modifiers)
            testWorld.settle()
            compare(testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/7/reminders"), 0)
            verify(editor.isFormOpen)
            compare(editor.newTitle, "call")
            verify(title.activeFocus)
            findChild(view, "tracker.reminders.create").clicked()
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/tracker/jobs/7/reminders") === 1)
            compare(testWorld.lastRequestBody("POST", "/api/roleseek/tracker/jobs/7/reminders").title, "call")
        }

        // Long names from the server (spaced, or one unbroken run) shrink in the header: none
        // widens the pane, so the note field and a reminder's buttons stay reachable at the
        // smallest window.
        function test_longHeaderTextsKeepThePaneInItsColumn_data() {
            const spaced = "<b>Senior Product Manager</b> <a href=\"https://evil.example/\">more</a> ".repeat(6)
            const unbroken = "X".repeat(400)
            return [
                { tag: "spaced", text: spaced },
                { tag: "unbroken", text: unbroken }
            ]
        }
        function test_longHeaderTextsKeepThePaneInItsColumn(data) {
            const narrow = createTemporaryObject(narrowComponent, root)
            const detail = detailReply(6, "backlog", { reminders: [
                { id: 2, status: "pending", title: "Email the hiring manager", due_at: "2023-11-14T22:00:00Z" }] })
            detail.job.title = data.text
            detail.job.company_name = data.text
            detail.job.location = data.text
            const view = makeDetail(6, detail, null, narrow)
            // Nested layouts settle over more than one polish.
            for (const name of ["tracker.detail.title", "tracker.detail.company", "tracker.detail.location",
                                "tracker.notes.add-field"])
                tryVerify(() => liesInside(findChild(view, name), view), 5000, name)
            const row = findChild(view, "tracker.reminder.2")
            tryVerify(() => liesInside(row, view))
            tryVerify(() => liesInside(findChild(row, "done"), view) && liesInside(findChild(row, "more"), view))
            verify(findChild(view, "tracker.detail.title").lineCount <= 4)
        }

        // At the smallest window everything of the pane stays in its column: the stage pills
        // (wrapping), and, with dates the app does not read as such (shown as sent, cut to
        // their width), the hovered note's text, date and buttons, and the event's date.
        function test_smallestColumnKeepsThePaneInside_data() {
            return [
                { tag: "space-separated", sent: "2023-11-14 22:00:00.123456+00:00" },
                { tag: "spelled out", sent: "Tuesday, 14 November 2023 22:00:00.123456 GMT" }
            ]
        }
        function test_smallestColumnKeepsThePaneInside(data) {
            const narrow = createTemporaryObject(narrowComponent, root, { width: 258 })
            const view = makeDetail(7, detailReply(7, "applied", { notes: [{ id: 1, note_text: "Called the recruiter",
                                                                             created_at: data.sent }] }),
                                    { success: true, events: [{ id: "e1", event_kind: "follow_up_sent", created_at: data.sent }] },
                                    narrow)
            const pills = LayoutChecks.namedRows(view, "tracker.detail.stage.")
            compare(pills.length, 3)
            // Nested layouts settle over more than one polish.
            tryVerify(() => LayoutChecks.laidOutApart(pills, view), 5000, LayoutChecks.describe(pills, view))

            const note = findChild(view, "tracker.note.1")
            compare(findChild(note, "date").text, data.sent)
            waitForItemPolished(view)
            mouseMove(note, 20, 10)
            tryVerify(() => findChild(note, "actions").shown)
            const parts = ["text", "date", "edit", "delete"].map(name => findChild(note, name))
            tryVerify(() => LayoutChecks.laidOutApart(parts, view), 5000, LayoutChecks.describe(parts, view))
            const eventDate = findChild(findChild(view, "tracker.timeline.event.e1"), "date")
            compare(eventDate.text, data.sent)
            tryVerify(() => liesInside(eventDate, view), 5000, "event date")
            for (const date of [parts[1], eventDate])
                verify(date.contentWidth <= date.width + 0.5, date.contentWidth + " in " + date.width)
        }

        // Another job selected while the pane is hidden (the sidebar's selection follows
        // other sections) removes the first job's rows and adds its own; the pane shown
        // again at another width shows the new job's rows alone, each laid out in its place.
        function test_rowsChangedWhileHiddenAreLaidOutWhenShown_data() {
            const note = id => ({ id: id, note_text: "Note " + id + " " + "words ".repeat(id * 6) })
            const reminder = id => ({ id: id, status: "pending", title: "Reminder " + id, due_at: "2023-11-14T22:00:00Z" })
            const event = id => ({ id: "e" + id, event_kind: "follow_up_sent" })
            return [
                { tag: "notes", within: "tracker.notes", prefix: "tracker.note.", fills: true,
                  before: { notes: [note(1), note(2), note(3)] }, after: { notes: [note(3), note(4)] },
                  shown: ["3", "4"] },
                { tag: "reminders", within: "tracker.reminders", prefix: "tracker.reminder.", fills: true,
                  before: { reminders: [reminder(1), reminder(2), reminder(3)] }, after: { reminders: [reminder(4)] },
                  shown: ["4"] },
                { tag: "timeline", within: "tracker.timeline", prefix: "tracker.timeline.event.", fills: true,
                  events: [[event(1), event(2), event(3)], [event(3), event(4)]], shown: ["e3", "e4"] },
                { tag: "stage pills", within: "tracker.detail.content", prefix: "tracker.detail.stage.", fills: false,
                  stages: ["backlog", "applied"] }
            ]
        }
        function test_rowsChangedWhileHiddenAreLaidOutWhenShown(data) {
            const stages = data.stages || ["applied", "applied"]
            const events = data.events || [[], []]
            const narrow = createTemporaryObject(narrowComponent, root)
            const view = makeDetail(1, detailReply(1, stages[0], data.before),
                                    { success: true, events: events[0] }, narrow)
            waitForItemPolished(view)
            view.visible = false
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/detail", 200, detailReply(2, stages[1], data.after))
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/2/timeline", 200, { success: true, events: events[1] })
            view.controller.jobId = 2
            tryVerify(() => testWorld.settle() && view.controller.hasJob && !view.controller.isLoadingTimeline)
            narrow.width = 500
            view.visible = true
            const within = findChild(view, data.within)
            const shown = data.shown || view.controller.stageChoices.map(choice => choice.stage)
            // Nested layouts settle over more than one polish.
            tryVerify(() => String(LayoutChecks.rowKeys(within, data.prefix)) === String(shown), 5000,
                      "shown: " + LayoutChecks.rowKeys(within, data.prefix) + ", expected: " + shown)
            const rows = LayoutChecks.namedRows(within, data.prefix)
            tryVerify(() => LayoutChecks.laidOutApart(rows, within), 5000, LayoutChecks.describe(rows, within))
            if (data.fills)
                tryVerify(() => rows.every(row => Math.abs(row.width - within.width) < 1), 5000, "width " + within.width)
            if (data.stages)
                verify(findChild(view, "tracker.detail.stage.applied").selected)
        }

        // A long company name, or a long stage word the app does not know, is cut in its row
        // (in the list column at the smallest window): the stage badge (with its label), the
        // bell and the note preview stay in view.
        function test_longCompanyNameKeepsTheRowsMarks_data() {
            return [
                { tag: "long company name", company: "Northwind " + "Labs".repeat(120), stage: "backlog",
                  cut: "company" },
                { tag: "unknown long stage", company: "Northwind", stage: "awaiting_reference_checks_and_background_screening",
                  cut: "label" }
            ]
        }
        function test_longCompanyNameKeepsTheRowsMarks(data) {
            const column = createTemporaryObject(narrowComponent, root, { width: 400 })
            const view = makeList("in_progress", [job(1, "Product Lead", data.company, data.stage,
                                           { has_due_reminder: true, last_note_preview: "Call Tue" })], column)
            tryVerify(() => findChild(view, "tracker.row.1") !== null)
            const row = findChild(view, "tracker.row.1")
            for (const name of ["company", "stage-badge", "bell", "note-preview"])
                tryVerify(() => liesInside(findChild(row, name), row), 5000, name)
            const badge = findChild(row, "stage-badge")
            const label = findChild(badge, "label")
            verify(liesInside(label, badge), "badge label " + label.width + " in " + badge.width)
            const cut = data.cut === "label" ? label : findChild(row, data.cut)
            tryVerify(() => cut.truncated, 5000, data.cut)
        }
    }
}
