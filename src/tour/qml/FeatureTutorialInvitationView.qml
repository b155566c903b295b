import QtQuick
import QtQuick.Layouts
import Pellora

// The invitation to the new tour for an account that completed an earlier one: a badge, a
// headline, one paragraph and two buttons that report the choice. It holds no state.
Rectangle {
    id: card

    signal start()
    signal dismiss()

    readonly property Item startButton: startTheTour
    // The headline, which names the sheet that holds the card.
    readonly property string title: qsTr("See what's new in Pellora")

    objectName: "feature-tutorial-invitation"
    implicitWidth: 470
    implicitHeight: column.implicitHeight + 64
    color: Theme.bgContent

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 32
        spacing: 18

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 58
            implicitHeight: 58
            radius: 29
            color: Theme.withOpacity(Theme.accent, 0.14)
            SymbolImage {
                anchors.centerIn: parent
                name: "sparkles"
                size: 24
                color: Theme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: Theme.font(24, Font.Bold)
                color: Theme.textPrimary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "feature-tutorial-invitation-message"
                Layout.fillWidth: true
                text: qsTr("Take a quick tour of the live command center, filters and shortcuts, keyboard triage, sponsorship evidence, connections, and your flexible workspace.")
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodyFont
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            TourButton {
                id: dismissButton
                objectName: "feature-tutorial-invitation-dismiss"
                text: qsTr("Not now")
                onClicked: card.dismiss()
                contentItem: Text {
                    text: dismissButton.text
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 10
                }
            }
            TourButton {
                id: startTheTour
                objectName: "feature-tutorial-invitation-start"
                text: qsTr("Start the tour")
                onClicked: card.start()
                contentItem: Rectangle {
                    implicitWidth: startLabel.implicitWidth + 36
                    implicitHeight: startLabel.implicitHeight + 20
                    radius: 8
                    color: Theme.accent
                    Text {
                        id: startLabel
                        anchors.centerIn: parent
                        text: startTheTour.text
                        textFormat: Text.PlainText
                        font: Theme.headlineFont
                        color: "white"
                    }
                }
            }
        }
    }
}
