import QtQuick
import Pellora
import Pellora.Core

// The resume analysis's status at the foot of the sidebar: what the analysis is doing, how
// far it got, an open control, and a dismiss control once it completed or failed.
Rectangle {
    id: card

    // "parsing", "queued", "scoring", "partial", "completed" or "failed".
    property string phase: "parsing"
    property int scored: 0
    property int total: 0
    // The server's estimate in seconds; undefined when it gave none.
    property var estimatedSecondsRemaining

    signal open()
    signal dismiss()

    readonly property bool canDismiss: phase === "completed" || phase === "failed"
    readonly property bool showsProgress: (phase === "scoring" || phase === "partial") && total > 0

    function headline() {
        switch (phase) {
        case "parsing": return qsTr("Reading your resume")
        case "queued": return qsTr("Analysis queued")
        case "scoring": return qsTr("Scoring jobs against your resume")
        case "partial": return qsTr("Some jobs scored")
        case "completed": return qsTr("Resume analysis complete")
        case "failed": return qsTr("Resume analysis failed")
        }
        return ""
    }
    function detail() {
        if (phase === "failed")
            return qsTr("Open your resume to try again.")
        if (phase === "completed")
            return total > 0 ? qsTr("%1 jobs scored").arg(total) : qsTr("Your matches are up to date.")
        let text = total > 0 ? qsTr("%1 of %2 jobs").arg(scored).arg(total) : ""
        if (estimatedSecondsRemaining !== undefined && estimatedSecondsRemaining !== null) {
            const minutes = Math.max(1, Math.round(estimatedSecondsRemaining / 60))
            text += (text.length ? " · " : "") + qsTr("about %1 min left").arg(minutes)
        }
        return text
    }

    objectName: "resume.scoring.sidebar"
    implicitHeight: column.implicitHeight + 20
    radius: Theme.radiusMD
    color: Theme.bgElevated
    border.color: Theme.borderSubtle
    border.width: 1

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 6

        Row {
            width: parent.width
            spacing: 6
            Text {
                width: parent.width - (dismissButton.visible ? dismissButton.width + 6 : 0)
                text: card.headline()
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: card.phase === "failed" ? Theme.danger : Theme.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                id: dismissButton
                textFormat: Text.PlainText
                objectName: "resume.scoring.sidebar.dismiss"
                visible: card.canDismiss
                text: Symbols.glyph("xmark")
                font.family: Theme.symbolFontFamily
                font.pixelSize: 12
                color: Theme.textMuted
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Dismiss")
                MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: card.dismiss() }
            }
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: card.detail()
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        Rectangle {
            visible: card.showsProgress
            width: parent.width
            height: 4
            radius: 2
            color: Theme.bgSurface
            Rectangle {
                width: parent.width * Math.min(1, card.scored / Math.max(1, card.total))
                height: parent.height
                radius: 2
                color: Theme.agentAccent
            }
        }
        Text {
            objectName: "resume.scoring.sidebar.open"
            text: qsTr("Open resume")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.accentHover
            Accessible.role: Accessible.Button
            Accessible.name: text
            MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: card.open() }
        }
    }
}
