import QtQuick
import QtQuick.Layouts
import Pellora

// Replays the feature tour without changing the account's tour state.
PremiumSettingsCard {
    id: card

    signal replay()

    title: qsTr("Tour")
    subtitle: qsTr("Replay the quick walkthrough without changing your account state.")

    SettingsRowButton {
        objectName: "settings.tour.replay"
        Layout.fillWidth: true
        symbol: "play.circle"
        title: qsTr("Replay onboarding tour")
        subtitle: qsTr("Filters, command search, triage shortcuts, alerts")
        onClicked: card.replay()
    }
}
