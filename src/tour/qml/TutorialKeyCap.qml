import QtQuick
import Pellora

// A key of the tour's drawings: its text in bold monospace in the key's colour, on a small
// raised cap outlined in the same colour.
Rectangle {
    id: cap

    property string text
    property color keyColor: Theme.textSecondary

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6
    radius: 4
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.withOpacity(keyColor, 0.45)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: cap.text
        textFormat: Text.PlainText
        font.family: Theme.monoFontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        color: cap.keyColor
    }
}
