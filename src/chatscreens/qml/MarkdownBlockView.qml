import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One block of a reply: a paragraph, heading or quote as read-only selectable rich text
// (made only by our own renderer, every character escaped), a list with markers counted
// afresh from 1, a code block as plain text, or a rule. Hovering a link shows where it
// leads; a click goes to the bubble.
Item {
    id: block

    required property int index
    required property string kind
    required property int level
    property real maxWidth: 400
    // False while the block is out of view (its stack hides it): it keeps its size and its
    // place in the reply but is not drawn and takes no hover.
    readonly property bool drawn: visible
    // The reply's model: the block's text is read from it in C++, a list's items row by
    // row, and its link policy tells where a hovered link leads.
    property ChatMarkdownModel reply: null

    signal linkActivated(string href)

    objectName: "chat.markdown-" + kind
    // The loader takes the size of what it shows.
    width: loader.width
    height: loader.height

    function headingSize(level) {
        return level === 3 ? 15 : level === 4 ? 14 : 12
    }

    // Its text is one row's "html" of `textModel`, written in by the feed as the reply
    // streams (no binding: see ChatBlockTextFeed), links in the assistant's accent colour.
    component RichBlock: TextEdit {
        id: rich
        property alias textModel: feed.model
        property alias textRow: feed.row
        objectName: "chat.markdown-rich"
        width: Math.min(implicitWidth, block.maxWidth)
        textFormat: TextEdit.RichText
        // Its words without markup, read again as the reply streams in.
        Accessible.role: Accessible.StaticText
        Accessible.name: length > 0 ? getText(0, length) : ""
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
        selectionColor: Theme.agentAccentRing
        font: Theme.bodyFont
        color: Theme.textPrimary
        onLinkActivated: (href) => block.linkActivated(href)
        ChatBlockTextFeed {
            id: feed
            target: rich
            role: "html"
            linkColor: Theme.agentAccentCss
        }
        readonly property bool overLink: hoveredLink.length > 0
        HoverHandler {
            enabled: rich.overLink
            cursorShape: Qt.PointingHandCursor
        }
        // Made only while a link is hovered: a streaming reply adds blocks all the time,
        // and a tool tip per block would be built with each.
        Loader {
            anchors.fill: parent
            active: rich.overLink
            sourceComponent: Item {
                PlainToolTip {
                    readonly property var decision: block.reply ? block.reply.linkDecision(rich.hoveredLink) : ({})
                    visible: true
                    text: decision.action === "navigate" ? (decision.target === "job" ? qsTr("Open job %1") : qsTr("Open company %1")).arg(decision.id)
                        : decision.action === "openExternally" ? String(decision.destination)
                        : qsTr("This link can't be opened")
                }
            }
        }
    }

    Loader {
        id: loader
        sourceComponent: block.kind === "heading" ? heading
                       : block.kind === "bulletList" || block.kind === "orderedList" ? list
                       : block.kind === "blockquote" ? quote
                       : block.kind === "codeBlock" ? codeBlock
                       : block.kind === "rule" ? rule
                       : paragraph
    }

    Component {
        id: paragraph
        RichBlock {
            textModel: block.reply
            textRow: block.index
        }
    }
    Component {
        id: heading
        RichBlock {
            objectName: "chat.markdown-heading-text"
            Accessible.role: Accessible.Heading
            textModel: block.reply
            textRow: block.index
            topPadding: 2
            font: Theme.font(block.headingSize(block.level), Font.DemiBold)
        }
    }
    Component {
        id: list
        Column {
            spacing: 4
            // Item by item, so a growing item redraws alone.
            Repeater {
                model: ChatMarkdownListItems {
                    id: listItems
                    reply: block.reply
                    blockIndex: block.index
                }
                delegate: Row {
                    required property int index
                    spacing: 6
                    Text {
                        objectName: "chat.markdown-marker"
                        text: block.kind === "orderedList" ? (index + 1) + "." : "\u2022"
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font: Theme.bodyFont
                        color: Theme.textSecondary
                    }
                    RichBlock {
                        textModel: listItems
                        textRow: index
                        width: Math.min(implicitWidth, block.maxWidth - 24)
                    }
                }
            }
        }
    }
    Component {
        id: quote
        Row {
            spacing: 8
            Rectangle {
                width: 2
                height: quoteText.height
                radius: 1
                color: Theme.borderFocus
            }
            RichBlock {
                id: quoteText
                textModel: block.reply
                textRow: block.index
                width: Math.min(implicitWidth, block.maxWidth - 10)
                font.family: Theme.bodyFont.family
                font.pixelSize: Theme.bodyFont.pixelSize
                font.italic: true
                color: Theme.textSecondary
            }
        }
    }
    Component {
        id: codeBlock
        Rectangle {
            width: block.maxWidth
            height: codeText.height + 16
            radius: 4
            color: Theme.bgBase
            TextEdit {
                id: codeText
                objectName: "chat.markdown-code-text"
                x: 8
                y: 8
                width: parent.width - 16
                textFormat: TextEdit.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                font: Theme.monoFont
                color: Theme.textPrimary
                ChatBlockTextFeed {
                    target: codeText
                    model: block.reply
                    row: block.index
                    role: "code"
                }
            }
        }
    }
    Component {
        id: rule
        Rectangle {
            width: block.maxWidth
            height: 1
            color: Theme.borderDefault
        }
    }
}
