import QtQuick
import QtQuick.Controls
import Pellora

// The first-run card at the top of New Jobs: how to triage, with a way to open the first
// job, refresh, or put the card away. Text above the buttons, so it fits a narrow column.
Rectangle {
    id: card

    signal dismiss()
    signal refresh()
    signal openFirstJob()

    objectName: "feed.quick-start"
    height: visible ? content.implicitHeight + 20 : 0
    color: Theme.bgElevated

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            width: parent.width
            text: qsTr("Quick start")
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
        }
        Text {
            width: parent.width
            text: qsTr("Open a job, then press A, S or D to triage it.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        Row {
            spacing: 6
            Button { objectName: "feed.quick-start.open"; text: qsTr("Open first job"); onClicked: card.openFirstJob() }
            Button { objectName: "feed.quick-start.refresh"; text: qsTr("Refresh"); onClicked: card.refresh() }
            Button { objectName: "feed.quick-start.dismiss"; text: qsTr("Dismiss"); flat: true; onClicked: card.dismiss() }
        }
    }
}
