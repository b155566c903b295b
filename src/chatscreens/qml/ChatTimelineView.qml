import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.qmlmodels
import Pellora
import Pellora.Core

// The scrolling body of one conversation: one row per timeline item, oldest first, then
// the tool-status row or the typing bubble while a reply streams. It follows the end of
// the conversation while the reader stays near the bottom (the rule lives in the
// follower). Without items it shows three suggested prompts instead.
Item {
    id: timeline

    required property ChatScreen screen
    readonly property ChatConversation conversation: screen.conversation
    readonly property int count: conversation ? conversation.items.count : 0
    // Set on every row: the widest a message bubble may be.
    readonly property real maxBubbleWidth: follower.maxBubbleWidth(list.width)
    readonly property var suggestedPrompts: [
        "PM internships in NYC that don't need H1B sponsorship",
        "Find me jobs like Norvane's PM role",
        "What do you remember about me?"
    ]
    property bool promptsEnabled: true

    signal selectPrompt(string text)

    objectName: "chat.timeline"

    ChatTimelineFollower {
        id: follower
        conversation: timeline.conversation
        // Pinned and at the end, the view follows every change of its content height itself:
        // asking again would only schedule another call for each piece of a reply.
        onScrollToEndRequested: if (!list.pinned || !list.atYEnd) list.scrollToEnd()
    }

    ListView {
        id: list
        objectName: "chat.timeline-list"
        anchors.fill: parent
        visible: timeline.count > 0
        clip: true
        spacing: 16
        boundsBehavior: Flickable.StopAtBounds
        model: timeline.conversation ? timeline.conversation.items : null
        ScrollBar.vertical: ScrollBar {
            id: verticalBar
            policy: ScrollBar.AsNeeded
            onPressedChanged: if (pressed) list.pinned = false
        }

        // Asked to the end, the view stays pinned there while rows settle their heights,
        // until the reader scrolls away.
        property bool pinned: false
        function scrollToEnd() {
            if (count === 0)
                return
            pinned = true
            Qt.callLater(() => { list.positionViewAtEnd() })
        }
        // The handlers below run as the view lays out every piece of a streaming reply, so
        // they call as little script as they can: the follower is told the distance by a
        // property write (each method called from script here makes a script object).
        // The reader's own scrolling, by drag, wheel or scroll bar, ends the pin.
        onMovementStarted: pinned = false
        onContentYChanged: follower.distanceBelowBottom = contentHeight + originY - (contentY + height)
        onContentHeightChanged: {
            if (!moving && !verticalBar.pressed && (pinned || follower.nearBottom) && count > 0)
                positionViewAtEnd()
            follower.distanceBelowBottom = contentHeight + originY - (contentY + height)
        }
        // A bar opening below the timeline takes room from it: a reader at the end stays there.
        onHeightChanged: {
            if (!moving && (pinned || follower.nearBottom) && count > 0)
                positionViewAtEnd()
            follower.distanceBelowBottom = contentHeight + originY - (contentY + height)
        }
        onVisibleChanged: if (visible) follower.appear()
        Component.onCompleted: if (visible) follower.appear()

        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "userMessage"
                MessageBubble {
                    required property string itemId
                    required property string text
                    width: list.width
                    screen: timeline.screen
                    role: "user"
                    messageId: itemId
                    messageText: text
                    maxBubbleWidth: timeline.maxBubbleWidth
                }
            }
            DelegateChoice {
                roleValue: "assistantMessage"
                MessageBubble {
                    required property int index
                    required property string itemId
                    required property bool streaming
                    width: list.width
                    screen: timeline.screen
                    role: "assistant"
                    messageId: itemId
                    // The reply's text goes from the model to its Markdown in C++.
                    timelineModel: list.model
                    timelineRow: index
                    isStreaming: streaming
                    maxBubbleWidth: timeline.maxBubbleWidth
                    viewportTop: list.contentY - y
                    viewportBottom: list.contentY - y + list.height
                }
            }
            DelegateChoice {
                roleValue: "jobCard"
                ChatJobCardView {
                    required property var card
                    x: 16
                    width: list.width - 32
                    cardData: card
                }
            }
            DelegateChoice {
                roleValue: "companyCard"
                ChatCompanyCardView {
                    required property var card
                    x: 16
                    width: list.width - 32
                    cardData: card
                }
            }
            DelegateChoice {
                roleValue: "toolRun"
                ToolShimmerRow {
                    required property string toolName
                    required property bool running
                    required property var succeeded
                    required property var summary
                    required property var latencyMs
                    x: 16
                    width: list.width - 32
                    name: toolName
                    isRunning: running
                    outcome: succeeded
                    resultSummary: summary
                    latency: latencyMs
                }
            }
            DelegateChoice {
                roleValue: "planChecklist"
                PlanChecklistView {
                    required property var steps
                    x: 16
                    width: list.width - 32
                    planSteps: steps
                    live: timeline.conversation !== null && timeline.conversation.isStreaming
                }
            }
            DelegateChoice {
                roleValue: "error"
                ChatErrorRow {
                    required property int index
                    required property string errorCode
                    required property string text
                    x: 16
                    width: list.width - 32
                    code: errorCode
                    message: text
                    // Only the last row may act: an error followed by anything is history.
                    isLast: index === timeline.count - 1
                    onRetry: timeline.screen.retry()
                    onRequestAccess: timeline.screen.requestAccess()
                }
            }
        }

        header: Item { width: list.width; height: 16 }
        footer: Column {
            x: 16
            width: list.width - 32
            topPadding: follower.showsToolStatusRow || follower.showsTyping ? 16 : 0
            bottomPadding: 16
            ToolStatusRow {
                visible: follower.showsToolStatusRow
                width: parent.width
                toolName: follower.toolName
            }
            AssistantTypingBubble {
                visible: follower.showsTyping
            }
        }
    }

    Item {
        objectName: "chat.empty-state"
        anchors.fill: parent
        visible: timeline.count === 0

        Column {
            anchors.centerIn: parent
            width: Math.min(360, parent.width - 48)
            spacing: 16

            PelloraOrb {
                pulses: false
                anchors.horizontalCenter: parent.horizontalCenter
                size: 44
            }
            Text {
                width: parent.width
                text: qsTr("Ask Pellora about your job search")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.titleFont
                color: Theme.textPrimary
            }
            Text {
                width: parent.width
                text: qsTr("Find jobs, dig into companies, or update statuses without leaving the chat.")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            Column {
                width: parent.width
                spacing: 8
                topPadding: 8
                Repeater {
                    model: timeline.suggestedPrompts
                    delegate: PlainButton {
                        id: prompt
                        required property string modelData
                        required property int index
                        objectName: "chat-suggested-prompt-" + index
                        width: parent.width
                        height: promptText.implicitHeight + 18
                        enabled: timeline.promptsEnabled
                        opacity: enabled ? 1 : 0.5
                        text: modelData
                        ring.radius: 11
                        onClicked: timeline.selectPrompt(modelData)
                        background: Rectangle {
                            radius: 8
                            color: prompt.hovered && prompt.enabled ? Theme.bgSurface : Theme.bgElevated
                            border.color: Theme.borderDefault
                        }
                        Text {
                            id: promptText
                            x: 12
                            width: parent.width - 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: prompt.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font: Theme.captionFont
                            color: Theme.textSecondary
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
