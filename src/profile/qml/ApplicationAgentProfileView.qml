import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The synced application profile ("Pellora Apply") as a modal sheet: the answers to the
// server's application questions by category, each with its state, value and scope; the
// education entries; the consent to encrypted storage of sensitive answers; and the
// confirmation that the answers are accurate. It owns nothing but its layout: the view
// model loads, converts every edit, checks and saves. It cannot be closed while a save is
// on its way; closing it drops the edits not saved.
SheetDialog {
    id: sheet

    // One per presentation (ApplicationAgentProfileSheet makes it).
    property ApplicationAgentProfileViewModel viewModel: null
    readonly property bool isSaving: viewModel !== null && viewModel.isSaving

    // A save the server accepted; the presenter decides what follows.
    signal saved()

    objectName: "profile.agent.sheet"
    title: qsTr("Application Agent Profile")
    width: parent ? Math.min(760, parent.width - 32) : 760
    height: parent ? Math.min(780, parent.height - 32) : 780
    padding: 0
    closePolicy: isSaving ? Popup.NoAutoClose : Popup.CloseOnEscape
    font: Theme.bodyFont
    palette.window: Theme.bgBase
    palette.windowText: Theme.textPrimary
    palette.base: Theme.bgElevated
    palette.text: Theme.textPrimary
    palette.button: Theme.bgElevated
    palette.buttonText: Theme.textPrimary
    palette.highlight: Theme.accent
    palette.highlightedText: "white"
    palette.placeholderText: Theme.textMuted
    palette.mid: Theme.bgContent
    palette.light: Theme.bgSurface
    palette.dark: Theme.textSecondary

    onOpened: if (viewModel) viewModel.startLoad()
    Connections {
        target: sheet.viewModel
        function onSaved() { sheet.saved() }
    }

    background: Rectangle {
        radius: 12
        color: Theme.bgBase
        border.color: Theme.borderDefault
        border.width: 1
    }

    header: Item {
        implicitHeight: headerRow.implicitHeight + 48
        Row {
            id: headerRow
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
            Column {
                width: parent.width - done.width - parent.spacing
                spacing: 2
                ReadableText {
                    heading: true
                    width: parent.width
                    text: sheet.title
                    textFormat: Text.PlainText
                    font: Theme.titleFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                ReadableText {
                    width: parent.width
                    text: qsTr("Backend-owned answers shared across every Pellora client")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
            ResumeButton {
                id: done
                objectName: "profile.agent.done"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Done")
                enabled: !sheet.isSaving
                onClicked: sheet.close()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.borderDefault
        }
    }

    contentItem: Item {
        Column {
            objectName: "profile.agent.loading"
            visible: sheet.viewModel !== null && sheet.viewModel.isLoading
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
            }
            Text {
                text: qsTr("Loading synced profile…")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }

        EmptyStateView {
            objectName: "profile.agent.unavailable"
            anchors.fill: parent
            visible: sheet.viewModel !== null && !sheet.viewModel.isLoading && !sheet.viewModel.isAvailable
            icon: "person.crop.circle.badge.exclamationmark"
            title: qsTr("Synced profile unavailable")
            subtitle: sheet.viewModel && sheet.viewModel.hasMessage ? sheet.viewModel.message
                                                                     : qsTr("Pellora Apply is not enabled for this account yet.")
        }

        // Hidden, not made again, while a reload runs: after a conflict or a save the user
        // finds the form where they left it, with the message beside the save button.
        Loader {
            anchors.fill: parent
            active: sheet.viewModel !== null && sheet.viewModel.isAvailable
            visible: active && !sheet.viewModel.isLoading
            sourceComponent: ApplicationAgentProfileForm {
                viewModel: sheet.viewModel
                enabled: !sheet.isSaving
            }
        }
    }

    // Withdrawing consent is confirmed first; the answers go with the next save.
    SheetDialog {
        id: consentDialog
        objectName: "profile.agent.consent-dialog"
        // Over the sheet's window: made inside the sheet, it finds that window's overlay
        // only through the sheet.
        parent: sheet.parent
        title: qsTr("Remove encrypted application answers?")
        // The answer that keeps the answers starts with the keys.
        firstControl: consentCancel
        width: Math.min(440, parent ? parent.width - 48 : 440)
        visible: sheet.visible && sheet.viewModel !== null && sheet.viewModel.showDisableSensitiveConfirmation
        closePolicy: Popup.CloseOnEscape
        palette: sheet.palette
        onClosed: if (sheet.viewModel) sheet.viewModel.showDisableSensitiveConfirmation = false
        background: Rectangle {
            radius: 12
            color: Theme.bgElevated
            border.color: Theme.borderDefault
        }
        header: ReadableText {
            heading: true
            padding: 20
            bottomPadding: 0
            text: consentDialog.title
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        contentItem: ReadableText {
            text: qsTr("This removes stored address, immigration, EEO, and consent answers after you save.")
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        // Cancel first in the Tab order as on screen, the destructive choice after it.
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            ResumeButton {
                id: consentCancel
                objectName: "profile.agent.consent-cancel"
                Layout.bottomMargin: 20
                text: qsTr("Cancel")
                onClicked: sheet.viewModel.showDisableSensitiveConfirmation = false
            }
            ResumeButton {
                objectName: "profile.agent.consent-remove"
                Layout.bottomMargin: 20
                Layout.rightMargin: 20
                look: "prominent"
                tint: Theme.danger
                text: qsTr("Remove sensitive answers")
                background: Rectangle {
                    radius: 6
                    color: parent.down ? Qt.darker(Theme.danger, 1.15) : Theme.danger
                }
                onClicked: {
                    sheet.viewModel.disableSensitiveStorage()
                    sheet.viewModel.showDisableSensitiveConfirmation = false
                }
            }
        }
    }
}
