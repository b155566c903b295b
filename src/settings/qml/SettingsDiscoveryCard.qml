import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The discovery filters, summarised in four tiles, and the one button that opens the
// filter control room, where they are edited.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model

    signal openFilters()

    title: qsTr("Discovery Filters")
    subtitle: qsTr("One control room for the Jobs feed and matching alerts.")

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SummaryTile { objectName: "settings.filters.roles"; label: qsTr("Roles"); value: card.model.summaryRoles }
            SummaryTile { objectName: "settings.filters.location"; label: qsTr("Location"); value: card.model.summaryLocation }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SummaryTile { objectName: "settings.filters.job-type"; label: qsTr("Job Type"); value: card.model.summaryJobType }
            SummaryTile { objectName: "settings.filters.more"; label: qsTr("More"); value: card.model.summaryMore }
        }

        PremiumButtonStyle {
            id: openButton
            objectName: "settings.filters.open"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Open Filters")
            Accessible.description: qsTr("%1 active filters").arg(card.model.activeFilterCount)
            onClicked: {
                card.model.recordFiltersOpened()
                card.openFilters()
            }
            contentItem: Rectangle {
                implicitWidth: buttonRow.implicitWidth + 24
                implicitHeight: buttonRow.implicitHeight + 20
                radius: 9
                color: Theme.accent
                border.width: openButton.visualFocus ? 2 : 0
                border.color: Theme.keyboardFocus
                RowLayout {
                    id: buttonRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 7
                    SymbolImage { name: "slider.horizontal.3"; size: 12; color: "white" }
                    Text {
                        text: qsTr("Open Filters")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: "white"
                    }
                    Text {
                        objectName: "settings.filters.count"
                        visible: card.model.activeFilterCount > 0
                        text: qsTr("%1 active").arg(card.model.activeFilterCount)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        font: Theme.font(10, Font.Bold)
                        color: "white"
                    }
                    Item { Layout.fillWidth: true }
                    SymbolImage { name: "arrow.up.right"; size: 12; color: "white" }
                }
            }
        }
    }

    component SummaryTile: Rectangle {
        id: tile
        property string label
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: Math.max(58, tileColumn.implicitHeight + 20)
        radius: 9
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderSubtle
        ColumnLayout {
            id: tileColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            spacing: 3
            Text {
                text: tile.label.toUpperCase()
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Theme.font(10, Font.Bold)
                color: Theme.textMuted
            }
            Text {
                objectName: tile.objectName + ".value"
                Layout.fillWidth: true
                text: tile.value
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
        }
    }
}
