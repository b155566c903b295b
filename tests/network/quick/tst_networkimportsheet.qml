import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The import sheet over the real controller and the loopback service: the files refused
// before anything is sent, the progress bar while the file goes out, the stored count, the
// service's refusal shown as plain text, and a close mid-upload that changes nothing.
Item {
    id: root
    width: 520
    height: 640

    Component {
        id: sheetComponent
        NetworkImportSheet {}
    }

    TestCase {
        name: "NetworkImportSheet"
        when: windowShown

        readonly property string vault: "/api/linkedin/import/connections-vault"

        // The test's sheet, closed before it is destroyed: Qt Quick Controls 6.4 leaks a modal
        // popup's overlay when the popup is destroyed while open.
        property var openedSheet: null

        function init() {
            networkWorld.reset()
        }

        function cleanup() {
            if (openedSheet)
                openedSheet.close()
            openedSheet = null
        }

        function openSheet() {
            const controller = networkWorld.makeController()
            const sheet = createTemporaryObject(sheetComponent, root, { controller: controller })
            verify(sheet)
            openedSheet = sheet
            sheet.open()
            tryVerify(() => sheet.opened)
            return sheet
        }

        function test_refusedFiles_data() {
            return [
                { tag: "empty", size: 0, message: "That file is empty. Pick your LinkedIn Connections.csv." },
                { tag: "past 64 MiB", size: 64 * 1024 * 1024 + 1,
                  message: "That file is larger than 64 MB, too large for a Connections.csv. Pick the one from your LinkedIn export." }
            ]
        }
        // Nothing is sent for a file that cannot be a connections export.
        function test_refusedFiles(data) {
            const sheet = openSheet()
            sheet.controller.importFile(networkWorld.writeSparseFile("Connections.csv", data.size))
            tryVerify(() => !sheet.controller.isImporting)
            const banner = findChild(sheet.contentItem, "network.sheet-error-text")
            compare(banner.text, data.message)
            verify(findChild(sheet.contentItem, "network.sheet-error").visible)
            compare(networkWorld.totalRequests(), 0)
            verify(findChild(sheet.contentItem, "connections-choose-file-button").enabled)
        }

        function test_aMissingFileCannotBeRead() {
            const sheet = openSheet()
            sheet.controller.importFile("file:///nonexistent/Connections.csv")
            tryVerify(() => !sheet.controller.isImporting)
            compare(sheet.controller.errorMessage, "Couldn't read the file. Make sure it's your Connections.csv.")
        }

        // The bar follows the body out; the reply then shows the stored count, raises the
        // store's flag and records the import once.
        function test_progressThenTheStoredCount() {
            networkWorld.reply("POST", vault, 200, { success: true, "import": { stored_connections: 1 } }, "upload")
            const sheet = openSheet()
            const text = "First Name,Last Name\n" + "Ada,Lovelace\n".repeat(20000)
            sheet.controller.importFile(networkWorld.writeFile("Connections.csv", text))
            const bar = findChild(sheet.contentItem, "network.sheet-progress")
            tryVerify(() => bar.visible && sheet.controller.uploadProgress === 1, 5000)
            verify(!bar.indeterminate)
            compare(bar.value, 1)
            verify(!findChild(sheet.contentItem, "network.sheet-progress-unknown").visible)
            verify(!findChild(sheet.contentItem, "connections-choose-file-button").enabled)
            verify(!findChild(sheet.contentItem, "network.sheet-error").visible)
            networkWorld.release("upload")
            tryVerify(() => sheet.controller.hasResult)
            compare(findChild(sheet.contentItem, "network.sheet-stored").text, "Stored 1 connection")
            verify(findChild(sheet.contentItem, "network.sheet-success").visible)
            verify(!bar.visible)
            compare(findChild(sheet.contentItem, "network.sheet-close").text, "Done")
            verify(networkWorld.storeRecordsAnImport())
            const imported = networkWorld.events("connections_imported")
            compare(imported.length, 1)
            compare(imported[0].stored, 1)
            // Return closes a finished sheet.
            keyClick(Qt.Key_Return)
            tryVerify(() => !sheet.visible)
        }

        function test_outcomes_data() {
            return [
                { tag: "refused with its reason", status: 200,
                  body: { success: false, error: "<b>Not</b> a connections file", message: "m" },
                  message: "<b>Not</b> a connections file", kind: "" },
                { tag: "stored none", status: 200, body: { success: true, "import": { stored_connections: 0 } },
                  message: "No connections were imported. Choose your LinkedIn Connections.csv.", kind: "" },
                { tag: "server's words", status: 500, body: { error: "Vault <i>offline</i>" },
                  message: "Vault <i>offline</i>", kind: "api" },
                { tag: "unreadable success", status: 200, body: { success: "true" },
                  message: "Import failed. Please try again.", kind: "transport" },
                { tag: "monthly limit", status: 429, body: { code: "MONTHLY_ACTION_LIMIT_REACHED", message: "Limit reached" },
                  message: "Limit reached", kind: "api" },
                // Blank words are no reason: the next text that says something, else the fixed one.
                { tag: "refused, blank error", status: 200, body: { success: false, error: "" },
                  message: "Import failed. Please try again.", kind: "" },
                { tag: "refused, blank message", status: 200, body: { success: false, message: "" },
                  message: "Import failed. Please try again.", kind: "" },
                { tag: "refused, spaces then a message", status: 200, body: { success: false, error: " \n ", message: "Try a smaller file" },
                  message: "Try a smaller file", kind: "" },
                { tag: "stored none, blank message", status: 200,
                  body: { success: true, message: "  ", "import": { stored_connections: 0 } },
                  message: "No connections were imported. Choose your LinkedIn Connections.csv.", kind: "" },
                { tag: "server error, blank error", status: 500, body: { error: "" },
                  message: "Import failed. Please try again.", kind: "api" },
                { tag: "refusal, blank error", status: 422, body: { error: "\t" },
                  message: "Import failed. Please try again.", kind: "api" }
            ]
        }
        function test_outcomes(data) {
            networkWorld.reply("POST", vault, data.status, data.body)
            const sheet = openSheet()
            sheet.controller.importFile(networkWorld.writeFile("Connections.csv", "First Name\nAda\n"))
            tryVerify(() => !sheet.controller.isImporting)
            const banner = findChild(sheet.contentItem, "network.sheet-error-text")
            compare(banner.text, data.message)
            compare(banner.textFormat, Text.PlainText)
            verify(findChild(sheet.contentItem, "network.sheet-error").visible)
            verify(!sheet.controller.hasResult)
            verify(!networkWorld.storeRecordsAnImport())
            compare(networkWorld.events("connections_imported").length, 0)
            const failures = networkWorld.events("connections_import_failed")
            compare(failures.length, data.kind === "" ? 0 : 1)
            if (data.kind !== "")
                compare(failures[0].kind, data.kind)
        }

        // Closed while the file goes out: the server may store it, but nothing of it reaches
        // the sheet, the store or analytics.
        function test_aCloseMidUploadChangesNothing() {
            networkWorld.reply("POST", vault, 200, { success: true, "import": { stored_connections: 5 } }, "upload")
            const sheet = openSheet()
            const controller = sheet.controller
            let completions = 0
            controller.importCompleted.connect(() => ++completions)
            controller.importFile(networkWorld.writeFile("Connections.csv", "First Name\nAda\n"))
            verify(networkWorld.waitForRequests(1))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            controller.cancel()
            networkWorld.release("upload")
            networkWorld.settle()
            verify(!controller.isImporting)
            verify(!controller.hasResult)
            compare(controller.errorMessage, "")
            compare(completions, 0)
            verify(!networkWorld.storeRecordsAnImport())
            compare(networkWorld.events("connections_imported").length, 0)
            compare(networkWorld.events("connections_import_failed").length, 0)
        }

        function test_theExportPageOpensThroughTheGate() {
            const sheet = openSheet()
            mouseClick(findChild(sheet.contentItem, "network.sheet-get-file"))
            compare(networkWorld.openedUrls, ["https://www.linkedin.com/mypreferences/d/download-my-data"])
        }
    }
}
