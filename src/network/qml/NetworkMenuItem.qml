import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// An item of the network screen's Manage menu: its symbol and its title as plain text; a
// destructive item (the removal) in the danger colour.
MenuItem {
    id: item

    property string symbol
    property bool destructive: false
    readonly property color titleColor: !item.enabled ? Theme.textMuted
                                        : item.highlighted ? "white"
                                        : item.destructive ? Theme.danger : Theme.textPrimary

    implicitWidth: Math.max(200, row.implicitWidth + leftPadding + rightPadding)
    Accessible.name: text

    contentItem: RowLayout {
        id: row
        spacing: 8
        SymbolImage {
            name: item.symbol
            size: 12
            color: item.titleColor
        }
        Text {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: item.titleColor
        }
    }
}
