import QtQuick
import QtQuick.Layouts
import Pellora

// The connections step's drawing: how many of the user's connections work at a sample
// company, and the three per-contact actions as chips that do nothing. Constant, 440 wide.
ColumnLayout {
    objectName: "tutorial-connections"
    width: 440
    implicitWidth: 440
    spacing: 10

    Rectangle {
        objectName: "tutorial-linkedin-connections"
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 20
        radius: 4
        color: Theme.bgElevated

        RowLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10
            LinkedInLogoImage { size: 22 }
            ColumnLayout {
                spacing: 1
                RowLayout {
                    spacing: 6
                    Text {
                        text: qsTr("2 connections at Paylark")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    TutorialBrandLogoView { assetName: TutorialBrand.paylark; size: 16 }
                }
                Text {
                    text: qsTr("Product Lead · Recruiter")
                    textFormat: Text.PlainText
                    font: Theme.font(10)
                    color: Theme.textMuted
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: [
                { title: qsTr("Find email"), symbol: "envelope.fill", tint: Theme.accent },
                { title: qsTr("View info"), symbol: "person.text.rectangle.fill", tint: TutorialBrand.systemPurple },
                { title: qsTr("Draft outreach"), symbol: "square.and.pencil", tint: Theme.success }
            ]
            delegate: Rectangle {
                required property var modelData
                // Equal shares of the row, whatever the titles' lengths.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: chip.implicitHeight + 14
                radius: 4
                color: Theme.withOpacity(modelData.tint, 0.12)
                TutorialLabel {
                    id: chip
                    anchors.centerIn: parent
                    symbol: parent.modelData.symbol
                    text: parent.modelData.title
                    color: parent.modelData.tint
                }
            }
        }
    }
}
