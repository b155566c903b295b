import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The resume analysis's status at the foot of the sidebar: what the analysis is doing, how
// far it got, the time left, an open control, and a dismiss control once it completed or
// failed. Stateless: everything comes from the host's phase, counts and estimate.
Rectangle {
    id: card

    // "parsing", "queued", "scoring", "partial", "completed" or "failed".
    property string phase: "parsing"
    // The analysis's last material change (partial, completed, failed), spoken once.
    property string announcement
    property int scored: 0
    property int total: 0
    // The server's estimate in seconds; undefined when it gave none.
    property var estimatedSecondsRemaining

    signal open()
    signal dismiss()

    readonly property bool canDismiss: ResumeScoringCardText.canDismiss(phase)
    readonly property bool showsProgress: ResumeScoringCardText.showsProgress(phase, total)
    readonly property string timeLine: ResumeScoringCardText.timeLine(phase, estimatedSecondsRemaining)

    objectName: "resume.scoring.sidebar"
    implicitHeight: column.implicitHeight + 22
    radius: 8
    color: Qt.rgba(Theme.bgElevated.r, Theme.bgElevated.g, Theme.bgElevated.b, 0.72)
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.24)
    border.width: 1

    // One element for assistive technology; its value is the spoken progress, which
    // changes as the analysis moves on.
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Resume analysis")
    Accessible.description: ResumeScoringCardText.accessibilityValue(phase, scored, total)

    AccessibleAnnouncement {
        objectName: "resume.scoring.announcement"
        text: card.announcement
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 11
        spacing: 9

        Item {
            width: parent.width
            height: Math.max(icon.height, titleText.implicitHeight, dismissButton.height)

            Item {
                id: icon
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                SymbolImage {
                    anchors.centerIn: parent
                    visible: card.phase === "completed" || card.phase === "failed"
                    name: card.phase === "completed" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                    size: 13
                    color: card.phase === "completed" ? Theme.success : Theme.warning
                }
                BusyIndicator {
                    objectName: "resume.scoring.sidebar.spinner"
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    padding: 0
                    visible: !(card.phase === "completed" || card.phase === "failed")
                    // Spins only while it is drawn.
                    running: visible && card.visible
                    palette.dark: Theme.accent
                }
            }
            Text {
                id: titleText
                anchors.left: icon.right
                anchors.leftMargin: 8
                anchors.right: dismissButton.visible ? dismissButton.left : parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: ResumeScoringCardText.title(card.phase)
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            PlainButton {
                id: dismissButton
                objectName: "resume.scoring.sidebar.dismiss"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.canDismiss
                // The glyph's box, with four points around it that the pointer may hit.
                width: dismissGlyph.implicitWidth + 8
                height: dismissGlyph.implicitHeight + 8
                anchors.rightMargin: -4
                text: qsTr("Dismiss resume analysis status")
                onClicked: card.dismiss()
                Text {
                    id: dismissGlyph
                    anchors.centerIn: parent
                    text: Symbols.glyph("xmark")
                    textFormat: Text.PlainText
                    font.family: Theme.symbolFontFamily
                    font.pixelSize: 11
                    font.bold: true
                    color: Theme.textMuted
                    Accessible.ignored: true
                }
            }
        }
        Text {
            objectName: "resume.scoring.sidebar.detail"
            width: parent.width
            text: ResumeScoringCardText.detail(card.phase, card.scored, card.total)
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        Rectangle {
            objectName: "resume.scoring.sidebar.progress"
            visible: card.showsProgress
            width: parent.width
            height: 4
            radius: 2
            color: Theme.bgSurface
            Rectangle {
                width: parent.width * ResumeScoringCardText.progressValue(card.scored, card.total)
                height: parent.height
                radius: 2
                color: Theme.accent
            }
        }
        Text {
            objectName: "resume.scoring.sidebar.time"
            visible: text.length > 0
            text: card.timeLine
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.textMuted
        }
        PlainButton {
            id: openButton
            objectName: "resume.scoring.sidebar.open"
            width: actionRow.implicitWidth
            height: actionRow.implicitHeight
            text: actionText.text
            onClicked: card.open()
            Row {
                id: actionRow
                spacing: 4
                Text {
                    id: actionText
                    text: ResumeScoringCardText.actionLabel(card.phase)
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.accent
                }
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.right"
                    size: 11
                    color: Theme.accent
                }
            }
        }
    }
}
