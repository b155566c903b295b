import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One imported contact: initials, name and detail line, where the contact came from, and
// a button to their profile when the address passed the domain check.
Item {
    id: row

    // A row of NetworkHomeModel.people.
    required property var person

    implicitHeight: content.implicitHeight + 20

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 11

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            color: Theme.withOpacity(Theme.accent, 0.12)
            Text {
                anchors.centerIn: parent
                text: row.person.initials
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Bold)
                color: Theme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "network.person-name"
                Layout.fillWidth: true
                text: row.person.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: row.person.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.font(12)
                color: Theme.textSecondary
            }
        }
        Item { Layout.preferredWidth: 8 }
        Rectangle {
            implicitWidth: source.implicitWidth + 14
            implicitHeight: source.implicitHeight + 6
            radius: height / 2
            color: Theme.bgElevated
            Text {
                id: source
                anchors.centerIn: parent
                text: row.person.sourceLabel
                textFormat: Text.PlainText
                font: Theme.font(10, Font.DemiBold)
                color: Theme.textMuted
            }
        }
        NetworkButton {
            id: profile
            objectName: "network.person-profile"
            visible: row.person.profileLink.length > 0
            look: "plain"
            symbol: "arrow.up.right.square"
            Accessible.name: qsTr("Open LinkedIn")
            onClicked: NetworkLinks.openProfile(row.person.profileLink)
            PlainToolTip {
                visible: profile.hovered
                text: qsTr("Open LinkedIn")
            }
        }
    }
}
