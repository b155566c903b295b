import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// How to use the service from the user's own AI tools: a row that unfolds the MCP address
// to copy, the setup guide, the desktop assistant when it is installed here, the supported
// tools and the command-line alternative.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model
    property bool expanded: false
    readonly property bool reducedMotion: MotionPreferences.prefersReducedMotion

    title: qsTr("Connect to AI")
    subtitle: qsTr("Use Pellora inside Claude, ChatGPT, Cursor, and other AI tools.")

    SettingsRowButton {
        objectName: "settings.connect-ai.toggle"
        Layout.fillWidth: true
        symbol: "link"
        tileOpacity: 0.16
        title: qsTr("Use Pellora in AI tools")
        subtitle: qsTr("Claude, ChatGPT, Cursor & more")
        expanded: card.expanded
        Accessible.description: card.expanded ? qsTr("Expanded") : qsTr("Collapsed")
        onClicked: {
            card.expanded = !card.expanded
            if (card.expanded)
                card.model.refreshDesktopAssistant()
        }
    }

    Rectangle {
        objectName: "settings.connect-ai.detail"
        visible: card.expanded
        Layout.fillWidth: true
        implicitHeight: detail.implicitHeight + 24
        radius: 10
        color: Theme.withOpacity(Theme.bgContent, 0.72)
        border.width: 1
        border.color: Theme.borderSubtle

        ColumnLayout {
            id: detail
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 14

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Connect Pellora to your favorite AI")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(18, Font.Bold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Use Pellora inside Claude Desktop, Cursor, or any MCP-compatible tool on this computer.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(13)
                    color: Theme.textSecondary
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: urlRow.implicitHeight + 20
                radius: 8
                color: Theme.withOpacity(Theme.bgBase, 0.42)
                border.width: 1
                border.color: Theme.borderDefault
                RowLayout {
                    id: urlRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 10
                    TextEdit {
                        objectName: "settings.connect-ai.url"
                        Layout.fillWidth: true
                        text: card.model.mcpUrl
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        activeFocusOnTab: false
                        clip: true
                        font.family: Theme.monoFontFamily
                        font.pixelSize: 12
                        color: Theme.textPrimary
                        selectionColor: Theme.accent
                    }
                    PremiumButtonStyle {
                        id: copyButton
                        objectName: "settings.connect-ai.copy"
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Copy MCP URL")
                        onClicked: card.model.copyMcpUrl()
                        contentItem: RowLayout {
                            spacing: 5
                            SymbolImage {
                                name: card.model.didCopyMcpUrl ? "checkmark" : "doc.on.doc"
                                size: 11
                                color: Theme.accentHover
                            }
                            Text {
                                objectName: "settings.connect-ai.copy-label"
                                text: card.model.didCopyMcpUrl ? qsTr("Copied") : qsTr("Copy")
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                font.underline: copyButton.visualFocus
                                color: Theme.accentHover
                            }
                        }
                        PlainToolTip { visible: copyButton.hovered; text: qsTr("Copy MCP URL") }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                DetailButton {
                    objectName: "settings.connect-ai.guide"
                    symbol: "arrow.up.right"
                    label: qsTr("Open Setup Guide")
                    fill: Theme.accent
                    textColor: "white"
                    tip: qsTr("Opens %1").arg(card.model.setupGuideUrl.toString())
                    onClicked: card.model.openSetupGuide()
                }
                DetailButton {
                    objectName: "settings.connect-ai.desktop"
                    visible: card.model.canOpenDesktopAssistant
                    symbol: "sparkles"
                    label: qsTr("Open Claude Desktop")
                    fill: Theme.bgSurface
                    textColor: Theme.textPrimary
                    tip: qsTr("Launches Claude Desktop")
                    onClicked: card.model.openDesktopAssistant()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: qsTr("Supported Tools").toUpperCase()
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: Theme.textMuted
                }
                FlowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    ToolChip { name: "Claude"; icon: "C" }
                    ToolChip { name: "ChatGPT"; icon: "G" }
                    ToolChip { name: "Cursor"; icon: "Cu" }
                    ToolChip { name: "Windsurf"; icon: "W" }
                    ToolChip { name: qsTr("+ any MCP-compatible client") }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Text {
                    text: qsTr("Prefer the CLI?")
                    textFormat: Text.PlainText
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
                Text {
                    text: "npx pellora-cli mcp"
                    textFormat: Text.PlainText
                    font.family: Theme.monoFontFamily
                    font.pixelSize: 11
                    color: Theme.textSecondary
                }
            }

            Rectangle {
                objectName: "settings.connect-ai.tip"
                visible: card.model.canOpenDesktopAssistant
                Layout.fillWidth: true
                implicitHeight: tipRow.implicitHeight + 20
                radius: 8
                color: Theme.withOpacity(Theme.warning, 0.08)
                border.width: 1
                border.color: Theme.withOpacity(Theme.warning, 0.18)
                RowLayout {
                    id: tipRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 8
                    SymbolImage {
                        Layout.alignment: Qt.AlignTop
                        name: "info.circle"
                        size: 12
                        color: Theme.warning
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("In Claude Desktop, go to Settings > Connectors > Add custom connector.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(12)
                        color: Theme.textSecondary
                    }
                }
            }
        }
    }

    component DetailButton: PremiumButtonStyle {
        id: button
        property string symbol
        property string label
        property color fill
        property color textColor
        property string tip
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        contentItem: Rectangle {
            implicitWidth: buttonRow.implicitWidth + 20
            implicitHeight: buttonRow.implicitHeight + 18
            radius: 8
            color: button.fill
            border.width: button.visualFocus ? 2 : 1
            border.color: button.visualFocus ? Theme.keyboardFocus : Theme.borderDefault
            RowLayout {
                id: buttonRow
                anchors.centerIn: parent
                spacing: 6
                Text {
                    text: button.label
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: button.textColor
                }
                SymbolImage { name: button.symbol; size: 12; color: button.textColor }
            }
        }
        PlainToolTip { visible: button.hovered; text: button.tip }
    }

    component ToolChip: Rectangle {
        id: chip
        property string name
        property string icon
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: chipRow.implicitHeight + 8
        radius: height / 2
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderSubtle
        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            spacing: 5
            Text {
                visible: chip.icon.length > 0
                text: chip.icon
                textFormat: Text.PlainText
                font: Theme.font(10, Font.Bold)
                color: Theme.accentHover
            }
            Text {
                text: chip.name
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textSecondary
            }
        }
    }
}
