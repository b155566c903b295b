import QtQuick
import Pellora

// A borderless symbol button with an accessible name.
PlainButton {
    id: button

    property string symbol
    property real size: 14
    property color color: Theme.textMuted
    property string accessibleName

    implicitWidth: size + 8
    implicitHeight: size + 8
    text: accessibleName

    SymbolImage {
        anchors.centerIn: parent
        name: button.symbol
        size: button.size
        color: button.hovered ? Theme.textSecondary : button.color
    }
}
