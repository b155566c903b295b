import QtQuick
import QtQuick.Layouts
import Pellora

// One sub-task of a checklist step: a status dot, its title and one-line description, and,
// while it is open and has somewhere to go, a small Go button. Its texts are ours, shown as
// given.
RowLayout {
    id: row

    property string title
    property string description
    property bool isComplete: false
    property bool hasGo: false

    signal go()

    spacing: 10

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 9
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: row.isComplete ? Theme.success : Theme.textMuted
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        spacing: 1
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: row.title
            Accessible.role: Accessible.StaticText
            // The dot beside it says whether the sub-task is done.
            Accessible.name: row.isComplete ? qsTr("%1, done").arg(text) : text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(12, Font.Medium)
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: row.description
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(11)
            color: Theme.textMuted
        }
    }
    GuideButton {
        id: goButton
        objectName: "go"
        Layout.alignment: Qt.AlignVCenter
        visible: !row.isComplete && row.hasGo
        text: qsTr("Go")
        implicitWidth: goLabel.implicitWidth + 20
        implicitHeight: goLabel.implicitHeight + 6
        onClicked: row.go()
        contentItem: Item {}
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.withOpacity(Theme.accent, 0.12)
        }
        Text {
            id: goLabel
            anchors.centerIn: parent
            text: goButton.text
            textFormat: Text.PlainText
            font: Theme.font(11, Font.DemiBold)
            color: Theme.accent
        }
    }
}
