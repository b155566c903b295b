import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// Early features, off by default: the search focus workspace in place of the New Jobs list.
// The main window follows the switch at once.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model

    title: qsTr("Developer Preview")
    subtitle: qsTr("Early features under active development. Off by default; flip back anytime.")

    SettingsToggle {
        objectName: "settings.developer.search-focus"
        Layout.fillWidth: true
        text: qsTr("Search Focus (preview)")
        isOn: card.model.searchFocusPreviewEnabled
        setIsOn: (value) => card.model.searchFocusPreviewEnabled = value
        label: Component {
            RowLayout {
                spacing: 8
                SymbolImage { name: "sparkles"; size: 14; color: Theme.accent }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Search Focus (preview)")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Semantic Search Focuses replace the New Jobs browse column")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(11)
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 4
        text: qsTr("Turning this off restores the standard app instantly — nothing else changes.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font(12)
        color: Theme.textMuted
    }
}
