import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core

// The way into the synced profile from the profile screens, over a real profile model and
// the loopback service: the card shows only once the schema read answers with success, its
// press presents the sheet with a model of its own, Done drops the presentation, and a
// save accepted in the sheet reaches the screen while the sheet stays open.
Item {
    id: root
    width: 900
    height: 600

    Component {
        id: entryComponent
        ApplicationAgentProfileEntry {
            id: entry
            property var profile: testWorld.makeProfileViewModel()
            width: 600
            makeAvailability: owner => entry.profile.makeSyncedProfileAvailability(owner)
            makeViewModel: owner => entry.profile.makeSyncedProfileViewModel(owner)
        }
    }

    TestCase {
        name: "ApplicationAgentProfileEntry"
        when: windowShown

        readonly property string path: "/api/roleseek/application-profile"

        function schema(success) {
            return {
                success: success, schema_version: "2",
                categories: [{ key: "identity", label: "Identity" }],
                fields: [{ key: "legal_name", category: "identity", label: "Legal name", input_type: "text",
                           sensitivity: "standard", required_for_onboarding: false, storage: "answer" }],
                education_fields: []
            }
        }
        function profile(revision) {
            return {
                success: true,
                profile: {
                    schema_version: "2", revision: revision, sensitive_storage: { consented: false },
                    fields: { legal_name: { state: "answered", value: "Maya", sensitivity: "standard", scope: "global" } },
                    education: [], completeness: { completed: 1, total: 1, percent: 100, missing_keys: [] }
                }
            }
        }
        function makeEntry(schemaStatus, schemaBody) {
            testWorld.resetAuthService()
            testWorld.reply("GET", path + "/schema", schemaStatus, schemaBody)
            testWorld.reply("GET", path, 200, profile(3))
            testWorld.reply("PATCH", path, 200, { success: true, revision: 4, changed_keys: ["legal_name"] })
            const entry = createTemporaryObject(entryComponent, root)
            verify(entry)
            tryVerify(() => testWorld.requestCount("GET", path + "/schema") === 1)
            verify(testWorld.settle())
            return entry
        }
        function card(entry) { return findChild(entry, "profile.applicationAgentProfile") }

        function test_shownOnlyWhenTheSchemaAnswersWithSuccess_data() {
            return [
                { tag: "success", status: 200, body: schema(true), shown: true },
                { tag: "success false", status: 200, body: schema(false), shown: false },
                { tag: "refused", status: 403, body: { error: "Not enabled" }, shown: false },
                { tag: "does not read", status: 200, body: { success: true }, shown: false }
            ]
        }
        function test_shownOnlyWhenTheSchemaAnswersWithSuccess(data) {
            const entry = makeEntry(data.status, data.body)
            compare(card(entry).visible, data.shown)
            compare(entry.height > 0, data.shown)
            // Nothing but the check went out.
            compare(testWorld.requestCount("GET", path), 0)
        }

        function test_pressPresentsAFreshSheetEachTime() {
            const entry = makeEntry(200, schema(true))
            const button = card(entry)
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            const first = entry.sheetHost.presented
            verify(first)
            tryVerify(() => first.opened && !first.viewModel.isLoading)
            compare(first.viewModel.revisionText, "3")
            const firstModel = first.viewModel
            mouseClick(findChild(first.header, "profile.agent.done"))
            tryVerify(() => entry.sheetHost.presented === null)

            mouseClick(button)
            const second = entry.sheetHost.presented
            verify(second)
            tryVerify(() => second.opened && !second.viewModel.isLoading)
            verify(second.viewModel !== firstModel)
            compare(testWorld.requestCount("GET", path), 2)
            mouseClick(findChild(second.header, "profile.agent.done"))
            tryVerify(() => entry.sheetHost.presented === null)
        }

        function test_anAcceptedSaveReachesTheScreenAndTheSheetStays() {
            const entry = makeEntry(200, schema(true))
            const saved = createTemporaryObject(spyComponent, root, { target: entry, signalName: "saved" })
            mouseClick(card(entry))
            const sheet = entry.sheetHost.presented
            tryVerify(() => sheet.opened && !sheet.viewModel.isLoading)
            sheet.viewModel.setFieldValueText("legal_name", "Maya Chen")
            sheet.viewModel.startSave()
            tryCompare(saved, "count", 1)
            verify(entry.sheetHost.presented === sheet)
            tryVerify(() => !sheet.viewModel.isSaving)
            compare(sheet.viewModel.message, "Profile saved")
            mouseClick(findChild(sheet.header, "profile.agent.done"))
            tryVerify(() => entry.sheetHost.presented === null)
        }

        // The screen goes (another section, the window closed) with the sheet open and its
        // load on the way: the sheet and its model go too, and the late reply finds nobody.
        function test_theScreenGoesWithTheSheetOpen() {
            const entry = makeEntry(200, schema(true))
            testWorld.replyHeld("GET", path, 200, profile(3), "profile on its way")
            mouseClick(card(entry))
            verify(entry.sheetHost.presented)
            tryVerify(() => testWorld.requestCount("GET", path) === 1)
            const shown = root.children.length
            entry.destroy()
            tryVerify(() => root.children.length === shown - 1)
            testWorld.release("profile on its way")
            verify(testWorld.settle())
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }
    }
}
