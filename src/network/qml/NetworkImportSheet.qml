import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The sheet in which the user brings their LinkedIn connections in: what the import does,
// where to get the file, the file dialog, a progress bar while the file is read and sent,
// and then the number stored or a short error. It never closes itself; Escape and Cancel
// (or Done) close it, and Return chooses a file (or, once done, closes). Its presenter
// hands it a fresh controller for each opening and cancels that controller when it closes.
SheetDialog {
    id: sheet

    property NetworkImportController controller: null
    readonly property bool importing: controller !== null && controller.isImporting
    // Whether the share of the file sent so far is known (it is not while the file is read).
    readonly property bool shareKnown: controller !== null && controller.uploadProgress >= 0
    readonly property bool done: controller !== null && controller.hasResult

    function chooseFile() {
        if (controller && !importing && !done)
            fileDialog.open()
    }

    title: qsTr("Import your LinkedIn connections")
    width: Math.min(470, parent ? parent.width - 32 : 470)
    padding: 24
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.bgContent
        radius: 12
        border.width: 1
        border.color: Theme.borderDefault
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Choose the Connections.csv from your LinkedIn data export")
        acceptLabel: qsTr("Import")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("CSV (*.csv)"), qsTr("Text (*.txt)")]
        onAccepted: if (sheet.controller) sheet.controller.importFile(selectedFile)
    }
    FileDialogAdapter {
        dialog: fileDialog
        startFolder: FileDialogAdapter.Downloads
    }

    // Done, the file button that held the keys goes: they go to the way out, Done, where
    // Return closes the sheet.
    onDoneChanged: if (done && opened) Qt.callLater(() => InputModality.giveKeys(closeButton))

    contentItem: FocusScope {
        focus: true
        implicitHeight: column.implicitHeight
        // The sheet's default, for keys on no button.
        Keys.onPressed: (event) => {
            if (!PressKeys.isDefaultKey(event))
                return
            event.accepted = true
            sheet.done ? sheet.close() : sheet.chooseFile()
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                LinkedInLogoImage { size: 26 }
                ReadableText {
                    heading: true
                    Layout.fillWidth: true
                    text: sheet.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(17, Font.DemiBold)
                    color: Theme.textPrimary
                }
            }

            ColumnLayout {
                visible: !sheet.done
                Layout.fillWidth: true
                spacing: 8
                ReadableText {
                    Layout.fillWidth: true
                    text: qsTr("Add your LinkedIn Connections.csv and Pellora quietly shows which of your contacts work at the companies you're eyeing, right inside each job.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
                PlainButton {
                    id: exportLink
                    objectName: "network.sheet-get-file"
                    visible: NetworkLinks.dataExportPage.toString().length > 0
                    implicitWidth: exportText.implicitWidth
                    implicitHeight: exportText.implicitHeight
                    text: qsTr("Get the file from LinkedIn")
                    onClicked: NetworkLinks.openDataExportPage()
                    Text {
                        id: exportText
                        text: exportLink.text
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.underline: exportLink.hovered
                        color: Theme.accent
                        Accessible.ignored: true
                    }
                }
            }

            // The one error line, hidden while an import runs.
            Rectangle {
                objectName: "network.sheet-error"
                visible: !sheet.done && !sheet.importing && sheet.controller !== null
                         && sheet.controller.errorMessage.length > 0
                Layout.fillWidth: true
                implicitHeight: errorRow.implicitHeight + 20
                radius: 4
                color: Theme.withOpacity(Theme.danger, 0.1)
                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 7
                    SymbolImage {
                        name: "exclamationmark.triangle.fill"
                        size: 12
                        color: Theme.danger
                    }
                    ReadableText {
                        objectName: "network.sheet-error-text"
                        Layout.fillWidth: true
                        text: sheet.controller ? sheet.controller.errorMessage : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.captionFont
                        color: Theme.danger
                    }
                }
            }

            NetworkButton {
                objectName: "connections-choose-file-button"
                visible: !sheet.done
                Layout.fillWidth: true
                look: "primary"
                enabled: sheet.controller !== null && !sheet.importing
                busy: sheet.importing
                symbol: "arrow.up.doc"
                text: sheet.importing ? qsTr("Importing…") : qsTr("Import Connections.csv…")
                onClicked: sheet.chooseFile()
            }

            // How much of the file has gone out; moving without a share while it is read.
            // Two bars, each always of one kind: the Basic style's bar unlinks its moving
            // blocks without deleting them when a bar stops being indeterminate (Qt 6.4), so
            // one bar switched between the two would lose them at each import.
            ProgressBar {
                objectName: "network.sheet-progress"
                visible: sheet.importing && sheet.shareKnown
                Layout.fillWidth: true
                from: 0
                to: 1
                value: sheet.controller ? Math.max(0, sheet.controller.uploadProgress) : 0
            }
            ProgressBar {
                objectName: "network.sheet-progress-unknown"
                visible: sheet.importing && !sheet.shareKnown
                Layout.fillWidth: true
                indeterminate: true
            }

            ReadableText {
                visible: sheet.importing
                Layout.fillWidth: true
                text: qsTr("Working through your connections — a large file can take up to a minute. Keep this window open; it hasn't frozen.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(11)
                color: Theme.textMuted
            }

            RowLayout {
                visible: !sheet.done
                Layout.fillWidth: true
                spacing: 6
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    name: "lock.fill"
                    size: 10
                    color: Theme.textMuted
                }
                ReadableText {
                    Layout.fillWidth: true
                    text: qsTr("Encrypted in a private vault · the raw file is never stored.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
            }

            ColumnLayout {
                objectName: "network.sheet-success"
                visible: sheet.done
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 10
                SymbolImage {
                    Layout.alignment: Qt.AlignHCenter
                    name: "checkmark.circle.fill"
                    size: 40
                    color: Theme.success
                }
                Text {
                    objectName: "network.sheet-stored"
                    Layout.alignment: Qt.AlignHCenter
                    text: sheet.controller ? sheet.controller.resultTitle : ""
                    textFormat: Text.PlainText
                    font: Theme.font(16, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Open any job to see who you know at that company.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                NetworkButton {
                    id: closeButton
                    objectName: "network.sheet-close"
                    look: "plain"
                    text: sheet.done ? qsTr("Done") : qsTr("Cancel")
                    onClicked: sheet.close()
                }
            }
        }
    }
}
