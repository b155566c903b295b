import QtQuick
import QtQuick.Layouts
import Pellora

// A checkbox-like row of the filter control room's grids: the whole filled row clicks, and
// Space clicks it from the keyboard. It shows `selected` as given; the owner's state
// changes it.
ChoiceButton {
    id: row

    property string title
    property bool selected: false

    choice: "check"
    chosen: selected

    implicitWidth: label.implicitWidth + 20
    implicitHeight: Math.max(34, label.implicitHeight + 12)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: selected ? qsTr("Selected") : qsTr("Not selected")

    background: Rectangle {
        radius: 4
        color: row.selected ? Theme.withOpacity(Theme.accent, 0.08) : Theme.withOpacity(Theme.bgContent, 0.5)
        border.width: row.visualFocus ? 2 : 0
        border.color: Theme.accent
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        RowLayout {
            id: label
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SymbolImage {
                objectName: "check"
                name: row.selected ? "checkmark.square.fill" : "square"
                color: row.selected ? Theme.accent : Theme.textMuted
            }
            Text {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.Medium)
                color: Theme.textPrimary
            }
        }
    }
}
