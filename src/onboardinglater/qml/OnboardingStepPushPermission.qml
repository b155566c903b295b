import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The alerts step: how new matches are delivered, the favourite-company options, a preview
// of an alert, and "Enable …" / "Skip for now". All state is the step view model's.
ColumnLayout {
    id: step

    required property AlertsStepViewModel alerts

    objectName: "onboarding.notification.step"
    spacing: 20
    // The visit this page shows, handed back when the page goes: after a quick back and forth
    // the next visit's page is already up, and this page going must not end that visit.
    property int visit: 0
    Component.onCompleted: visit = alerts.appear()
    Component.onDestruction: alerts.disappear(visit)
    // The keyboard starts on the first delivery option, beside the step's title and what it
    // says of this computer: the primary button lies below the fold of a short window, and
    // keys given there would open the step scrolled past both.
    OnboardingInitialFocus { target: cadenceOptions.count > 0 ? cadenceOptions.itemAt(0) : null }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            color: Theme.withOpacity(Theme.accent, 0.16)
            Accessible.ignored: true
            SymbolImage { anchors.centerIn: parent; name: "bell.badge"; size: 22; color: Theme.accentHover }
        }
        OnboardingStepHeader {
            title: qsTr("Choose your alerts")
            // Job alerts are pushed to the account's devices; remote push does not reach this
            // desktop, so the step says where they go, as the settings' alerts card does.
            subtitle: qsTr("Choose how the devices registered for your account are alerted when new jobs match your filters. This computer shows no job alerts: new matches wait in New Jobs. Favorite-company alerts can be changed anytime.")
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14
        Text {
            text: qsTr("Delivery")
            textFormat: Text.PlainText
            font: Theme.font(13, Font.DemiBold)
            color: Theme.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                id: cadenceOptions
                model: step.alerts.cadenceOptions
                AlertOptionRow {
                    required property var modelData
                    objectName: modelData.identifier
                    title: modelData.title
                    subtitle: modelData.subtitle
                    symbolName: modelData.icon
                    isSelected: step.alerts.cadence === modelData.raw
                    onClicked: step.alerts.selectCadence(modelData.raw)
                }
            }
        }

        ColumnLayout {
            objectName: "onboarding.notification.favorites"
            visible: step.alerts.showsFavoriteControls
            Layout.fillWidth: true
            spacing: 10
            Text {
                Layout.topMargin: 2
                text: qsTr("Favorite companies")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textSecondary
            }
            Text {
                objectName: "onboarding.notification.favoriteDisclosure"
                Layout.fillWidth: true
                text: step.alerts.favoriteDisclosure
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.captionFont
                color: Theme.textMuted
            }
            AlertOptionRow {
                objectName: "onboarding.notification.favoriteOnly"
                visible: step.alerts.showsFavoriteOnlyOption
                checkbox: true
                title: qsTr("Favorite-only instant alerts")
                subtitle: step.alerts.favoriteOnlySubtitle
                disabledSubtitle: step.alerts.favoriteOnlyDisabledSubtitle
                symbolName: "star.fill"
                isSelected: step.alerts.favoriteOnlyEnabled
                enabled: step.alerts.favoriteOnlyToggleEnabled
                onClicked: step.alerts.toggleFavoriteOnly()
            }
            AlertOptionRow {
                objectName: "onboarding.notification.favoriteDigest"
                checkbox: true
                title: qsTr("Favorite-company digest")
                subtitle: step.alerts.favoriteDigestSubtitle
                disabledSubtitle: step.alerts.favoriteDigestDisabledSubtitle
                symbolName: "tray.full"
                isSelected: step.alerts.favoriteDigestEnabled
                enabled: step.alerts.favoriteDigestToggleEnabled
                onClicked: step.alerts.toggleFavoriteDigest()
            }
        }
    }

    ColumnLayout {
        objectName: "onboarding.notification.preview"
        Layout.fillWidth: true
        spacing: 12
        Text {
            text: qsTr("Preview")
            textFormat: Text.PlainText
            font: Theme.font(13, Font.DemiBold)
            color: Theme.textSecondary
        }
        Repeater {
            model: step.alerts.previewItems
            NotificationPreviewRow {
                required property var modelData
                item: modelData
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        OnboardingPrimaryButton {
            id: primary
            objectName: "onboarding.notification.enable"
            Layout.fillWidth: true
            fillsWidth: true
            busy: step.alerts.isRequesting
            enabled: !step.alerts.isRequesting && step.alerts.canRequestNotifications
            text: step.alerts.primaryButtonTitle
            onClicked: step.alerts.enableAlerts()
        }
        PremiumButtonStyle {
            id: skip
            objectName: "onboarding.notification.skip"
            Layout.alignment: Qt.AlignHCenter
            enabled: !step.alerts.isRequesting
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Skip for now")
            onClicked: step.alerts.skip()
            contentItem: Text {
                topPadding: 4
                bottomPadding: 4
                text: qsTr("Skip for now")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.Medium)
                color: skip.hovered ? Theme.textPrimary : Theme.textSecondary
                opacity: skip.enabled ? 1 : 0.5
            }
        }
    }
}
