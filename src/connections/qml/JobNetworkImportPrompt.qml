import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The invitation in job detail to import the user's LinkedIn connections, shown while none
// are known and the job's company found nobody: import, get the file, or hide it for good.
Item {
    id: prompt

    property string companyName

    signal importRequested()
    signal exportRequested()
    signal dismissed()

    implicitHeight: card.implicitHeight + 16

    Rectangle {
        id: card
        x: 16
        y: 8
        width: prompt.width - 32
        implicitHeight: column.implicitHeight
        radius: 8
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Text {
                    text: qsTr("Network")
                    textFormat: Text.PlainText
                    font: Theme.font(15, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Item { Layout.fillWidth: true }
                NetworkInlineStatusPill { title: qsTr("LinkedIn not connected"); tint: Theme.warning }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 13
                LinkedInLogoImage { Layout.alignment: Qt.AlignTop; Layout.topMargin: 2; size: 36 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "connections.prompt-title"
                        Layout.fillWidth: true
                        text: qsTr("See who you know at ") + prompt.companyName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(17, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Import your LinkedIn Connections.csv once. Pellora matches contacts to companies here and never messages anyone.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.15
                        font: Theme.font(13)
                        color: Theme.textSecondary
                    }
                    // One row when it fits, else a column, import first.
                    GridLayout {
                        id: actions
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        columnSpacing: 8
                        rowSpacing: 8
                        columns: importButton.implicitWidth + exportButton.implicitWidth + dismissButton.implicitWidth + 16
                                 <= prompt.width - 32 - 32 - 36 - 13 ? 3 : 1
                        OutreachButton {
                            id: importButton
                            objectName: "connections.prompt-import"
                            symbol: "arrow.up.doc"
                            label: qsTr("Import Connections.csv")
                            look: "primary"
                            toolTip: qsTr("Choose the Connections.csv file from your LinkedIn data export")
                            Accessible.name: qsTr("Import LinkedIn Connections CSV")
                            onClicked: prompt.importRequested()
                        }
                        OutreachButton {
                            id: exportButton
                            objectName: "connections.prompt-export"
                            symbol: "arrow.up.right.square"
                            label: qsTr("Get the file from LinkedIn")
                            toolTip: qsTr("Open LinkedIn's data export page in your browser")
                            Accessible.name: qsTr("Get Connections CSV from LinkedIn")
                            onClicked: prompt.exportRequested()
                        }
                        OutreachButton {
                            id: dismissButton
                            objectName: "connections.prompt-dismiss"
                            label: qsTr("Not now")
                            look: "text"
                            toolTip: qsTr("Hide this prompt. You can still import from Network > LinkedIn or Settings.")
                            onClicked: prompt.dismissed()
                        }
                    }
                }
            }
        }
    }
}
