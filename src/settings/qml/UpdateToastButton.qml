import QtQuick
import Pellora

// A button of the update toast: the primary one on the accent, the secondary one on the
// surface with an outline. Reached with Tab, pressed with Space or Return.
Rectangle {
    id: button

    property string text
    property bool primary: true
    property color tint: Theme.accent

    signal clicked()

    implicitWidth: label.implicitWidth + (primary ? 28 : 24)
    implicitHeight: label.implicitHeight + 14
    radius: 8
    color: primary ? tint : Theme.withOpacity(Theme.bgSurface, 0.7)
    border.width: primary ? 0 : 1
    border.color: Theme.borderDefault
    opacity: mouse.pressed ? 0.85 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font: Theme.font(12, button.primary ? Font.DemiBold : Font.Medium)
        color: button.primary ? "white" : Theme.textSecondary
    }
    // The keyboard's place.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: button.radius + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.accentHover
        visible: button.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
