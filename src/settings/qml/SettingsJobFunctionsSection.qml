import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The roles Pellora prioritises: one switch per job function, the first six always
// listed, the other eight behind "Show all". The last role that is on stays on.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model
    property bool showAllFunctions: false
    readonly property var rows: showAllFunctions ? model.jobFunctions : model.jobFunctions.slice(0, 6)

    title: qsTr("Job Functions")
    subtitle: qsTr("Pick the roles Pellora prioritizes.")

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Repeater {
            model: card.rows
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                Rectangle {
                    visible: entry.index > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.borderSubtle
                }
                PremiumToggle {
                    id: functionToggle
                    objectName: "settings.job-functions." + entry.modelData.raw
                    Layout.fillWidth: true
                    text: entry.modelData.name
                    tint: entry.modelData.color
                    // An empty list means every role.
                    isOn: card.model.wantedJobFunctions.length === 0
                          || card.model.wantedJobFunctions.indexOf(entry.modelData.raw) >= 0
                    setIsOn: (value) => card.model.toggleJobFunction(entry.modelData.raw)
                    background: Rectangle {
                        color: functionToggle.hovered ? Theme.withOpacity(Theme.bgSurface, 0.4) : "transparent"
                        radius: 6
                        border.width: functionToggle.visualFocus ? 2 : 0
                        border.color: Theme.keyboardFocus
                    }
                    label: Component {
                        RowLayout {
                            spacing: 10
                            Rectangle {
                                Layout.preferredWidth: 24
                                Layout.preferredHeight: 24
                                radius: 12
                                color: Theme.withOpacity(entry.modelData.color, 0.26)
                                Text {
                                    anchors.centerIn: parent
                                    text: entry.modelData.name.charAt(0)
                                    textFormat: Text.PlainText
                                    font: Theme.font(11, Font.Bold)
                                    color: entry.modelData.color
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Theme.font(13, Font.DemiBold)
                                color: Theme.textPrimary
                            }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        PremiumButtonStyle {
            id: expand
            objectName: "settings.job-functions.expand"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: expandText.text
            onClicked: card.showAllFunctions = !card.showAllFunctions
            contentItem: Rectangle {
                implicitHeight: expandRow.implicitHeight + 20
                color: "transparent"
                radius: 6
                border.width: expand.visualFocus ? 2 : 0
                border.color: Theme.keyboardFocus
                RowLayout {
                    id: expandRow
                    anchors.fill: parent
                    anchors.margins: 10
                    Text {
                        id: expandText
                        Layout.fillWidth: true
                        text: card.showAllFunctions ? qsTr("Show less")
                                                    : qsTr("Show all %1 functions").arg(card.model.jobFunctions.length)
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.accent
                    }
                    SymbolImage {
                        name: card.showAllFunctions ? "chevron.up" : "chevron.down"
                        size: 11
                        color: Theme.accent
                    }
                }
            }
        }
    }
}
