import QtQuick
import Pellora
import Pellora.Core

// One message of the timeline: the user's as a trailing accent bubble of plain text, the
// assistant's as a leading bordered bubble with the caret while it streams and a Copy
// button once it has finished. Every text is selectable.
Item {
    id: bubble

    required property ChatScreen screen
    property string role: "assistant"
    property string messageId
    // The user's words.
    property string messageText
    // Where a reply's text is read: its row of the conversation's timeline.
    property ChatTimelineModel timelineModel: null
    property int timelineRow: -1
    property bool isStreaming: false
    // Negative: no limit yet (the timeline has not been measured).
    property real maxBubbleWidth: -1
    // The part of the bubble the timeline shows, in the bubble's own coordinates. A long
    // reply's blocks outside it are laid out but not drawn, so a reply streaming in does
    // not make every frame visit every block it already has.
    property real viewportTop: -Infinity
    property real viewportBottom: Infinity

    readonly property bool isUser: role === "user"
    readonly property real limit: maxBubbleWidth >= 0 ? maxBubbleWidth : width - 48
    readonly property bool copied: screen.copiedIds.indexOf(messageId) >= 0
    readonly property bool showsCopy: !isUser && !isStreaming && markdown.hasText
    readonly property real textLimit: Math.max(0, Math.min(limit - 28, width - 60))

    ChatReplyMarkdown {
        id: markdown
        timeline: bubble.isUser ? null : bubble.timelineModel
        row: bubble.timelineRow
    }

    objectName: isUser ? "chat-message-user" : "chat-message-assistant"
    implicitHeight: column.implicitHeight
    height: implicitHeight

    // A reply that streamed in is told to a reader once, whole, as it completes; one read
    // back from history is not told.
    property string streamingId
    onIsStreamingChanged: {
        if (isStreaming) {
            streamingId = messageId
        } else if (streamingId === messageId && streamingId.length > 0 && markdown.hasText) {
            streamingId = ""
            replyAnnouncement.announce(markdown.plainText)
        }
    }
    AccessibleAnnouncement {
        id: replyAnnouncement
        objectName: "chat.reply-announcement"
        visible: !bubble.isUser
    }

    Column {
        id: column
        x: bubble.isUser ? bubble.width - 16 - width : 16
        spacing: 4

        Rectangle {
            id: box
            // The column's widest shown child: the text, the blocks, or the caret alone.
            width: content.implicitWidth + 28
            height: content.implicitHeight + 18
            radius: 16
            color: bubble.isUser ? Theme.agentAccent : Theme.bgElevated
            border.color: bubble.isUser ? "transparent" : Theme.borderDefault

            Column {
                id: content
                x: 14
                y: 9
                spacing: 8
                // The user's words exactly as typed.
                TextEdit {
                    id: body
                    objectName: "chat.message-text"
                    visible: bubble.isUser
                    width: Math.min(implicitWidth, bubble.textLimit)
                    text: bubble.isUser ? bubble.messageText : ""
                    textFormat: TextEdit.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    selectionColor: Theme.agentAccentRing
                    font: Theme.bodyFont
                    color: "white"
                }
                // The reply's blocks, rich text only from our own renderer; only those in
                // view are drawn.
                ChatBlockStack {
                    // Where the stack stands in the bubble.
                    readonly property real stackTop: box.y + content.y + y
                    spacing: content.spacing
                    viewportTop: bubble.viewportTop - stackTop
                    viewportBottom: bubble.viewportBottom - stackTop
                    Repeater {
                        model: bubble.isUser ? null : markdown
                        delegate: MarkdownBlockView {
                            maxWidth: bubble.textLimit
                            reply: markdown
                            onLinkActivated: (href) => bubble.screen.openLink(href)
                        }
                    }
                }
                StreamingCaret {
                    id: caret
                    visible: bubble.isStreaming
                }
                TextEdit {
                    objectName: "chat.message-footer"
                    visible: !bubble.isUser && markdown.hasFooter
                    width: Math.min(implicitWidth, bubble.textLimit)
                    topPadding: 2
                    text: markdown.footer
                    textFormat: TextEdit.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    font.family: Theme.captionFont.family
                    font.pixelSize: Theme.captionFont.pixelSize
                    font.italic: true
                    color: Theme.textMuted
                }
            }
        }

        // A user's own message has nothing to copy back.
        Loader {
            active: !bubble.isUser
            visible: bubble.showsCopy
            sourceComponent: PlainButton {
                id: copyButton
                objectName: "copilot-copy-message"
                width: copyRow.implicitWidth + 12
                height: copyRow.implicitHeight + 6
                text: bubble.copied ? qsTr("Copied") : qsTr("Copy message")
                onClicked: bubble.screen.copyMessage(bubble.messageId, markdown.plainText)

                Row {
                    id: copyRow
                    x: 6
                    y: 3
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: bubble.copied ? "checkmark" : "doc.on.doc"
                        size: 10
                        color: bubble.copied ? Theme.agentAccent : Theme.textMuted
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: bubble.copied ? qsTr("Copied") : qsTr("Copy")
                        textFormat: Text.PlainText
                        font: Theme.font(11)
                        color: bubble.copied ? Theme.agentAccent : Theme.textMuted
                    }
                }
                PlainToolTip {
                    visible: copyButton.hovered
                    text: qsTr("Copy message")
                }
            }
        }
    }
}
