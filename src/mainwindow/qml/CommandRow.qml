import QtQuick
import QtQuick.Layouts
import Pellora

// One command of the palette: icon, title, optional subtitle and key cap, with the
// highlight of the selected row and a lighter one under the pointer.
Item {
    id: row

    property var item: ({})
    property bool isSelected: false
    // The row the palette's keys act on while its field keeps them for typing: read as the
    // focused row.
    property bool isCurrentForKeys: false

    signal clicked()

    implicitHeight: 40
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title || ""
    Accessible.description: item.subtitle || ""
    Accessible.selected: isSelected
    Accessible.focusable: true
    Accessible.focused: isCurrentForKeys

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: 4
        color: row.isSelected ? Theme.bgElevated
             : mouse.containsMouse ? Theme.withOpacity(Theme.bgElevated, 0.5) : "transparent"
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        SymbolImage {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: row.item.iconName || ""
            size: 14
            color: Theme.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: row.item.title || ""
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                visible: (row.item.subtitle || "").length > 0
                Layout.fillWidth: true
                text: row.item.subtitle || ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }
        Rectangle {
            objectName: "keycap"
            visible: (row.item.shortcut || "").length > 0
            implicitWidth: keyText.implicitWidth + 16
            implicitHeight: keyText.implicitHeight + 4
            radius: height / 2
            color: Theme.bgElevated
            Text {
                id: keyText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: row.item.shortcut || ""
                font: Theme.monoFont
                color: Theme.textMuted
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.clicked()
    }
}
