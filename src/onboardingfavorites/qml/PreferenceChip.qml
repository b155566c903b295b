import QtQuick
import Pellora

// One preference of the earlier steps, repeated as a quiet chip.
Rectangle {
    id: chip

    property string icon
    property string text

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Theme.withOpacity(Theme.bgElevated, 0.55)
    border.color: Theme.borderSubtle

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolImage { name: chip.icon; size: 11; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            font: Theme.font(12, Font.Medium)
            color: Theme.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
