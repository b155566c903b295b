import QtQuick
import QtQuick.Controls
import Pellora

// The first-run card at the top of New Jobs: how to triage, with a way to open the first
// job, refresh, or put the card away.
Rectangle {
    id: card

    signal dismiss()
    signal refresh()
    signal openFirstJob()

    objectName: "feed.quick-start"
    height: visible ? 64 : 0
    color: Theme.bgElevated

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: qsTr("Quick start")
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
        }
        Text {
            text: qsTr("Open a job, then press A, S or D to triage it.")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Button { objectName: "feed.quick-start.open"; text: qsTr("Open first job"); onClicked: card.openFirstJob() }
        Button { objectName: "feed.quick-start.refresh"; text: qsTr("Refresh"); onClicked: card.refresh() }
        Button { objectName: "feed.quick-start.dismiss"; text: qsTr("Dismiss"); flat: true; onClicked: card.dismiss() }
    }
}
