import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/TabWalk.js" as TabWalk

// The profile and resume workspace over the real profile view model and the loopback
// service: the panes' minimum widths either side of 900, the form's three states, and
// typing into the form.
Item {
    id: root
    width: 1200
    height: 800

    Component {
        id: workspaceComponent
        ProfileAndResumeView {}
    }

    Component {
        id: hostComponent
        Loader {
            property var model
            anchors.fill: parent
            sourceComponent: ProfileAndResumeView { viewModel: model }
        }
    }

    TestCase {
        name: "ProfileWorkspace"
        when: windowShown

        function makeWorkspace(width, profileReply) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            testWorld.reply("GET", "/api/roleseek/resume", 200, { success: false })
            testWorld.reply("GET", "/api/roleseek/application-profile/schema", 200, { success: false })
            testWorld.reply("GET", "/api/roleseek/profile", profileReply.status, profileReply.body)
            const model = testWorld.makeProfileViewModel()
            const workspace = createTemporaryObject(workspaceComponent, root,
                                                    { viewModel: model, width: width, height: 800 })
            verify(workspace)
            verify(testWorld.settle())
            return workspace
        }
        // Scrolls the form to its end, so that `item` takes clicks.
        function scrollToEnd(workspace, item) {
            const scroller = findChild(workspace, "profile.scroller")
            scroller.contentY = scroller.contentHeight - scroller.height
            tryVerify(() => item.mapToItem(root, 0, item.height).y <= root.height)
        }
        function loaded(profile) { return { status: 200, body: { success: true, profile: profile } } }

        // At the smallest window's height, Tab reaches every control of the form and the
        // resume pane, each with its ring and scrolled into view (the form's Save below the
        // fold, too); Shift+Tab back up brings each into view again.
        function test_tabWalk() {
            const workspace = makeWorkspace(900, loaded({ first_name: "Maya" }))
            workspace.height = 520
            waitForItemPolished(workspace)
            const stops = TabWalk.verifyWalk(this, workspace, null)
            verify(TabWalk.names(stops).indexOf("profile.save") >= 0, TabWalk.names(stops))
            const back = TabWalk.walk(this, workspace, null, { backwards: true })
            compare(back.length, stops.length)
            verify(back.every(stop => stop.inView), back.filter(stop => !stop.inView).map(stop => TabWalk.describe(stop.item)))
        }

        function test_minimumWidths_data() {
            return [
                { tag: "659", width: 659, form: 394, resume: 260 },
                { tag: "899", width: 899, form: 400, resume: 260 },
                { tag: "900", width: 900, form: 515, resume: 380 },
                { tag: "1200", width: 1200, form: 520, resume: 380 },
            ]
        }
        function test_minimumWidths(data) {
            const workspace = makeWorkspace(data.width, loaded({}))
            const form = findChild(workspace, "profile.formPane")
            const resume = findChild(workspace, "profile.resumePane")
            // Both panes and the grip fit the workspace: the resume pane ends inside it.
            const right = resume.mapToItem(workspace, resume.width, 0).x
            verify(right <= workspace.width + 0.5, "resume pane ends at " + right)
            compare(workspace.formMinimumWidth, data.form)
            compare(workspace.resumeMinimumWidth, data.resume)
            compare(form.SplitView.minimumWidth, data.form)
            compare(resume.SplitView.minimumWidth, data.resume)
            verify(form.width >= data.form)
            verify(resume.width >= data.resume)
        }

        // The section left and shown again, twice: a new workspace over the same model, which
        // keeps the edit.
        function test_shownAgainKeepsTheModel() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            testWorld.reply("GET", "/api/roleseek/resume", 200, { success: false })
            testWorld.reply("GET", "/api/roleseek/application-profile/schema", 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/profile", 200, { success: true, profile: { city: "SF",
                            education: [{ id: 1, schoolName: "MIT", fieldOfStudy: "CS" }] } })
            const model = testWorld.makeProfileViewModel()
            const host = createTemporaryObject(hostComponent, root, { model: model })
            for (let round = 0; round < 3; ++round) {
                tryVerify(() => host.item && findChild(host.item, "profile.field.city.input"))
                verify(testWorld.settle())
                model.setProfileText("city", "Oakland " + round)
                compare(findChild(host.item, "profile.field.city.input").text, "Oakland " + round)
                host.active = false
                wait(0)
                host.active = true
            }
            compare(testWorld.requestCount("GET", "/api/roleseek/profile"), 1)
        }

        // "profile_viewed" is recorded once each time the form comes on screen, before its load
        // starts, also when there is nothing left to load; a hidden form records nothing.
        function test_eachShowingRecordsOneViewBeforeTheLoad() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            testWorld.reply("GET", "/api/roleseek/resume", 200, { success: false })
            testWorld.reply("GET", "/api/roleseek/application-profile/schema", 200, { success: false })
            testWorld.reply("GET", "/api/roleseek/profile", 200, { success: true, profile: { firstName: "Maya" } })
            const model = testWorld.makeProfileViewModel()
            const viewed = () => testWorld.trackedEvents("profile_viewed").length
            const viewedAtLoadStart = []
            let loading = false
            const follow = () => {
                if (model.isProfileLoading && !loading)
                    viewedAtLoadStart.push(viewed())
                loading = model.isProfileLoading
            }
            model.profileStateChanged.connect(follow)
            const workspace = createTemporaryObject(workspaceComponent, root,
                                                    { viewModel: model, width: 1200, height: 800, visible: false })
            verify(workspace)
            verify(testWorld.settle())
            compare(viewed(), 0)
            compare(testWorld.requestCount("GET", "/api/roleseek/profile"), 0)

            for (let showing = 1; showing <= 3; ++showing) {
                workspace.visible = true
                compare(viewed(), showing)
                verify(testWorld.settle())
                compare(viewed(), showing)
                workspace.visible = false
                verify(testWorld.settle())
            }
            model.profileStateChanged.disconnect(follow)
            compare(viewedAtLoadStart, [1], "the one load started after the first view")
            compare(testWorld.requestCount("GET", "/api/roleseek/profile"), 1)
        }

        function test_notLoadedOffersARetry() {
            const workspace = makeWorkspace(1200, { status: 500, body: { message: "Profile <i>store</i> down" } })
            tryVerify(() => findChild(workspace, "profile.notLoaded"))
            const empty = findChild(workspace, "profile.notLoaded")
            compare(empty.subtitle, "Profile <i>store</i> down")
            testWorld.reply("GET", "/api/roleseek/profile", 200, { success: true, profile: { firstName: "Maya" } })
            empty.primaryAction()
            verify(testWorld.settle())
            tryVerify(() => !findChild(workspace, "profile.notLoaded"))
            compare(testWorld.requestCount("GET", "/api/roleseek/profile"), 2)
            verify(findChild(workspace, "profile.field.firstName"))
        }

        // Typing goes into the profile as it is typed; the badge follows; the row edited
        // is the only one that changes.
        function test_typingUpdatesTheProfile() {
            const workspace = makeWorkspace(1200, loaded({ firstName: "Maya", lastName: "Chen", email: "m@x.io",
                                                           education: [{ id: 1, schoolName: "MIT", fieldOfStudy: "CS" }] }))
            const model = workspace.viewModel
            const badge = findChild(workspace, "profile.completion")
            tryCompare(badge, "text", "30% complete")
            const city = findChild(workspace, "profile.field.city.input")
            verify(city)
            mouseClick(city)
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_F)
            compare(model.profileFields.city, "sf")
            compare(badge.text, "40% complete")
            compare(city.cursorPosition, 2)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(model.profileFields.city, undefined)

            const school = findChild(workspace, "profile.education.0.school.input")
            scrollToEnd(workspace, school)
            mouseClick(school)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_X)
            compare(model.educationRows.get(0).schoolName, "MITx")
            compare(school.cursorPosition, 4)

            mouseClick(findChild(workspace, "profile.addEducation"))
            compare(model.educationRows.count, 2)
            verify(findChild(workspace, "profile.education.1.school"))
        }

        function test_saveShowsTheOutcome() {
            const workspace = makeWorkspace(1200, loaded({ firstName: "Maya" }))
            testWorld.reply("PUT", "/api/roleseek/profile", 200, { success: false, error: "<b>Email</b> taken" })
            const save = findChild(workspace, "profile.save")
            tryVerify(() => save.visible)
            scrollToEnd(workspace, save)
            mouseClick(save)
            verify(testWorld.settle())
            const status = findChild(workspace, "profile.status")
            tryCompare(status, "text", "<b>Email</b> taken")
            compare(status.textFormat, Text.PlainText)
            compare(testWorld.lastRequestBody("PUT", "/api/roleseek/profile").firstName, "Maya")
        }

        // Education the server changed while the form is hidden takes the place of the rows
        // shown: shown again at another width, the form lists the new schools alone, each
        // group laid out under the one before.
        function test_educationChangedWhileHiddenIsLaidOutWhenShown() {
            const school = (id, name) => ({ id: id, schoolName: name, fieldOfStudy: "CS" })
            const workspace = makeWorkspace(1200, loaded({ firstName: "Maya",
                education: [school(1, "MIT"), school(2, "Stanford"), school(3, "CMU")] }))
            const model = workspace.viewModel
            tryVerify(() => findChild(workspace, "profile.education.2.school"))
            waitForItemPolished(workspace)
            workspace.visible = false
            testWorld.reply("GET", "/api/roleseek/profile", 200,
                            { success: true, profile: { firstName: "Maya", education: [school(3, "CMU"), school(4, "ETH")] } })
            model.startRefreshProfilePreservingLocalEdits()
            verify(testWorld.settle())
            tryCompare(model.educationRows, "count", 2)
            workspace.width = 950
            workspace.visible = true
            const form = findChild(workspace, "profile.scroller")
            tryVerify(() => String(LayoutChecks.rowKeys(form, "profile.education.")) === "0,1", 5000,
                      "shown: " + LayoutChecks.rowKeys(form, "profile.education."))
            const groups = LayoutChecks.namedRows(form, "profile.education.")
            compare(groups.map(group => group.entry.schoolName), ["CMU", "ETH"])
            tryVerify(() => LayoutChecks.laidOutApart(groups, form)
                            && groups.every(group => group.width === groups[0].width && group.width > form.width / 2),
                      5000, LayoutChecks.describe(groups, form))
        }

        // A refresh (the synced sheet saved) lands while the user is in an education row:
        // the field keeps the focus and its text, and the next key goes to that row's entry
        // wherever the row now stands, never to the row that took its place.
        function test_aRefreshLeavesTheFocusedRowItsFocusAndText_data() {
            const school = (id, name) => ({ id: id, schoolName: name, fieldOfStudy: "CS" })
            const three = [school(1, "MIT"), school(2, "Stanford"), school(3, "CMU")]
            return [
                { tag: "typed in the second, the server drops the first", rows: three, row: 1, typed: "x",
                  server: [school(2, "Stanford"), school(3, "CMU")], expected: "Stanfordxy" },
                { tag: "in the second untyped, the server drops the first", rows: three, row: 1, typed: "",
                  server: [school(2, "Stanford"), school(3, "CMU")], expected: "Stanfordy" },
                { tag: "in the first untyped, the server adds one before it", rows: three, row: 0, typed: "",
                  server: [school(4, "ETH"), school(1, "MIT"), school(2, "Stanford"), school(3, "CMU")], expected: "MITy" },
                { tag: "typed in the last, the server renames the first", rows: three, row: 2, typed: "x",
                  server: [school(1, "MIT Sloan"), school(2, "Stanford"), school(3, "CMU")], expected: "CMUxy" },
                { tag: "typed in an added row, the server drops the first", rows: three, row: 3, typed: "x",
                  server: [school(2, "Stanford"), school(3, "CMU")], expected: "xy" },
                { tag: "typed in an added row and saved, the server gives it an id", rows: three, row: 3, typed: "x",
                  saves: true, server: three.concat([{ id: 5, schoolName: "x", fieldOfStudy: "" }]), expected: "xy" },
            ]
        }
        function test_aRefreshLeavesTheFocusedRowItsFocusAndText(data) {
            const workspace = makeWorkspace(1200, loaded({ firstName: "Maya", education: data.rows }))
            const model = workspace.viewModel
            if (data.row === data.rows.length)
                model.addEducation()
            const input = () => findChild(workspace, "profile.education." + data.row + ".school.input")
            tryVerify(() => input())
            const field = input()
            scrollToEnd(workspace, field)
            mouseClick(field)
            verify(field.activeFocus)
            keyClick(Qt.Key_End)
            for (const key of data.typed)
                keyClick(key)
            if (data.saves) {
                testWorld.reply("PUT", "/api/roleseek/profile", 200, { success: true })
                model.startSaveProfile()
                verify(testWorld.settle())
            }
            testWorld.reply("GET", "/api/roleseek/profile", 200,
                            { success: true, profile: { firstName: "Maya", education: data.server } })
            model.startRefreshProfilePreservingLocalEdits()
            verify(testWorld.settle())
            const focused = root.Window.activeFocusItem
            verify(focused && focused.objectName.endsWith(".school.input"), "focus on " + (focused ? focused.objectName : "nothing"))
            compare(focused.text, data.expected.slice(0, -1))
            keyClick(Qt.Key_Y)
            compare(focused.text, data.expected)
            const rows = []
            for (let i = 0; i < model.educationRows.count; ++i)
                rows.push(model.educationRows.get(i).schoolName)
            verify(rows.indexOf(data.expected) >= 0, "rows: " + rows)
            // No other row took the keys: each server school is there as the server sent it,
            // but for the one typed into.
            for (const row of data.server) {
                if (!data.expected.startsWith(row.schoolName))
                    verify(rows.indexOf(row.schoolName) >= 0, "rows: " + rows)
            }
            compare(rows.filter(name => name === data.expected).length, 1)
        }
    }
}
