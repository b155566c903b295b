import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// Where the imported connections stand, with the actions that fit: import or update the
// Connections.csv, fetch it from LinkedIn, remove the import after a confirmation, and go
// to the jobs.
Rectangle {
    id: panel

    required property NetworkHomeModel model

    signal openJobs()

    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: Theme.bgContent
    border.width: 1
    border.color: Theme.borderDefault

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            LinkedInLogoImage {
                size: 30
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 5
                Text {
                    objectName: "network.import-panel-title"
                    Layout.fillWidth: true
                    text: panel.model.importPanelTitle
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: panel.model.importPanelSubtitle
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font: Theme.font(12)
                    color: Theme.textSecondary
                }
            }
            Item { Layout.preferredWidth: 10 }
            NetworkStatusPill {
                objectName: "network.status-pill"
                Layout.alignment: Qt.AlignTop
                title: panel.model.pillTitle
                subtitle: panel.model.pillSubtitle
                tint: panel.model.hasImportedConnections ? Theme.success : Theme.textMuted
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            NetworkButton {
                id: manage
                objectName: "network-manage-menu-button"
                visible: panel.model.hasImportedConnections
                enabled: !panel.model.isClearingConnections
                busy: panel.model.isClearingConnections
                symbol: "ellipsis"
                text: panel.model.isClearingConnections ? qsTr("Removing…") : qsTr("Manage")
                onClicked: manageMenu.open()
                // The sheets its items raise open on behalf of Manage: each item hands the
                // keys to Manage first, so the sheet gives them back there when it closes,
                // not to an item of a menu that has closed; with the ring when the keys chose
                // the item.
                Menu {
                    id: manageMenu
                    PopupFocusReturn { popup: manageMenu }
                    y: manage.height
                    NetworkMenuItem {
                        objectName: "network.update-connections"
                        symbol: "arrow.up.doc"
                        text: qsTr("Update Connections.csv")
                        onTriggered: {
                            InputModality.giveKeys(manage)
                            panel.model.openImport("network_home_panel")
                        }
                    }
                    NetworkMenuItem {
                        objectName: "network-clear-connections-button"
                        symbol: "trash"
                        destructive: true
                        text: qsTr("Remove connections")
                        onTriggered: {
                            InputModality.giveKeys(manage)
                            panel.model.showClearConnectionsConfirm = true
                        }
                    }
                }
            }
            NetworkButton {
                objectName: "network.panel-import"
                visible: !panel.model.hasImportedConnections
                look: "primary"
                symbol: "arrow.up.doc"
                text: qsTr("Import Connections.csv")
                onClicked: panel.model.openImport("network_home_panel")
            }
            NetworkButton {
                objectName: "network.get-file"
                visible: !panel.model.hasImportedConnections && NetworkLinks.dataExportPage.toString().length > 0
                symbol: "arrow.up.right.square"
                text: qsTr("Get the file from LinkedIn")
                onClicked: NetworkLinks.openDataExportPage()
            }
            Item { Layout.fillWidth: true }
            NetworkButton {
                objectName: "network.open-jobs"
                look: "plain"
                symbol: "tray.full"
                text: qsTr("Open Jobs")
                enabled: panel.model.hasImportedConnections
                onClicked: panel.openJobs()
            }
        }

        Text {
            objectName: "network.clear-error"
            Layout.fillWidth: true
            visible: text.length > 0
            text: panel.model.clearConnectionsError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(11, Font.Medium)
            color: Theme.danger
        }
    }

    // The question shows while the model asks it.
    readonly property bool confirming: model.showClearConnectionsConfirm
    onConfirmingChanged: confirming ? confirmation.open() : confirmation.close()

    NetworkRemoveConfirmation {
        id: confirmation
        objectName: "network.remove-confirm-dialog"
        onRemove: panel.model.clearConnections()
        onDismissed: panel.model.showClearConnectionsConfirm = false
    }
}
