import QtQuick
import Pellora

// A key drawn as a key cap: the key text on a raised rounded rectangle.
Rectangle {
    id: cap

    property alias text: label.text

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 10
    radius: 6
    color: Theme.bgSurface
    border.color: Theme.borderDefault
    border.width: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label
        anchors.centerIn: parent
        font: Theme.font(12, Font.DemiBold)
        color: Theme.textPrimary
        textFormat: Text.PlainText
    }
}
