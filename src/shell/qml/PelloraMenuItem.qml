import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// A menu item that shows its keyboard shortcut on the right ("Ctrl+0").
MenuItem {
    id: item

    property string shortcutText

    implicitWidth: Math.max(220, row.implicitWidth + leftPadding + rightPadding)

    contentItem: RowLayout {
        id: row
        spacing: 24
        Text {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: item.enabled ? (item.highlighted ? "white" : Theme.textPrimary) : Theme.textMuted
        }
        Text {
            objectName: "shortcutText"
            visible: text.length > 0
            text: item.shortcutText
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: item.highlighted ? "white" : Theme.textMuted
        }
    }
}
