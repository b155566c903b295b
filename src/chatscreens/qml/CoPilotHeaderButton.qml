import QtQuick
import Pellora

// A button of the co-pilot's header: its symbol in a 26 × 26 frame, the frame filled and the
// symbol brightened while the pointer is over it, with a tool tip naming what it does.
PlainButton {
    id: button

    property string symbol
    property string tooltip
    property string accessibleName
    readonly property bool hovering: hovered

    implicitWidth: 26
    implicitHeight: 26
    text: accessibleName
    Accessible.description: tooltip
    ring.radius: 9

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.hovering ? Theme.bgElevated : "transparent"
    }
    SymbolImage {
        anchors.centerIn: parent
        name: button.symbol
        size: 12
        color: button.hovering ? Theme.textPrimary : Theme.textSecondary
    }
    PlainToolTip {
        objectName: "tooltip"
        visible: button.hovering
        text: button.tooltip
    }
}
