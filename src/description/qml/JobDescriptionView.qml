import QtQuick
import Pellora
import Pellora.Core

// The job's description as read-only rich text, as tall as its content (the detail pane
// scrolls, never this view), with the sponsorship evidence marked over the text.
//
// In:  text (the description as delivered), isHTML, provenanceLabel ("" for none),
//      highlight (the screen's SponsorshipHighlightController, or null),
//      prepared (the screen's PreparedDescriptions, or null).
// Out: linkOpened(url) after a clicked link went through the link gate.
//      layingOut: true while a long page's later pieces are still being appended.
//      highlightAnchorY: where the evidence sits, from the top of this view (-1 when
//      unknown); the pane scrolls to it.
Item {
    id: view

    // Straight into the document: a description is tens of KB, and a property declared here
    // would copy it into the script heap (and bring on a collection) at every new job.
    property alias text: document.text
    property alias isHTML: document.isHTML
    property string provenanceLabel
    property SponsorshipHighlightController highlight: null
    // Pages made ahead for the jobs read ahead (the detail screen's), or null.
    property PreparedDescriptions prepared: null
    property bool reduceMotion: Theme.prefersReducedMotion

    // True while the rest of a long page is still being appended, a piece per frame.
    readonly property bool layingOut: document.layingOut
    readonly property real highlightAnchorY: highlight && highlight.hasYOffset
                                             ? body.y + Math.max(highlight.yOffset, 0) : -1

    signal linkOpened(string url)

    objectName: "job-intelligence-description"
    implicitHeight: column.implicitHeight + 2 * Theme.spacingMD
    implicitWidth: 400

    JobDescriptionDocument {
        id: document
        highlight: view.highlight
        prepared: view.prepared
        window: view.Window.window
        textDocument: edit.textDocument
        onPulseRequested: if (!view.reduceMotion) pulse.restart()
    }

    Column {
        id: column
        x: Theme.spacingMD
        y: Theme.spacingMD
        width: view.width - 2 * Theme.spacingMD
        spacing: Theme.spacingSM

        Text {
            text: qsTr("Description")
            font: Theme.headlineFont
            color: Theme.textPrimary
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "job.description.currentListingProvenance"
            visible: view.provenanceLabel.length > 0
            width: parent.width
            text: view.provenanceLabel
            font: Theme.captionFont
            color: Theme.textSecondary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: body
            width: parent.width
            height: edit.implicitHeight

            TextEdit {
                id: edit
                objectName: "job.description.text"
                width: parent.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.textSecondary
                selectionColor: Theme.accent
                // The first piece; the document appends the rest over the next frames.
                text: document.leadHtml
                // Read as the words of the page, never its markup.
                Accessible.role: Accessible.StaticText
                Accessible.name: document.plainText
                onLinkActivated: link => {
                    if (document.openLink(link))
                        view.linkOpened(link)
                }

                HoverHandler {
                    cursorShape: edit.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }

            // The mark: a tint and a thin ring over each line of the evidence.
            Repeater {
                model: document.markRects
                delegate: Rectangle {
                    id: mark
                    required property var modelData
                    readonly property color tone: document.markIsYes ? Theme.success : Theme.danger
                    objectName: "job.description.sponsorshipMark"
                    x: modelData.x - 1
                    y: modelData.y
                    width: modelData.width + 2
                    height: modelData.height
                    radius: 3
                    color: Theme.withOpacity(tone, 0.16 + 0.30 * pulse.level)
                    border.width: 1 + 3 * pulse.level
                    border.color: Theme.withOpacity(tone, 0.30)
                }
            }
        }
    }

    // One pulse: the tint rises for a quarter of 1.1 s and settles back.
    QtObject {
        id: pulse
        property real level: 0
        function restart() { animation.restart() }
        readonly property SequentialAnimation animation: SequentialAnimation {
            NumberAnimation { target: pulse; property: "level"; from: 0; to: 1; duration: 275; easing.type: Easing.OutCubic }
            NumberAnimation { target: pulse; property: "level"; to: 0; duration: 825; easing.type: Easing.OutCubic }
        }
    }
}
