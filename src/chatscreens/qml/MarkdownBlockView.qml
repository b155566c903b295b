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
    required property string html
    required property string code
    property real maxWidth: 400
    // False while the block is out of view: it keeps its size (and its place in the reply)
    // but is not drawn and takes no hover.
    property bool drawn: true
    // The reply's model: a list's items are read from it row by row, and its link policy
    // tells where a hovered link leads.
    property ChatMarkdownModel reply: null

    signal linkActivated(string href)

    // Links in the assistant's accent colour.
    readonly property string linkStyle: "<style>a { color: " + Theme.agentAccentCss + "; text-decoration: none; }</style>"

    objectName: "chat.markdown-" + kind
    width: loader.item ? loader.item.width : 0
    height: loader.item ? loader.item.height : 0

    function headingSize(level) {
        return level === 3 ? 15 : level === 4 ? 14 : 12
    }

    component RichBlock: TextEdit {
        id: rich
        property string source
        objectName: "chat.markdown-rich"
        width: Math.min(implicitWidth, block.maxWidth)
        text: block.linkStyle + source
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
        selectionColor: Theme.agentAccentRing
        font: Theme.bodyFont
        color: Theme.textPrimary
        onLinkActivated: (href) => block.linkActivated(href)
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
        visible: block.drawn
        sourceComponent: block.kind === "heading" ? heading
                       : block.kind === "bulletList" || block.kind === "orderedList" ? list
                       : block.kind === "blockquote" ? quote
                       : block.kind === "codeBlock" ? codeBlock
                       : block.kind === "rule" ? rule
                       : paragraph
    }

    Component {
        id: paragraph
        RichBlock { source: block.html }
    }
    Component {
        id: heading
        RichBlock {
            objectName: "chat.markdown-heading-text"
            source: block.html
            topPadding: 2
            font: Theme.font(block.headingSize(block.level), Font.DemiBold)
        }
    }
    Component {
        id: list
        Column {
            spacing: 4
            width: childrenRect.width
            // Item by item, so a growing item redraws alone.
            Repeater {
                model: ChatMarkdownListItems {
                    reply: block.reply
                    blockIndex: block.index
                }
                delegate: Row {
                    required property string html
                    required property int index
                    spacing: 6
                    Text {
                        objectName: "chat.markdown-marker"
                        text: block.kind === "orderedList" ? (index + 1) + "." : "\u2022"
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textSecondary
                    }
                    RichBlock {
                        source: html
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
                source: block.html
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
                x: 8
                y: 8
                width: parent.width - 16
                text: block.code
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                font: Theme.monoFont
                color: Theme.textPrimary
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
