import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The usage-analytics switch. This build sends no crash reports at all, and says so.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model

    title: qsTr("Privacy & Analytics")

    SettingsToggle {
        objectName: "settings.analytics"
        Layout.fillWidth: true
        text: qsTr("Share usage analytics")
        isOn: card.model.analyticsEnabled
        setIsOn: (value) => card.model.analyticsEnabled = value
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        text: qsTr("No crash reports are sent from this computer.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.font(12)
        color: Theme.textMuted
    }
}
