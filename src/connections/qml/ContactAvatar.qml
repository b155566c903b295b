import QtQuick
import Pellora
import Pellora.Core

// A person's initial on an accent circle, with a dot for a warm or replied contact.
Item {
    id: avatar

    property string name
    // The server word of the engagement ("warm", "replied", …); empty for none.
    property string status

    implicitWidth: 32
    implicitHeight: 32
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.withOpacity(Theme.accent, 0.2)
        Text {
            objectName: "initial"
            anchors.centerIn: parent
            text: NameInitial.of(avatar.name)
            textFormat: Text.PlainText
            font: Theme.font(13, Font.Bold)
            color: Theme.accent
        }
    }
    Rectangle {
        visible: avatar.status === "warm" || avatar.status === "replied"
        width: 9
        height: 9
        radius: 4.5
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: avatar.status === "warm" ? Theme.success : Theme.accent
        border.width: 1.5
        border.color: Theme.bgContent
    }
}
