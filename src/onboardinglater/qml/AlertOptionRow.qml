import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// One alert option: an icon tile, a title with its subtitle (or why it is unavailable) and
// a radio or checkbox indicator. The whole row is one button.
PremiumButtonStyle {
    id: row

    property string title
    property string subtitle
    property string disabledSubtitle
    property string symbolName
    property bool isSelected: false
    property bool checkbox: false

    readonly property string shownSubtitle: enabled ? subtitle : disabledSubtitle

    Layout.fillWidth: true
    opacity: enabled ? 1 : 0.58
    focusPolicy: Qt.StrongFocus
    choice: checkbox ? "check" : "radio"
    chosen: isSelected
    Accessible.role: checkbox ? Accessible.CheckBox : Accessible.RadioButton
    Accessible.name: title + ". " + shownSubtitle

    contentItem: Rectangle {
        implicitHeight: content.implicitHeight + 26
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, row.isSelected ? 0.95 : 0.62)
        border.color: row.activeFocus ? Theme.borderFocus : (row.isSelected ? Theme.withOpacity(Theme.accent, 0.7) : Theme.borderSubtle)
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 13
            spacing: 12
            Rectangle {
                implicitWidth: 38
                implicitHeight: 38
                radius: 8
                color: row.isSelected ? Theme.withOpacity(Theme.accent, 0.18) : Theme.bgElevated
                SymbolImage {
                    anchors.centerIn: parent
                    name: row.symbolName
                    size: 15
                    color: row.isSelected ? Theme.accentHover : Theme.textSecondary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: row.shownSubtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            SymbolImage {
                Layout.leftMargin: 8
                name: row.checkbox ? (row.isSelected ? "checkmark.square.fill" : "square")
                                   : (row.isSelected ? "checkmark.circle.fill" : "circle")
                size: 19
                color: row.isSelected ? Theme.accentHover : Theme.borderFocus
            }
        }
    }
}
