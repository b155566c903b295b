import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The docked co-pilot: its own conversation beside the window's content, with a header
// (orb, title, New chat, close), the same timeline, confirmation bar and composer as the
// chat screen, and a chip naming the job it is told about. Every message carries that
// context as a preamble; the composer's budget leaves room for it.
Rectangle {
    id: panel

    required property ChatScreen screen
    required property CoPilotController controller
    // The window's job voice assistant: its control shows in the header only while voice is
    // enabled and a job is there to talk about.
    property JobVoiceAssistantController voiceController: null
    property var voiceJobId: undefined
    property bool voiceEnabled: false
    readonly property ChatConversation conversation: screen.conversation
    // The context shown and sent, read from the controller on every change: a chip label
    // and its preamble (none without a context, or once the user dismissed it).
    readonly property var context: controller.activeContext
    readonly property bool hasContext: context !== undefined && context !== null
    readonly property string contextLabel: hasContext ? context.label : ""
    readonly property var contextPreamble: hasContext ? context.preamble : null
    readonly property string contextType: hasContext ? context.contextType : "none"
    readonly property int reservedBytes: screen.reservedBytes(hasContext ? contextPreamble : null)
    readonly property bool hasItems: conversation !== null && conversation.items.count > 0

    function dismissContext() {
        if (panel.hasContext)
            panel.controller.dismissContext(panel.context.key)
    }

    function send(text) {
        panel.screen.send(text, panel.hasContext ? panel.contextPreamble : null, panel.hasContext ? panel.contextType : "none")
    }

    objectName: "copilot-panel"
    color: Theme.bgBase

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        GridLayout {
            id: header
            objectName: "copilot.header"
            // The voice control's whole status line fits beside the title and the buttons, or
            // the control goes under the title, where its status may take more lines: it tells
            // why a call cannot start, so it is never cut, and it covers nothing.
            readonly property real roomBesideTitle: width - orb.width - title.implicitWidth - 2 * columnSpacing
                                                    - (newChatButton.visible ? newChatButton.implicitWidth + columnSpacing : 0)
                                                    - closeButton.implicitWidth - columnSpacing
            readonly property bool voiceUnder: voiceSlot.item !== null && voiceSlot.item.lineWidth > roomBesideTitle
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16
            Layout.bottomMargin: 10
            columns: 5
            columnSpacing: 6
            rowSpacing: 8
            PelloraOrb { id: orb; Layout.row: 0; Layout.column: 0; size: 14; pulses: false }
            Text {
                id: title
                objectName: "copilot.header-title"
                Layout.row: 0
                Layout.column: 1
                Layout.fillWidth: true
                text: qsTr("pellora")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Loader {
                id: voiceSlot
                objectName: "copilot.voice-slot"
                // Beside the title, or under it in the same column, so that it is read after
                // it and before the buttons either way.
                Layout.row: header.voiceUnder ? 1 : 0
                Layout.column: header.voiceUnder ? 1 : 2
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                active: panel.voiceEnabled && panel.voiceController !== null
                        && panel.voiceJobId !== undefined && panel.voiceJobId !== null
                visible: active
                sourceComponent: JobVoiceAssistantControl {
                    controller: panel.voiceController
                    jobId: panel.voiceJobId
                }
            }
            CoPilotHeaderButton {
                id: newChatButton
                objectName: "copilot-new-chat"
                Layout.row: 0
                Layout.column: 3
                visible: panel.hasItems
                symbol: "plus"
                tooltip: qsTr("New chat")
                accessibleName: qsTr("New chat")
                // It goes with the conversation it empties: pressed by keys, it hands them to
                // the composer, where the new chat begins.
                onClicked: {
                    const byKeys = visualFocus
                    panel.screen.newChat()
                    if (byKeys)
                        copilotComposer.takeFocusIfShown()
                }
            }
            CoPilotHeaderButton {
                id: closeButton
                objectName: "copilot-close"
                Layout.row: 0
                Layout.column: 4
                symbol: "xmark"
                tooltip: qsTr("Close")
                accessibleName: qsTr("Close co-pilot")
                onClicked: panel.controller.isOpen = false
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        ChatTimelineView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            screen: panel.screen
            onSelectPrompt: (text) => panel.send(text)
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
            visible: panel.screen.confirmGate.hasPending
        }
        Item {
            Layout.fillWidth: true
            visible: panel.screen.confirmGate.hasPending
            implicitHeight: visible ? gateBar.implicitHeight + 16 : 0
            ConfirmGateBar {
                id: gateBar
                x: 16
                y: 8
                width: parent.width - 32
                gate: panel.screen.confirmGate
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle; visible: panel.hasContext }
        Item {
            Layout.fillWidth: true
            visible: panel.hasContext
            implicitHeight: visible ? chip.height + 8 : 0
            CoPilotContextChip {
                id: chip
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                label: panel.contextLabel
                onDismiss: panel.dismissContext()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        ChatComposerView {
            id: copilotComposer
            Layout.fillWidth: true
            isStreaming: panel.conversation !== null && panel.conversation.isStreaming
            reservedBytes: panel.reservedBytes
            focusOnAppear: true
            onSend: (text) => panel.send(text)
            onStop: panel.screen.stop()
        }
    }
}
