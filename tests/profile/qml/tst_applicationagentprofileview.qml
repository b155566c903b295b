import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core

// The synced application profile sheet over its real view model and the loopback service:
// the editor each input type gets and how every editor writes, states and scopes, the
// consent dialog, the unavailable placeholder, education entries, saving (accepted, a
// conflict, while saving), closing, the keyboard, and server text shown as text.
Item {
    id: root
    width: 900
    height: 600

    ApplicationAgentProfileSheet {
        id: host
        anchors.fill: parent
        makeViewModel: function(owner) { return testWorld.makeApplicationAgentProfileViewModel(owner) }
    }

    SignalSpy {
        id: savedSpy
        target: host
        signalName: "saved"
    }

    TestCase {
        name: "ApplicationAgentProfileView"
        when: windowShown

        readonly property string path: "/api/roleseek/application-profile"

        function definition(key, category, label, inputType, extra) {
            return Object.assign({ key: key, category: category, label: label, input_type: inputType,
                                   sensitivity: "standard", required_for_onboarding: false, storage: "answer" },
                                 extra || {})
        }
        function schema() {
            const yesNo = [{ value: "citizen", label: "US citizen" }, { value: "visa", label: "Visa <b>holder</b>" }]
            return {
                success: true, schema_version: "2",
                categories: [{ key: "identity", label: "Identity" }, { key: "education", label: "Education" },
                             { key: "eligibility", label: "Work eligibility" }, { key: "prefs", label: "Preferences" }],
                fields: [
                    definition("legal_name", "identity", "Legal <i>name</i>", "text",
                               { help_text: "As on your passport <b>&amp;</b> visa",
                                 allowed_unanswered_states: ["intentionally_blank", "declined"] }),
                    definition("school_note", "education", "School note", "text"),
                    definition("work_authorization_us", "eligibility", "Work authorization", "select", { options: yesNo }),
                    definition("veteran", "eligibility", "Veteran status", "select",
                               { sensitivity: "sensitive", storage: "encrypted",
                                 options: [{ value: "no", label: "Not a veteran" }] }),
                    definition("years", "prefs", "Years of experience", "number"),
                    definition("relocate", "prefs", "Willing to relocate", "boolean"),
                    definition("languages", "prefs", "Languages", "multiselect",
                               { options: [{ value: "en", label: "English" }, { value: "fr", label: "French" }] }),
                    definition("tags", "prefs", "Tags", "multiselect"),
                    definition("start_date", "prefs", "Start date", "date")
                ],
                education_fields: [{ key: "school", label: "School", input_type: "text", required: true },
                                   { key: "gpa", label: "GPA", input_type: "number", required: false }],
                education_required: false
            }
        }
        function answer(value, extra) {
            return Object.assign({ state: "answered", value: value, sensitivity: "standard", scope: "global" }, extra || {})
        }
        function profile(revision) {
            return {
                success: true,
                profile: {
                    schema_version: "2", revision: revision || 12,
                    sensitive_storage: { consented: true },
                    fields: {
                        legal_name: answer("Maya", { source: "resume <script>", scope: "provider", scope_value: "Greenhouse" }),
                        work_authorization_us: answer("citizen"),
                        languages: answer(["en", 3, "zz"])
                    },
                    education: [{ id: 1, school: "MIT" }, { school: "" }],
                    completeness: { completed: 3, total: 8, percent: 37, missing_keys: ["years"] }
                }
            }
        }
        function serve(schemaStatus) {
            testWorld.resetAuthService()
            testWorld.reply("GET", path + "/schema", schemaStatus || 200,
                            schemaStatus ? { error: "Pellora Apply is off <b>for now</b>" } : schema())
            testWorld.reply("GET", path, 200, profile())
            testWorld.reply("PATCH", path, 200, { success: true, revision: 13, changed_keys: [] })
        }
        function openSheet(schemaStatus) {
            serve(schemaStatus)
            const sheet = host.present()
            verify(sheet)
            tryVerify(() => sheet.opened && sheet.viewModel && !sheet.viewModel.isLoading, 5000)
            verify(testWorld.settle())
            return sheet
        }
        function cleanup() {
            if (host.presented && !host.presented.isSaving)
                host.presented.close()
            tryVerify(() => host.presented === null)
            savedSpy.clear()
        }

        function block(sheet, key) {
            return findChild(sheet.contentItem, "profile.agent.field." + key)
        }
        function part(sheet, key, name) {
            const b = block(sheet, key)
            verify(b, key)
            return findChild(b, name)
        }
        function row(sheet, key) {
            const rows = sheet.viewModel.fields
            return rows.get(rows.indexOfKey(key))
        }
        // Picks entry `index` of a picker with the keyboard, as a person would.
        function choose(picker, index) {
            verify(picker && picker.visible, "picker shown")
            picker.forceActiveFocus()
            for (let guard = 0; picker.currentIndex !== index && guard < 20; ++guard)
                keyClick(picker.currentIndex < index ? Qt.Key_Down : Qt.Key_Up)
            compare(picker.currentIndex, index)
        }
        function type(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }
        // Presses a control of the form from the keyboard (the focus brings it into view).
        function press(item) {
            verify(item && item.visible, "control shown")
            item.forceActiveFocus()
            keyClick(Qt.Key_Space)
        }
        function save(sheet) {
            const before = testWorld.requestCount("PATCH", path)
            press(findChild(sheet.contentItem, "profile.agent.save"))
            tryVerify(() => !sheet.viewModel.isSaving)
            verify(testWorld.settle())
            return testWorld.requestCount("PATCH", path) - before
        }
        function sentChange(key) {
            const changes = testWorld.lastRequestBody("PATCH", path).changes || []
            return changes.find(c => c.key === key)
        }

        // Each input type gets its own editor; a field not yet answered shows only its state.
        function test_editorPerInputType_data() {
            return [
                { tag: "text", key: "legal_name", editor: "value" },
                { tag: "select", key: "work_authorization_us", editor: "choice", choices: 3 },
                { tag: "boolean", key: "relocate", editor: "choice", choices: 3 },
                { tag: "number", key: "years", editor: "value" },
                { tag: "date", key: "start_date", editor: "value" },
                { tag: "multiselect with options", key: "languages", editor: "option.en" },
                { tag: "multiselect without options", key: "tags", editor: "value" }
            ]
        }
        function test_editorPerInputType(data) {
            const sheet = openSheet()
            const editor = part(sheet, data.key, "editor")
            if (row(sheet, data.key).state !== "answered") {
                verify(!editor.visible)
                verify(!part(sheet, data.key, "scope").visible)
                choose(part(sheet, data.key, "state"), 1)
            }
            tryVerify(() => editor.visible && editor.item)
            const control = findChild(editor, data.editor)
            verify(control, data.editor)
            if (data.choices)
                compare(control.count, data.choices)
            verify(part(sheet, data.key, "scope").visible) // every field here keeps reusable answers
        }

        // What each editor writes, as the request carries it.
        function test_writers_data() {
            return [
                { tag: "number, blanks around", key: "years", text: " 12.5 ", sent: 12.5, shown: "12.5" },
                { tag: "number, letters kept as typed", key: "years", text: "12a",
                  message: "Years of experience needs a valid number." },
                { tag: "number, all blank is no value", key: "years", text: "   ",
                  message: "Every answered field needs a value. Choose intentionally blank when appropriate." },
                // A multiple choice without options can hold a list, but no selection is valid.
                { tag: "list typed without options", key: "tags", text: "a, b,,c ", shown: "a, b, c",
                  message: "Tags contains an unsupported selection." },
                { tag: "date as typed", key: "start_date", text: "2027-02-01", sent: "2027-02-01",
                  shown: "2027-02-01" },
                { tag: "yes", key: "relocate", pick: 1, sent: true },
                { tag: "no", key: "relocate", pick: 2, sent: false },
                { tag: "choose an answer, yes/no: no value", key: "relocate", pick: 0,
                  message: "Every answered field needs a value. Choose intentionally blank when appropriate." },
                { tag: "select", key: "work_authorization_us", pick: 2, sent: "visa" },
                { tag: "choose an answer, select: empty text", key: "work_authorization_us", pick: 0,
                  message: "Every answered field needs a value. Choose intentionally blank when appropriate." }
            ]
        }
        function test_writers(data) {
            const sheet = openSheet()
            if (row(sheet, data.key).state !== "answered")
                choose(part(sheet, data.key, "state"), 1)
            const editor = part(sheet, data.key, "editor")
            tryVerify(() => editor.item !== null)
            if (data.text !== undefined) {
                const field = findChild(editor, "value")
                type(field, data.text)
                compare(field.text, data.text) // as typed while the field has the focus
                keyClick(Qt.Key_Tab)
                if (data.shown !== undefined)
                    compare(field.text, data.shown) // then as stored
            } else {
                const picker = findChild(editor, "choice")
                if (data.pick === picker.currentIndex)
                    choose(picker, data.pick === 0 ? 1 : 0)
                choose(picker, data.pick)
            }
            compare(save(sheet), data.message ? 0 : 1)
            if (data.message) {
                compare(sheet.viewModel.message, data.message)
                return
            }
            compare(sentChange(data.key).value, data.sent)
        }

        // Toggles add an option once, remove every copy, and drop what is not an option.
        function test_multiselectToggles() {
            const sheet = openSheet()
            const french = part(sheet, "languages", "option.fr")
            const english = part(sheet, "languages", "option.en")
            verify(english.isOn && !french.isOn)
            press(french)
            tryVerify(() => french.isOn)
            press(english)
            tryVerify(() => !english.isOn)
            compare(save(sheet), 1)
            compare(sentChange("languages").value, ["fr"])
        }

        // "Not answered" makes an answer global again and keeps the value; "Intentionally
        // blank" keeps the scope; a new scope clears its value; an emptied scope value stays
        // an empty text.
        function test_stateAndScope_data() {
            return [
                { tag: "not answered, then answered again", states: [0, 1],
                  sent: { state: "answered", scope: "global", value: "Maya" } },
                { tag: "intentionally blank keeps the scope", states: [2],
                  sent: { state: "intentionally_blank", scope: "provider", scopeValue: "Greenhouse" } },
                { tag: "a new scope clears its value", scope: 2, scopeValue: "Acme",
                  sent: { state: "answered", scope: "company", scopeValue: "Acme", value: "Maya" } },
                { tag: "an emptied scope value", scopeValue: "",
                  message: "Provider- and company-specific answers require a scope value." }
            ]
        }
        function test_stateAndScope(data) {
            const sheet = openSheet()
            compare(part(sheet, "legal_name", "state").count, 4)
            for (const state of data.states || []) {
                choose(part(sheet, "legal_name", "state"), state)
                // The value only while answered; not answered, the state picker and captions alone.
                compare(part(sheet, "legal_name", "editor").visible, state === 1)
                compare(part(sheet, "legal_name", "scope").visible, state !== 0)
            }
            if (data.scope !== undefined) {
                choose(part(sheet, "legal_name", "scope-picker"), data.scope)
                compare(part(sheet, "legal_name", "scope-value").text, "")
                compare(part(sheet, "legal_name", "scope-value").hint, "Company")
            }
            if (data.scopeValue !== undefined) {
                const field = part(sheet, "legal_name", "scope-value")
                compare(field.hint, data.scope === undefined ? "ATS provider" : "Company")
                type(field, data.scopeValue)
                if (data.scopeValue === "")
                    compare(row(sheet, "legal_name").scopeValue, "")
            }
            compare(save(sheet), data.message ? 0 : 1)
            if (data.message) {
                compare(sheet.viewModel.message, data.message)
                return
            }
            const change = sentChange("legal_name")
            for (const k of ["state", "scope", "scopeValue", "value"])
                compare(change[k], data.sent[k], k)
        }

        // Off asks first and leaves consent on; "Cancel" changes nothing; "Remove sensitive
        // answers" withdraws it, and the save says so.
        function test_consentDialog() {
            const sheet = openSheet()
            const toggle = findChild(sheet.contentItem, "profile.agent.sensitive-storage")
            const dialog = findChild(sheet, "profile.agent.consent-dialog")
            verify(toggle.isOn)
            mouseClick(toggle)
            tryVerify(() => dialog.opened)
            verify(toggle.isOn && sheet.viewModel.sensitiveConsent && !sheet.viewModel.consentDirty)
            mouseClick(findChild(dialog, "profile.agent.consent-cancel"))
            tryVerify(() => !dialog.visible)
            verify(!sheet.viewModel.showDisableSensitiveConfirmation)
            verify(toggle.isOn && !sheet.viewModel.consentDirty)

            mouseClick(toggle)
            tryVerify(() => dialog.opened)
            keyClick(Qt.Key_Escape) // closing by any means clears the question
            tryVerify(() => !dialog.visible)
            verify(!sheet.viewModel.showDisableSensitiveConfirmation && sheet.visible)

            mouseClick(toggle)
            tryVerify(() => dialog.opened)
            mouseClick(findChild(dialog, "profile.agent.consent-remove"))
            tryVerify(() => !toggle.isOn)
            verify(sheet.viewModel.consentDirty)
            compare(save(sheet), 1)
            compare(testWorld.lastRequestBody("PATCH", path).sensitiveStorageConsent, false)
        }

        // The question's buttons take Tab in the order they are drawn: Cancel, left, before
        // the destructive one.
        function test_consentDialogTabsInTheOrderDrawn() {
            const sheet = openSheet()
            const toggle = findChild(sheet.contentItem, "profile.agent.sensitive-storage")
            const dialog = findChild(sheet, "profile.agent.consent-dialog")
            mouseClick(toggle)
            tryVerify(() => dialog.opened)
            const cancel = findChild(dialog, "profile.agent.consent-cancel")
            const remove = findChild(dialog, "profile.agent.consent-remove")
            verify(cancel.mapToItem(null, 0, 0).x < remove.mapToItem(null, 0, 0).x, "Cancel is drawn first")
            // The question's first stop, from its own item, is Cancel; Remove comes after it.
            const question = dialog.contentItem.parent
            compare(question.nextItemInFocusChain(true), cancel)
            compare(cancel.nextItemInFocusChain(true), remove)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
        }

        // A refused read shows the placeholder with the server's words, as plain text.
        function test_unavailablePlaceholder() {
            const sheet = openSheet(403)
            const placeholder = findChild(sheet.contentItem, "profile.agent.unavailable")
            verify(placeholder.visible)
            verify(!findChild(sheet.contentItem, "profile.agent.form"))
            verify(sheet.viewModel.message.indexOf("Pellora Apply is off <b>for now</b>") === 0)
            compare(placeholder.subtitle, sheet.viewModel.message)
            verifyPlainText(sheet.contentItem)
        }

        // Entries are titled by school, or "New education"; the education category gets no
        // section of fields.
        function test_education() {
            const sheet = openSheet()
            verify(!block(sheet, "school_note"))
            const second = findChild(sheet.contentItem, "profile.agent.education.1")
            compare(findChild(second, "toggle").Accessible.name, "New education")
            verify(!findChild(second, "columns").visible)
            press(findChild(second, "toggle"))
            const school = findChild(second, "school")
            tryVerify(() => school.visible)
            type(school, "Stanford")
            compare(findChild(second, "toggle").Accessible.name, "Stanford")
            verify(school.activeFocus) // typing did not make the field again

            press(findChild(sheet.contentItem, "profile.agent.add-education"))
            tryVerify(() => findChild(sheet.contentItem, "profile.agent.education.2") !== null)
            const third = findChild(sheet.contentItem, "profile.agent.education.2")
            compare(findChild(third, "toggle").Accessible.name, "New education")
            compare(save(sheet), 0)
            compare(sheet.viewModel.message, "Complete every required education field before saving.")
            press(findChild(third, "toggle"))
            press(findChild(third, "remove"))
            tryVerify(() => findChild(sheet.contentItem, "profile.agent.education.2") === null)

            type(findChild(second, "gpa"), "3,9")
            compare(save(sheet), 0)
            compare(sheet.viewModel.message, "GPA needs a valid number.")
            type(findChild(second, "gpa"), "3.9")
            compare(save(sheet), 1)
            const rows = testWorld.lastRequestBody("PATCH", path).education
            compare(rows.length, 2)
            compare(rows[1].school, "Stanford")
            compare(rows[1].gpa, "3.9")
        }

        // Removing an entry leaves the others as they were, each open or closed with its own
        // texts, not in the state of the entry that stood in its place before.
        function test_removingAnEntryLeavesTheOthersAsTheyWere_data() {
            return [
                { tag: "the removed one open", entries: 2, opened: [0], left: [false] },
                { tag: "the removed one and the last open", entries: 3, opened: [0, 2], left: [false, true] }
            ]
        }
        function test_removingAnEntryLeavesTheOthersAsTheyWere(data) {
            const sheet = openSheet()
            const group = index => findChild(sheet.contentItem, "profile.agent.education." + index)
            for (let i = 2; i < data.entries; ++i)
                press(findChild(sheet.contentItem, "profile.agent.add-education"))
            tryVerify(() => sheet.viewModel.educationRows.count === data.entries)
            const others = []
            for (let i = 1; i < data.entries; ++i)
                others.push(group(i))
            for (const index of data.opened) {
                press(findChild(group(index), "toggle"))
                tryVerify(() => findChild(group(index), "columns").visible)
            }
            press(findChild(group(0), "remove"))
            tryVerify(() => sheet.viewModel.educationRows.count === data.entries - 1 && group(data.entries - 1) === null)

            for (let i = 0; i < data.left.length; ++i) {
                const toggle = findChild(group(i), "toggle")
                compare(toggle.Accessible.name, "New education")
                compare(toggle.Accessible.description, data.left[i] ? "Expanded" : "Collapsed")
                compare(findChild(group(i), "columns").visible, data.left[i])
                compare(findChild(group(i), "school").text, "")
                verify(group(i) === others[i], "entry " + i + " keeps its own row")
            }
        }

        // "Save synced profile" reloads the profile: the entry the user had open stays open on
        // the same row wherever the server now puts it, and the others stay closed. Entries
        // are the server's after the save, by id (or, for one typed here and stored since,
        // by its contents).
        function test_aSaveLeavesTheOpenEntryOpen_data() {
            const mit = { id: 1, school: "MIT" }
            return [
                { tag: "another answer saved", open: 1, typed: "", after: [mit, { school: "" }], stays: 1 },
                { tag: "the new entry typed, stored under an id", open: 1, typed: "Stanford",
                  after: [mit, { id: 7, school: "Stanford" }], stays: 1 },
                { tag: "the server puts another entry first", open: 0, typed: "",
                  after: [{ id: 9, school: "ETH" }, mit, { school: "" }], stays: 1 },
                // The save sends the entries without ids: the server may store them anew.
                { tag: "the entries stored anew under new ids", open: 0, typed: "",
                  after: [{ id: 21, school: "MIT" }, { id: 22, school: "" }], stays: 0 },
                { tag: "the entries sent back without ids", open: 0, typed: "",
                  after: [{ school: "MIT" }, { school: "" }], stays: 0 }
            ]
        }
        function test_aSaveLeavesTheOpenEntryOpen(data) {
            const sheet = openSheet()
            const group = index => findChild(sheet.contentItem, "profile.agent.education." + index)
            const opened = group(data.open)
            press(findChild(opened, "toggle"))
            tryVerify(() => findChild(opened, "columns").visible)
            if (data.typed.length > 0)
                type(findChild(opened, "school"), data.typed)
            choose(part(sheet, "years", "state"), 1)
            type(findChild(part(sheet, "years", "editor"), "value"), "7")
            const reloaded = profile(13)
            reloaded.profile.education = data.after
            testWorld.reply("GET", path, 200, reloaded)
            compare(save(sheet), 1)
            compare(sheet.viewModel.message, "Profile saved")

            compare(sheet.viewModel.educationRows.count, data.after.length)
            verify(group(data.stays) === opened, "the open entry keeps its row")
            compare(findChild(opened, "toggle").Accessible.description, "Expanded")
            verify(findChild(opened, "columns").visible)
            for (let i = 0; i < data.after.length; ++i) {
                if (i !== data.stays)
                    verify(!findChild(group(i), "columns").visible, "entry " + i + " stays closed")
            }
        }

        // Accepted: "Profile saved" in the success colour, the presenter told, the sheet open.
        function test_acceptedSave() {
            const sheet = openSheet()
            choose(part(sheet, "years", "state"), 1)
            type(findChild(part(sheet, "years", "editor"), "value"), "7")
            compare(save(sheet), 1)
            const message = findChild(sheet.contentItem, "profile.agent.message")
            compare(message.text, "Profile saved")
            compare(message.color, Theme.success)
            compare(savedSpy.count, 1)
            verify(sheet.opened)
        }

        // Another client saved first: the newest revision shows, the edits stay, and the
        // message says so in the warning colour.
        function test_conflict() {
            const sheet = openSheet()
            choose(part(sheet, "years", "state"), 1)
            type(findChild(part(sheet, "years", "editor"), "value"), "7")
            testWorld.reply("PATCH", path, 409, { error: "stale revision" })
            testWorld.reply("GET", path, 200, profile(14))
            compare(save(sheet), 1)
            const message = findChild(sheet.contentItem, "profile.agent.message")
            compare(message.text, "This profile changed in another client. Loaded the newest revision and kept your edits.")
            compare(message.color, Theme.warning)
            // The form is not made again by the reload: the message shows where the user
            // pressed the button.
            const form = findChild(sheet.contentItem, "profile.agent.form")
            const top = message.mapToItem(form, 0, 0).y
            verify(top >= 0 && top + message.height <= form.height, "the message is in view")
            compare(findChild(findChild(sheet.contentItem, "profile.agent.revision"), "value").text, "14")
            compare(row(sheet, "years").valueText, "7")
            compare(savedSpy.count, 0)
            testWorld.reply("PATCH", path, 200, { success: true, revision: 15, changed_keys: [] })
            compare(save(sheet), 1)
            compare(testWorld.lastRequestBody("PATCH", path).expectedRevision, 14)
        }

        // While saving: one request per press, the form and "Done" disabled, no closing.
        function test_whileSaving() {
            const sheet = openSheet()
            choose(part(sheet, "years", "state"), 1)
            type(findChild(part(sheet, "years", "editor"), "value"), "7")
            testWorld.replyHeld("PATCH", path, 200, { success: true, revision: 13, changed_keys: [] }, "patch")
            const button = findChild(sheet.contentItem, "profile.agent.save")
            press(button)
            tryVerify(() => sheet.viewModel.isSaving)
            compare(button.text, "Saving…")
            verify(!button.enabled)
            verify(!findChild(sheet, "profile.agent.done").enabled)
            keyClick(Qt.Key_Escape)
            verify(sheet.visible)
            testWorld.release("patch")
            tryVerify(() => !sheet.viewModel.isSaving)
            verify(testWorld.settle())
            compare(testWorld.requestCount("PATCH", path), 1)
        }

        // Closed while loading: the late answers land on nothing, and Done drops the edits.
        function test_closing() {
            serve()
            testWorld.replyHeld("GET", path, 200, profile(), "profile")
            const first = host.present()
            tryVerify(() => first.opened)
            mouseClick(findChild(first, "profile.agent.done"))
            tryVerify(() => host.presented === null)
            testWorld.release("profile")
            verify(testWorld.settle())

            testWorld.reply("GET", path, 200, profile())
            const second = host.present()
            tryVerify(() => second.opened && !second.viewModel.isLoading)
            choose(part(second, "years", "state"), 1)
            mouseClick(findChild(second, "profile.agent.done"))
            tryVerify(() => host.presented === null)
            const third = host.present()
            tryVerify(() => third.opened && !third.viewModel.isLoading)
            verify(testWorld.settle())
            compare(row(third, "years").state, "unknown")
        }

        // Tab reaches every control of the form, in order, and scrolls it into view.
        function test_tabReachesEveryControl() {
            const sheet = openSheet()
            press(findChild(findChild(sheet.contentItem, "profile.agent.education.0"), "toggle"))
            const form = findChild(sheet.contentItem, "profile.agent.form")
            const expected = ["profile.agent.sensitive-storage", "state", "value", "scope-picker", "scope-value",
                              "choice", "option.en", "option.fr", "school", "gpa", "remove",
                              "profile.agent.add-education", "profile.agent.confirm", "profile.agent.save"]
            const seen = {}
            const order = []
            findChild(sheet.contentItem, "profile.agent.sensitive-storage").forceActiveFocus()
            for (let i = 0; i < 60; ++i) {
                const item = root.Window.activeFocusItem
                if (!seen[item.objectName])
                    order.push(item.objectName)
                seen[item.objectName] = true
                let inForm = false
                for (let p = item; p && !inForm; p = p.parent)
                    inForm = p === form
                if (inForm)
                    tryVerify(() => {
                        const top = item.mapToItem(form, 0, 0).y
                        return top >= -1 && top + item.height <= form.height + 1
                    }, 1000, "in view: " + item.objectName)
                keyClick(Qt.Key_Tab)
            }
            for (const name of expected)
                verify(seen[name], name)
            const unique = ["profile.agent.sensitive-storage", "school", "gpa", "remove", "profile.agent.add-education",
                            "profile.agent.confirm", "profile.agent.save"]
            for (let i = 1; i < unique.length; ++i)
                verify(order.indexOf(unique[i - 1]) < order.indexOf(unique[i]), unique[i])
        }

        // Server text in labels, options, captions and messages is drawn as text.
        function test_serverTextIsPlain() {
            const sheet = openSheet()
            compare(part(sheet, "legal_name", "help").text, "As on your passport <b>&amp;</b> visa")
            compare(part(sheet, "legal_name", "source").text, "Updated through resume <script>")
            verifyPlainText(sheet.contentItem)
            const picker = findChild(part(sheet, "work_authorization_us", "editor"), "choice")
            picker.popup.open()
            tryVerify(() => picker.popup.opened)
            verifyPlainText(picker.popup.contentItem)
            picker.popup.close()
        }

        function verifyPlainText(item) {
            if (item.textFormat !== undefined && typeof item.text === "string" && item.text.indexOf("<") >= 0)
                compare(item.textFormat, Text.PlainText, item + " " + item.text)
            for (let i = 0; i < item.children.length; ++i)
                verifyPlainText(item.children[i])
        }
    }
}
