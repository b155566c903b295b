import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The notification cards: real-time alerts, pushed to the account's other devices (remote
// push does not reach Linux), with whether this desktop could show notifications and a
// test push; alerts only from favourite companies, the favourites digest, and how often to
// notify. The three preference cards write through the settings model, which stores and
// uploads them.
ColumnLayout {
    id: section

    required property SettingsViewModel model
    // Whether the settings screen is on screen: the alerts card acts only then.
    property bool shown: false
    // Starts the sample banners' entrance, once per showing.
    property bool didAnimateIn: false
    // Whether an account is signed in: the test push is offered to it, and what the alerts
    // card said goes when it leaves.
    property bool signedIn: false

    spacing: 24

    onShownChanged: {
        shown ? alerts.appear() : alerts.disappear()
        followNoFavoritesAlert()
    }
    Component.onCompleted: if (shown) alerts.appear()
    Component.onDestruction: alerts.disappear()

    NotificationPermissionCard { id: alerts; signedIn: section.signedIn }

    PremiumSettingsCard {
        objectName: "settings.notifications.alerts"
        Layout.fillWidth: true
        title: qsTr("Real-time Job Alerts")
        subtitle: qsTr("Alerts use the same discovery filters summarized above.")

        SettingsEntryReveal {
            Layout.fillWidth: true
            revealed: section.didAnimateIn
            NotificationPreviewBanner {
                width: parent.width
                title: qsTr("New: Senior PM at Paylark")
                subtitle: qsTr("Paylark · San Francisco")
                timestamp: qsTr("2m ago")
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 2
            objectName: "settings.notifications.where"
            text: qsTr("You'll get push notifications on the devices registered for your account when new jobs match the roles, job type, location, and internship levels selected in Filters. This computer shows no job alerts: new matches wait in New Jobs.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(12)
            color: Theme.textMuted
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage { name: "bell.badge"; size: 12; color: Theme.accent }
            // What the pill reports: whether a notification server answers on this desktop,
            // not that job alerts show here (they never do).
            Text {
                objectName: "settings.notifications.server"
                Layout.fillWidth: true
                text: qsTr("Notification server")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textSecondary
            }
            Rectangle {
                objectName: "settings.notifications.pill"
                readonly property string text: alerts.pillText
                implicitWidth: pillText.implicitWidth + 16
                implicitHeight: pillText.implicitHeight + 8
                radius: height / 2
                color: Theme.bgElevated
                border.width: 1
                border.color: Theme.borderSubtle
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: alerts.pillText
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: alerts.isAllowed ? Theme.success : Theme.textMuted
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            CardButton {
                objectName: "settings.notifications.enable"
                enabled: !alerts.isRequestingPermission && !alerts.isAllowed
                busy: alerts.isRequestingPermission
                symbol: alerts.isAllowed ? "checkmark.circle" : "bell.badge"
                // Linux asks no permission: the button looks for a server again.
                label: alerts.isAllowed ? qsTr("Found") : qsTr("Look Again")
                fill: alerts.isAllowed ? Theme.withOpacity(Theme.success, 0.7) : Theme.accent
                textColor: "white"
                onClicked: alerts.requestPermission()
            }
            CardButton {
                objectName: "settings.notifications.test-push"
                enabled: alerts.canSendTestPush
                busy: alerts.isSendingTestPush
                symbol: "paperplane.fill"
                label: qsTr("Send Test Push")
                fill: Theme.bgElevated
                textColor: Theme.textPrimary
                outlined: true
                onClicked: alerts.sendTestPush()
            }
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Send Test Push asks the service to push a banner to the devices registered for your account. Remote push does not reach Linux, so it arrives on your other devices, not here. It carries no job link.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(11)
            color: Theme.textMuted
        }
        Text {
            objectName: "settings.notifications.message"
            visible: alerts.statusMessage.length > 0
            Layout.fillWidth: true
            text: alerts.statusMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(12, Font.Medium)
            color: alerts.isError ? Theme.warning : Theme.textMuted
        }
    }

    PremiumSettingsCard {
        Layout.fillWidth: true
        title: qsTr("Favorites Only")
        SettingsEntryReveal {
            Layout.fillWidth: true
            revealed: section.didAnimateIn
            delay: 100
            NotificationPreviewBanner {
                width: parent.width
                title: qsTr("New: ML Engineer at Corvane")
                subtitle: qsTr("Corvane · San Francisco")
                timestamp: qsTr("5m ago")
                showStar: true
            }
        }
        SettingsToggle {
            objectName: "settings.notifications.favorites-only"
            Layout.fillWidth: true
            text: qsTr("Only from Favorites")
            isOn: section.model.notificationsFavoritesOnly
            setIsOn: (value) => section.model.notificationsFavoritesOnly = value
            label: Component {
                ToggleLabel {
                    symbol: "bell.badge.fill"
                    tint: Theme.accent
                    title: qsTr("Only from Favorites")
                    detail: qsTr("Limit real-time alerts to starred companies")
                }
            }
        }
    }

    PremiumSettingsCard {
        Layout.fillWidth: true
        title: qsTr("Daily Digest")
        SettingsEntryReveal {
            Layout.fillWidth: true
            revealed: section.didAnimateIn
            delay: 200
            NotificationPreviewBanner {
                width: parent.width
                title: qsTr("3 new jobs from favorites")
                subtitle: qsTr("Corvane posted new roles")
                timestamp: qsTr("8:00 AM")
            }
        }
        SettingsToggle {
            objectName: "settings.notifications.digest"
            Layout.fillWidth: true
            text: qsTr("Favorites daily digest")
            isOn: section.model.favoritesDailyDigest
            setIsOn: (value) => section.model.favoritesDailyDigest = value
            label: Component {
                ToggleLabel {
                    symbol: "star.circle"
                    tint: Theme.warning
                    title: qsTr("Favorites daily digest")
                    detail: qsTr("Get a daily summary of new jobs at your starred companies")
                }
            }
        }
    }

    PremiumSettingsCard {
        Layout.fillWidth: true
        title: qsTr("Notification Frequency")
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage { name: "clock"; size: 14; color: Theme.accent }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    Layout.fillWidth: true
                    text: qsTr("How often to notify")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Control the frequency of push notifications")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
            }
            FrequencyPicker {
                objectName: "settings.notifications.frequency"
                value: section.model.notificationFrequency
                onChosen: (choice) => section.model.notificationFrequency = choice
            }
        }
    }

    // The favourites check may answer after the screen was left (another section, or the
    // settings window closed): its alert then waits for the screen to be shown again. The
    // model may also take the alert back (the account left): it closes.
    function followNoFavoritesAlert() {
        if (section.shown && section.model.showNoFavoritesAlert && !noFavorites.visible)
            noFavorites.open()
        else if (!section.model.showNoFavoritesAlert && noFavorites.visible)
            noFavorites.close()
    }
    Connections {
        target: section.model
        function onShowNoFavoritesAlertChanged() { section.followNoFavoritesAlert() }
    }

    // The no-favourites alert of the favourites-only switch: one OK that only closes it.
    Dialog {
        id: noFavorites
        PopupFocusReturn { popup: noFavorites }
        objectName: "settings.notifications.no-favorites"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        padding: 20
        onClosed: section.model.showNoFavoritesAlert = false
        background: Rectangle {
            radius: 12
            color: Theme.bgContent
            border.width: 1
            border.color: Theme.borderDefault
        }
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                text: qsTr("No Favorites Yet")
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
            Text {
                Layout.preferredWidth: 300
                text: qsTr("Star some companies first in the Companies tab, then come back to enable this.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            CardButton {
                objectName: "settings.notifications.no-favorites.ok"
                Layout.alignment: Qt.AlignRight
                focus: true
                label: qsTr("OK")
                fill: Theme.accent
                textColor: "white"
                onClicked: noFavorites.close()
            }
        }
    }

    component ToggleLabel: RowLayout {
        id: toggleLabel
        property string symbol
        property color tint
        property string title
        property string detail
        spacing: 8
        SymbolImage { name: toggleLabel.symbol; size: 14; color: toggleLabel.tint }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: toggleLabel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: toggleLabel.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(11)
                color: Theme.textMuted
            }
        }
    }

    component CardButton: PremiumButtonStyle {
        id: button
        property string symbol
        property string label
        property color fill
        property color textColor
        property bool busy: false
        property bool outlined: false
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: buttonRow.implicitWidth + 20
            implicitHeight: buttonRow.implicitHeight + 14
            radius: 8
            color: button.fill
            opacity: button.enabled ? 1 : 0.55
            border.width: button.visualFocus ? 2 : button.outlined ? 1 : 0
            border.color: button.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
            RowLayout {
                id: buttonRow
                anchors.centerIn: parent
                spacing: 6
                BusyIndicator {
                    visible: button.busy
                    running: visible
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                }
                SymbolImage {
                    visible: !button.busy && button.symbol.length > 0
                    name: button.symbol
                    size: 11
                    color: button.textColor
                }
                Text {
                    text: button.label
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: button.textColor
                }
            }
        }
    }

    component FrequencyPicker: PremiumButtonStyle {
        id: picker
        property string value
        readonly property var choices: [
            { value: "realtime", title: qsTr("Real-time") },
            { value: "daily_digest", title: qsTr("Daily Digest") },
            { value: "off", title: qsTr("Off") }
        ]
        readonly property var current: choices.find((choice) => choice.value === value)
        signal chosen(string choice)
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.ComboBox
        Accessible.name: qsTr("Notification Frequency")
        Accessible.description: current ? current.title : value
        onClicked: menu.open()
        contentItem: Rectangle {
            implicitWidth: Math.max(130, pickerRow.implicitWidth + 20)
            implicitHeight: pickerRow.implicitHeight + 12
            radius: 8
            color: Theme.bgSurface
            border.width: picker.visualFocus ? 2 : 1
            border.color: picker.visualFocus ? Theme.keyboardFocus : Theme.borderDefault
            RowLayout {
                id: pickerRow
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                Text {
                    Layout.fillWidth: true
                    text: picker.current ? picker.current.title : picker.value
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                SymbolImage { name: "chevron.up.chevron.down"; size: 10; color: Theme.textSecondary }
            }
        }
        Menu {
            id: menu
            PopupFocusReturn { popup: menu }
            y: picker.height
            Repeater {
                model: picker.choices
                delegate: MenuItem {
                    id: choiceItem
                    required property var modelData
                    objectName: "settings.notifications.frequency." + modelData.value
                    text: modelData.title
                    contentItem: Text {
                        text: choiceItem.text
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                    }
                    onTriggered: picker.chosen(modelData.value)
                }
            }
        }
    }
}
