import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The full-window assistant: a header, the conversation's timeline, the confirmation bar
// while an action waits for approval, and the composer. Everything it shows is read from
// the screen's conversation; every action goes to it.
Rectangle {
    id: view

    required property ChatScreen screen
    readonly property ChatConversation conversation: screen.conversation
    property int reservedBytes: 0
    // The window's job voice assistant: its control shows in the header only while voice is
    // enabled and a job is there to talk about.
    property JobVoiceAssistantController voiceController: null
    property var voiceJobId: undefined
    property bool voiceEnabled: false
    readonly property bool hasItems: conversation !== null && conversation.items.count > 0

    // A message typed or picked from the suggested prompts.
    function send(text) {
        view.screen.send(text)
    }
    // New chat goes with the conversation it empties: pressed by keys, it hands them to the
    // composer, where the new chat begins, rather than leave them on a control no longer shown.
    function startNewChatByKeys() {
        view.screen.newChat()
        composer.takeFocusIfShown()
    }

    objectName: "chat.conversation"
    color: Theme.bgBase

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 20
            GridLayout {
                id: header
                objectName: "chat.header"
                // The voice control's whole status line fits beside the titles and New chat, or
                // the control goes under the titles, where its status may take more lines: it
                // tells why a call cannot start, so it is never cut, and it covers nothing.
                readonly property real roomBesideTitles: width - titles.implicitWidth - columnSpacing
                                                         - (newChat.visible ? newChat.implicitWidth + columnSpacing : 0)
                readonly property bool voiceUnder: voiceSlot.item !== null && voiceSlot.item.lineWidth > roomBesideTitles
                x: 16
                y: 10
                width: parent.width - 32
                columns: 3
                columnSpacing: 5
                rowSpacing: 8
                // A layout, so that the texts get the width the header gives them (a positioner's
                // would be its texts' own, none) and are laid out and read.
                ColumnLayout {
                    id: titles
                    Layout.row: 0
                    Layout.column: 0
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "chat.header-title"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: qsTr("Pellora Chat")
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textFormat: Text.PlainText
                        font: Theme.font(13, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "chat.header-subtitle"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: qsTr("Ask about jobs, companies, and your saved roles.")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        font: Theme.font(11)
                        color: Theme.textMuted
                    }
                }
                Loader {
                    id: voiceSlot
                    objectName: "chat.voice-slot"
                    // Beside the titles, or under them in the same column, so that it is read
                    // after them and before New chat either way.
                    Layout.row: header.voiceUnder ? 1 : 0
                    Layout.column: header.voiceUnder ? 0 : 1
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    active: view.voiceEnabled && view.voiceController !== null
                            && view.voiceJobId !== undefined && view.voiceJobId !== null
                    visible: active
                    sourceComponent: JobVoiceAssistantControl {
                        controller: view.voiceController
                        jobId: view.voiceJobId
                    }
                }
                PlainButton {
                    id: newChat
                    objectName: "chat-new-chat"
                    Layout.row: 0
                    Layout.column: 2
                    visible: view.hasItems
                    implicitWidth: newChatText.implicitWidth
                    implicitHeight: newChatText.implicitHeight
                    text: qsTr("New chat")
                    ring.anchors.margins: -4
                    ring.radius: 6
                    // Pressed by keys, it hands them to the composer, where the new chat begins.
                    onClicked: {
                        if (visualFocus)
                            view.startNewChatByKeys()
                        else
                            view.screen.newChat()
                    }
                    Text {
                        id: newChatText
                        text: newChat.text
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.Medium)
                        color: newChat.hovered ? Theme.textPrimary : Theme.textSecondary
                        Accessible.ignored: true
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        ChatTimelineView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            screen: view.screen
            onSelectPrompt: (text) => view.send(text)
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
            visible: view.screen.confirmGate.hasPending
        }
        Item {
            Layout.fillWidth: true
            visible: view.screen.confirmGate.hasPending
            implicitHeight: visible ? gateBar.implicitHeight + 16 : 0
            ConfirmGateBar {
                id: gateBar
                x: 16
                y: 8
                width: parent.width - 32
                gate: view.screen.confirmGate
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        ChatComposerView {
            id: composer
            Layout.fillWidth: true
            isStreaming: view.conversation !== null && view.conversation.isStreaming
            reservedBytes: view.reservedBytes
            onSend: (text) => view.send(text)
            onStop: view.screen.stop()
        }
    }
}
