import QtQuick
import QtQuick.Layouts
import Pellora

// A capsule of a symbol and a short text, for the preferences and names the preview uses.
Rectangle {
    id: chip

    property string icon
    property string text
    property real iconSize: 11
    property font textFont: Theme.font(12, Font.Medium)
    property real maxTextWidth: 260

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Theme.withOpacity(Theme.bgSurface, 0.7)
    border.color: Theme.borderSubtle

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolImage {
            name: chip.icon
            size: chip.iconSize
            color: Theme.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: Math.min(implicitWidth, chip.maxTextWidth)
            text: chip.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: chip.textFont
            color: Theme.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
