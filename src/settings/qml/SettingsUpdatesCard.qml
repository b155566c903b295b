import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The installed version and, when the update service can start one, a check for a newer
// one. The package manager installs updates on this system.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model
    // The update service; a check can start only when it says so.
    property QtObject updateService: null
    readonly property bool canCheckForUpdates: !!updateService && !!updateService.canCheckForUpdates

    title: qsTr("Updates")
    subtitle: qsTr("Your package manager keeps Pellora up to date.")

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "settings.updates.version"
                Layout.fillWidth: true
                text: card.model.updatesVersion
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(13, Font.Medium)
                color: Theme.textPrimary
            }
            Text {
                objectName: "settings.updates.status"
                Layout.fillWidth: true
                text: card.model.updatesStatus(card.canCheckForUpdates)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12)
                color: Theme.textMuted
            }
        }
        PremiumButtonStyle {
            id: checkNow
            objectName: "settings.updates.check"
            enabled: card.canCheckForUpdates
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Check Now")
            onClicked: card.updateService.checkForUpdates()
            contentItem: Rectangle {
                implicitWidth: checkText.implicitWidth + 20
                implicitHeight: checkText.implicitHeight + 12
                radius: 8
                color: Theme.bgSurface
                opacity: checkNow.enabled ? 1 : 0.45
                border.width: checkNow.visualFocus ? 2 : 1
                border.color: checkNow.visualFocus ? Theme.keyboardFocus : Theme.borderDefault
                Text {
                    id: checkText
                    anchors.centerIn: parent
                    text: qsTr("Check Now")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
            }
        }
    }
}
