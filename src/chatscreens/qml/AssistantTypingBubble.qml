import QtQuick
import Pellora

// The assistant's side of the conversation while an answer is awaited: "Thinking" and the
// dots.
Rectangle {
    objectName: "chat.typing-bubble"
    width: row.implicitWidth + 28
    height: row.implicitHeight + 20
    radius: 16
    color: Theme.bgElevated
    border.color: Theme.borderDefault
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Pellora is thinking")

    Row {
        id: row
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Thinking")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            Accessible.ignored: true
        }
        TypingDots {
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
}
