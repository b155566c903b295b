import QtQuick
import Pellora

// A capsule button of the quick-start card: a symbol and a caption, white on the accent for
// the primary action, quiet on the raised fill otherwise.
GuideButton {
    id: button

    property bool primary: false
    property string symbol

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 14

    contentItem: Item {}
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.primary ? (button.hovered ? Theme.accentHover : Theme.accent)
                              : (button.hovered ? Theme.bgSurface : Theme.bgElevated)
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 12
            color: button.primary ? "white" : Theme.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.font(12, button.primary ? Font.DemiBold : Font.Normal)
            color: button.primary ? "white" : Theme.textSecondary
        }
    }
}
