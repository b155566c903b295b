import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The network screen: the header with its Import, how the network covers the user's
// targets, where the import stands, and the imported people. It loads while shown and
// stops when hidden (NetworkHomeModel), and presents the import sheet.
Rectangle {
    id: screen

    required property NetworkHomeModel model

    // Opens the jobs inbox.
    signal openJobs()

    objectName: "network.screen"
    color: Theme.bgBase

    onVisibleChanged: {
        if (visible)
            model.appear()
        else
            model.disappear()
    }
    Component.onCompleted: if (visible) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Flickable {
        id: scroller
        objectName: "network.scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 62
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: Math.max(24, (scroller.width - width) / 2)
            y: 22
            width: Math.max(0, Math.min(760, scroller.width - 48))
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: 18
                    color: Theme.withOpacity(Theme.accent, 0.14)
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "person.2"
                        size: 16
                        color: Theme.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Network")
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        elide: Text.ElideRight
                        font: Theme.font(31, Font.Bold)
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Import contacts once; matching people appear inside job details.")
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        wrapMode: Text.Wrap
                        font: Theme.font(12, Font.Medium)
                        color: Theme.textSecondary
                    }
                }
                Item { Layout.preferredWidth: 12 }
                NetworkButton {
                    objectName: "network-import-entry-button"
                    look: "primary"
                    symbol: "arrow.up.doc"
                    text: qsTr("Import")
                    enabled: !screen.model.isClearingConnections
                    onClicked: screen.model.openImport("network_home_header")
                }
            }

            NetworkCoverageCard {
                objectName: "network.coverage"
                Layout.fillWidth: true
                model: screen.model
            }

            NetworkImportPanel {
                objectName: "network.import-panel"
                Layout.fillWidth: true
                model: screen.model
                onOpenJobs: screen.openJobs()
            }

            NetworkPeoplePanel {
                objectName: "network.people"
                Layout.fillWidth: true
                model: screen.model
                onOpenJobs: screen.openJobs()
            }
        }
    }

    // The sheet opens with each fresh controller the model makes for it.
    readonly property NetworkImportController importController: model.importController
    onImportControllerChanged: if (importController && !sheet.visible) sheet.open()

    NetworkImportSheet {
        id: sheet
        objectName: "network.import-sheet"
        controller: screen.importController
        onClosed: screen.model.showImport = false
    }
}
