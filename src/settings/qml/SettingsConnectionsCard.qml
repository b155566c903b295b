import QtQuick
import QtQuick.Layouts
import Pellora

// Opens the LinkedIn connections import.
PremiumSettingsCard {
    id: card

    signal openImport()

    title: qsTr("Connections")
    subtitle: qsTr("Import your LinkedIn connections to see who you know at each company.")

    PremiumButtonStyle {
        id: row
        objectName: "settings.connections.import"
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Import LinkedIn connections")
        onClicked: card.openImport()
        contentItem: Rectangle {
            implicitWidth: importRow.implicitWidth
            implicitHeight: importRow.implicitHeight + 8
            color: "transparent"
            radius: 6
            border.width: row.visualFocus ? 2 : 0
            border.color: Theme.keyboardFocus
            RowLayout {
                id: importRow
                anchors.fill: parent
                anchors.margins: 4
                spacing: 9
                LinkedInLogoImage { size: 18 }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Import LinkedIn connections")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(14, Font.Medium)
                    color: Theme.textPrimary
                }
                SymbolImage { name: "chevron.right"; size: 11; color: Theme.textMuted }
            }
        }
    }
}
