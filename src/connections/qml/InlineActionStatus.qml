import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One status or warning line of the outreach actions; a long text wraps.
RowLayout {
    id: line

    property string icon
    property string text
    property color tint: Theme.textMuted

    spacing: 5
    SymbolImage { Layout.alignment: Qt.AlignTop; name: line.icon; size: 11; color: line.tint }
    Text {
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font(12, Font.Medium)
        color: line.tint
    }
}
