import QtQuick
import QtQuick.Layouts
import Pellora

// A settings row that is one button: an icon tile, a title with a line under it, and a
// chevron (turned down while `expanded`). The whole row, its spaces included, takes clicks.
PremiumButtonStyle {
    id: row

    property string symbol
    property real tileOpacity: 0.14
    property string title
    property string subtitle
    property bool expanded: false

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title

    contentItem: Rectangle {
        implicitWidth: rowLayout.implicitWidth + 24
        implicitHeight: rowLayout.implicitHeight + 24
        radius: 10
        color: Theme.bgElevated
        border.width: row.visualFocus ? 2 : 1
        border.color: row.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle

        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 34
                Layout.preferredHeight: 34
                radius: 8
                color: Theme.withOpacity(Theme.accent, row.tileOpacity)
                SymbolImage {
                    anchors.centerIn: parent
                    name: row.symbol
                    size: 15
                    color: Theme.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: row.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(12)
                    color: Theme.textMuted
                }
            }
            SymbolImage {
                name: "chevron.right"
                size: 11
                color: Theme.textMuted
                rotation: row.expanded ? 90 : 0
            }
        }
    }
}
