import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The resume library pane over the real library model and the loopback service.
Item {
    id: root
    width: 420
    height: 700

    Component {
        id: paneComponent
        ResumeView { anchors.fill: parent }
    }
    // The resume pane at its narrowest, beside the form at the smallest main window.
    Component {
        id: narrowComponent
        Item { width: 260; height: 700 }
    }

    TestCase {
        id: testCase
        name: "ResumeView"
        when: windowShown

        function resume(id, label, isDefault) {
            return { id: id, label: label, isDefault: isDefault, fileName: label + ".pdf",
                     uploadedAt: "2026-12-01T09:00:00Z", isParsed: true, scoreCount: 0 }
        }
        function makePane(resumes, parentItem) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: resumes })
            testWorld.reply("GET", "/api/roleseek/resume", 200, { success: false })
            // Bytes that are not a PDF: the preview stays empty.
            for (const r of resumes)
                testWorld.reply("GET", "/api/roleseek/resumes/" + r.id + "/file", 200, { notAPdf: true })
            const model = testWorld.makeProfileViewModel()
            const pane = createTemporaryObject(paneComponent, parentItem || root, { viewModel: model })
            verify(pane)
            tryVerify(() => model.hasLoadedResumes && !model.isResumeBusy, 5000)
            verify(testWorld.settle())
            return pane
        }
        // The list makes its rows as it lays out, which may come a frame after the model.
        function rowOf(pane, id) {
            tryVerify(() => findChild(pane, "resume.row." + id) !== null, 5000, "row " + id)
            return findChild(pane, "resume.row." + id)
        }
        function deleteButtonOf(pane, id) {
            const row = rowOf(pane, id)
            const button = findChild(row, "resume.delete")
            verify(button)
            return button
        }

        // The pane is kept while hidden: each showing asks again for a preview that failed,
        // as its first showing did.
        function test_eachShowingRetriesAFailedPreview() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [resume(1, "Engineering", true)] })
            testWorld.reply("GET", "/api/roleseek/resume", 200,
                            { success: true, resume: { id: 1, file_name: "Engineering.pdf", file_type: "pdf" } })
            testWorld.reply("GET", "/api/roleseek/resumes/1/file", 500, {})
            const model = testWorld.makeProfileViewModel()
            const pane = createTemporaryObject(paneComponent, root, { viewModel: model })
            verify(pane)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/resumes/1/file") === 1, 5000)
            verify(testWorld.settle())
            pane.visible = false
            pane.visible = true
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/resumes/1/file") === 2, 5000)
            verify(testWorld.settle())

            // Hidden, the pane asks for nothing.
            pane.visible = false
            verify(testWorld.settle())
            compare(testWorld.requestCount("GET", "/api/roleseek/resumes/1/file"), 2)
        }

        // The preview waits on the resume's summary: a summary read that failed at the first
        // showing is read again at the next, and the preview comes then.
        function test_aLaterShowingRetriesAFailedSummary() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [resume(1, "Engineering", true)] })
            testWorld.reply("GET", "/api/roleseek/resume", 500, {})
            testWorld.reply("GET", "/api/roleseek/resumes/1/file", 200, { notAPdf: true })
            const model = testWorld.makeProfileViewModel()
            const pane = createTemporaryObject(paneComponent, root, { viewModel: model })
            verify(pane)
            tryVerify(() => model.hasLoadedResumes && testWorld.requestCount("GET", "/api/roleseek/resume") > 0, 5000)
            verify(testWorld.settle())
            verify(!model.hasResumeSummary)
            compare(testWorld.requestCount("GET", "/api/roleseek/resumes/1/file"), 0)
            verify(!findChild(pane, "resume.preview").active)

            testWorld.reply("GET", "/api/roleseek/resume", 200,
                            { success: true, resume: { file_name: "Engineering.pdf", file_type: "pdf" } })
            pane.visible = false
            pane.visible = true
            tryVerify(() => model.hasResumePdf, 5000)
            verify(testWorld.settle())
            verify(model.hasResumeSummary)
            compare(testWorld.requestCount("GET", "/api/roleseek/resumes/1/file"), 1)
            verify(findChild(pane, "resume.preview").active)
        }

        // A resume the server parsed while the pane was hidden shows parsed at the next
        // showing, with its analysis link, in the row that was there: no loading face.
        function test_aLaterShowingFollowsTheParse() {
            const processing = resume(1, "Engineering", true)
            processing.isParsed = false
            const pane = makePane([processing])
            const row = rowOf(pane, 1)
            verify(findChild(row, "resume.processing").visible)
            verify(!findChild(row, "resume.analysis").visible)

            pane.visible = false
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [resume(1, "Engineering", true)] })
            pane.visible = true
            verify(!pane.viewModel.isResumeLoading)
            tryVerify(() => testWorld.requestCount("GET", "/api/roleseek/resumes") === 2, 5000)
            verify(testWorld.settle())
            compare(findChild(pane, "resume.row.1"), row)
            verify(!findChild(row, "resume.processing").visible)
            verify(findChild(row, "resume.analysis").visible)
            verify(findChild(pane, "resume.label").enabled)
        }

        // The default resume's analysis is reached by Tab, shows its ring and opens by Space;
        // Escape closes its sheet and hands the keys back to it.
        function test_theAnalysisOpensFromTheKeyboard() {
            const pane = makePane([resume(1, "Engineering", true)])
            const row = rowOf(pane, 1)
            const analysis = findChild(row, "resume.analysis")
            verify(analysis.visible)
            KeyboardChecks.verifyTabReachesWithARing(testCase, analysis, row)
            verify(!pane.showInsights)
            keyClick(Qt.Key_Space)
            verify(pane.showInsights)
            const sheet = findChild(pane, "resume.insights-sheet")
            tryVerify(() => sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(!pane.showInsights)
            tryVerify(() => analysis.activeFocus, 1000, "the keys are back at the analysis link")
        }

        // The delete control is a glyph of the symbol font: in any other font the code
        // point draws as a missing-character box.
        function test_deleteIsDrawnWithTheSymbolFont() {
            const pane = makePane([resume(1, "Engineering", true), resume(2, "Design", false)])
            const button = deleteButtonOf(pane, 2)
            compare(button.contentItem.font.family, Theme.symbolFontFamily)
            compare(button.contentItem.font.pixelSize, 15)
            compare(button.text, Symbols.glyph("trash"))
            compare(button.Accessible.name, "Delete Design")
        }

        function test_deleteOutcomes_data() {
            return [
                { tag: "accepted", status: 200, body: { success: true }, rowsAfter: 1, error: "" },
                { tag: "refused", status: 200, body: { success: false, error: "Resume <b>is locked</b>" },
                  rowsAfter: 2, error: "Resume <b>is locked</b>" },
                { tag: "server error", status: 500, body: {}, rowsAfter: 2, error: null },
            ]
        }
        // Only an accepted deletion removes the row; a refusal keeps it and says why, as
        // plain text.
        function test_deleteOutcomes(data) {
            const pane = makePane([resume(1, "Engineering", true), resume(2, "Design", false)])
            const model = pane.viewModel
            testWorld.reply("DELETE", "/api/roleseek/resumes/2", data.status, data.body)
            if (data.rowsAfter === 1)
                testWorld.reply("GET", "/api/roleseek/resumes", 200,
                                { success: true, resumes: [resume(1, "Engineering", true)] })
            mouseClick(deleteButtonOf(pane, 2))
            tryVerify(() => testWorld.requestCount("DELETE", "/api/roleseek/resumes/2") === 1)
            verify(testWorld.settle())
            tryVerify(() => !model.isResumeBusy)
            compare(model.resumes.count, data.rowsAfter)
            const error = findChild(pane, "resume.error")
            if (data.error === "")
                compare(model.errorMessage, "")
            else if (data.error !== null)
                compare(model.errorMessage, data.error)
            else
                verify(model.errorMessage.length > 0)
            compare(error.textFormat, Text.PlainText)
            compare(error.visible, data.rowsAfter === 2)
            compare(model.successMessage, data.rowsAfter === 1 ? "Resume deleted" : "")
        }

        // The last resume gone, the upload zone takes the list's place.
        function test_deletingTheLastResumeShowsTheUploadZone() {
            const pane = makePane([resume(1, "Engineering", true)])
            verify(!findChild(pane, "resume.upload-zone").visible)
            testWorld.reply("DELETE", "/api/roleseek/resumes/1", 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            mouseClick(deleteButtonOf(pane, 1))
            tryVerify(() => pane.viewModel.resumes.count === 0 && !pane.viewModel.isResumeBusy)
            verify(testWorld.settle())
            tryVerify(() => findChild(pane, "resume.upload-zone").visible)
            verify(!findChild(pane, "resume.list").visible)
        }

        // Upload Resume opens the real file dialog. On a desktop without a native one Qt
        // builds its own from QML modules of its own (Qt.labs.folderlistmodel among them):
        // a module missing on the machine fails here instead of crashing the app.
        function test_uploadOpensAndClosesTheFileDialog() {
            const pane = makePane([resume(1, "Engineering", true)])
            const picker = findChild(pane, "resume.file-picker")
            verify(picker, "file dialog")
            verify(!picker.visible)
            mouseClick(findChild(pane, "resume.upload"))
            tryVerify(() => picker.visible, 5000)
            picker.reject()
            tryVerify(() => !picker.visible, 5000)
            compare(pane.viewModel.errorMessage, "")
            mouseClick(findChild(pane, "resume.upload"))
            tryVerify(() => picker.visible, 5000)
            picker.close()
            tryVerify(() => !picker.visible, 5000)
        }

        // A label long enough to push the actions off a narrow pane is cut, not wrapped
        // over them, and markup in it stays text.
        function test_longHostileLabelStaysInItsRow() {
            const label = "<img src=x onerror=alert(1)> " + "Senior Staff Principal Engineer ".repeat(20)
            const pane = makePane([resume(1, label, true)])
            const row = rowOf(pane, 1)
            const button = deleteButtonOf(pane, 1)
            const right = button.mapToItem(row, button.width, 0).x
            verify(right <= row.width, "delete button inside its row")
            verify(button.mapToItem(row, 0, 0).x >= 0)
        }

        // In the narrowest pane each row still shows its label (with the badge on the
        // default), its file, its date and its buttons, none drawn over another: the
        // buttons go below the texts.
        function test_narrowPaneKeepsEachRowsPartsApart() {
            const frame = createTemporaryObject(narrowComponent, root)
            const pane = makePane([resume(1, "Engineering", true), resume(2, "Product Management", false)], frame)
            for (const id of [1, 2]) {
                const row = rowOf(pane, id)
                const names = ["resume.icon", "resume.row-label", "resume.file-name", "resume.uploaded",
                               "resume.replace", "resume.delete"]
                names.push(id === 1 ? "resume.default-badge" : "resume.set-default")
                const parts = names.map(name => findChild(row, name))
                verify(parts.every(part => part && part.visible), "row " + id)
                tryVerify(() => LayoutChecks.laidOutApart(parts, row), 5000,
                          "row " + id + ": " + LayoutChecks.describe(parts, row))
                const label = findChild(row, "resume.row-label")
                verify(label.width > 0, "row " + id + " label " + label.width)
            }
        }
    }
}
