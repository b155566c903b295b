import QtQuick
import Pellora

// A small accent capsule with a symbol and a title.
PlainButton {
    id: button

    property string symbol
    property string accessibleName: text

    width: row.implicitWidth + 20
    height: row.implicitHeight + 10
    Accessible.name: accessibleName
    ring.radius: height / 2 + 3
    background: Rectangle {
        radius: height / 2
        color: button.hovered ? Theme.agentAccentRing : Theme.agentAccentTint
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 10
            color: Theme.agentAccent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.font(11, Font.Medium)
            color: Theme.agentAccent
        }
    }
}
