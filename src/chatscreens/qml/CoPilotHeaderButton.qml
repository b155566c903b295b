import QtQuick
import Pellora

// A button of the co-pilot's header: its symbol in a 26 × 26 frame, the frame filled and the
// symbol brightened while the pointer is over it, with a tool tip naming what it does.
Item {
    id: button

    property string symbol
    property string tooltip
    property string accessibleName
    readonly property bool hovering: mouse.containsMouse

    signal clicked()

    implicitWidth: 26
    implicitHeight: 26
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: tooltip
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.hovering ? Theme.bgElevated : "transparent"
        border.width: button.activeFocus ? 1 : 0
        border.color: Theme.borderFocus
    }
    SymbolImage {
        anchors.centerIn: parent
        name: button.symbol
        size: 12
        color: button.hovering ? Theme.textPrimary : Theme.textSecondary
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
    PlainToolTip {
        objectName: "tooltip"
        visible: button.hovering
        text: button.tooltip
    }
}
