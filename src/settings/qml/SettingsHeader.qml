import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The settings header: the title, the auto-save promise and the status chip, which says
// whether the last change is saving, saved, or saved only on this computer.
Rectangle {
    id: header

    required property SettingsViewModel model
    readonly property color chipTint: model.isStatusError ? Theme.warning : Theme.textSecondary
    readonly property string chipText: model.isSaving ? qsTr("Saving")
                                       : model.statusMessage.length > 0 ? model.statusMessage : qsTr("Auto-save on")

    implicitHeight: row.implicitHeight + 28
    radius: 12
    border.width: 1
    border.color: Theme.borderDefault
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.withOpacity(Theme.bgContent, 0.95) }
        GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.95) }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 18
            color: Theme.withOpacity(Theme.accent, 0.14)
            SymbolImage {
                anchors.centerIn: parent
                name: "slider.horizontal.3"
                size: 16
                color: Theme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: qsTr("Settings")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(31, Font.Bold)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Preferences auto-save as you change them")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.Medium)
                color: Theme.textSecondary
            }
        }
        Rectangle {
            objectName: "settings.status-chip"
            readonly property string text: header.chipText
            readonly property bool isWarning: header.model.isStatusError
            implicitWidth: chipRow.implicitWidth + 20
            implicitHeight: chipRow.implicitHeight + 10
            radius: height / 2
            color: Theme.bgElevated
            border.width: 1
            border.color: Theme.borderSubtle
            Accessible.role: Accessible.StaticText
            Accessible.name: header.chipText

            RowLayout {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                BusyIndicator {
                    visible: header.model.isSaving
                    running: visible
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                }
                SymbolImage {
                    visible: !header.model.isSaving
                    name: header.model.statusMessage.length === 0 ? "checkmark.circle"
                          : header.model.isStatusError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                    size: 11
                    color: header.chipTint
                }
                Text {
                    text: header.chipText
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: header.chipTint
                }
            }
        }
    }
}
