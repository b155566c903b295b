import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// The read-only card of every keyboard shortcut, grouped by category. It reads only the
// catalogue, so a new entry is listed here without touching this view.
Rectangle {
    id: help

    objectName: "shortcut-help-popover"
    implicitWidth: 440
    implicitHeight: 560
    color: Theme.bgElevated

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Keyboard shortcuts")

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                Layout.bottomMargin: 0
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    text: qsTr("Keyboard shortcuts")
                    font: Theme.font(18, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: qsTr("Keep your hands on the keyboard while you sort jobs and move around Pellora.")
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
            }

            Repeater {
                model: ShortcutCatalog.categories
                delegate: ColumnLayout {
                    id: section
                    required property string modelData
                    objectName: "shortcut-section-" + modelData
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: modelData === "Workspace" ? 20 : 0
                    spacing: 8

                    Text {
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: section.modelData
                        objectName: "header"
                        text: section.modelData.toUpperCase()
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textMuted
                    }
                    Repeater {
                        model: ShortcutCatalog.shortcutsIn(section.modelData)
                        delegate: RowLayout {
                            required property var modelData
                            objectName: "shortcut-row-" + modelData.id
                            Layout.fillWidth: true
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignTop
                                spacing: 2
                                Text {
                                    textFormat: Text.PlainText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    objectName: "title"
                                    Layout.fillWidth: true
                                    text: modelData.title
                                    font: Theme.bodyFont
                                    color: Theme.textPrimary
                                    wrapMode: Text.WordWrap
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    Layout.fillWidth: true
                                    text: modelData.detail
                                    font: Theme.captionFont
                                    color: Theme.textSecondary
                                    wrapMode: Text.WordWrap
                                }
                            }
                            KeyCap {
                                objectName: "keycap"
                                Layout.alignment: Qt.AlignTop
                                Layout.leftMargin: 12
                                text: modelData.keys
                            }
                        }
                    }
                }
            }
        }
    }
}
