import QtQuick
import Pellora

// A borderless symbol button with an accessible name.
Item {
    id: button

    property string symbol
    property real size: 14
    property color color: Theme.textMuted
    property string accessibleName

    signal clicked()

    implicitWidth: size + 8
    implicitHeight: size + 8
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()

    SymbolImage {
        anchors.centerIn: parent
        name: button.symbol
        size: button.size
        color: mouse.containsMouse ? Theme.textSecondary : button.color
    }
    // A click leaves the keys where they were, so the ring shows only for the keyboard.
    FocusRing { shown: button.activeFocus; radius: 4 }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
