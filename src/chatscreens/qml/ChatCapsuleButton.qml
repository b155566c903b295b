import QtQuick
import Pellora

// A small accent capsule with a symbol and a title.
Rectangle {
    id: button

    property string symbol
    property string text
    property string accessibleName: text

    signal clicked()

    width: row.implicitWidth + 20
    height: row.implicitHeight + 10
    radius: height / 2
    color: mouse.containsMouse ? Theme.agentAccentRing : Theme.agentAccentTint
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) clicked()
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    FocusRing { shown: button.activeFocus; radius: height / 2 + 3 }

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
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
