import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// The header's notice that a saved job's listing is gone (with when it was last seen live
// and what Pellora kept), or that the check is still running or failed. Read as one element.
// In a pane too narrow for a pill's line, its last text wraps inside the pill.
ColumnLayout {
    id: notice

    // Empty, or "kind" ("gone", "checking", "failed") with the gone notice's texts.
    required property var signalModel
    readonly property string kind: signalModel.kind || ""

    objectName: "job-detail.unavailable-signal"
    spacing: 5
    Accessible.role: Accessible.StaticText
    // The reader's words change only for a job that has a notice, the one the header shows:
    // hidden for most jobs, the notice renamed with each of them would be events a reader
    // queues for nothing, and for a hidden one.
    Accessible.name: spokenName
    property string spokenName
    function nameNow() {
        return kind === "gone"
                ? [signalModel.statusText, signalModel.dateText, signalModel.detailText].filter(t => t && t.length > 0).join(", ")
                : (kind === "checking" ? qsTr("Checking listing status...") : qsTr("Couldn't check listing status"))
    }
    onSignalModelChanged: if (signalModel.kind !== undefined) spokenName = nameNow()
    Component.onCompleted: if (signalModel.kind !== undefined) spokenName = nameNow()

    Rectangle {
        objectName: "job-detail.unavailable-pill"
        visible: notice.kind === "gone"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        implicitWidth: Math.ceil(gone.implicitWidth) + 18
        implicitHeight: gone.implicitHeight + 10
        radius: Math.min(height / 2, 11)
        color: Theme.withOpacity(Theme.warning, 0.1)
        border.width: 1
        border.color: Theme.withOpacity(Theme.warning, 0.24)
        RowLayout {
            id: gone
            x: 9
            width: parent.width - 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            SymbolImage { name: "clock.badge.exclamationmark"; size: 10; color: Theme.textPrimary }
            Text { textFormat: Text.PlainText; text: notice.signalModel.statusText || ""; font.pixelSize: 11; font.weight: Font.DemiBold; color: Theme.textPrimary }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                visible: text.length > 0
                text: notice.signalModel.dateText || ""
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.textSecondary
            }
        }
    }
    Text {
        objectName: "job-detail.unavailable-detail"
        visible: notice.kind === "gone"
        Layout.fillWidth: true
        text: notice.signalModel.detailText || ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.captionFont
        color: Theme.textSecondary
    }
    Rectangle {
        objectName: "job-detail.listing-check"
        visible: notice.kind === "checking" || notice.kind === "failed"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        implicitWidth: Math.ceil(check.implicitWidth) + 18
        implicitHeight: check.implicitHeight + 10
        radius: Math.min(height / 2, 11)
        color: Theme.withOpacity(Theme.bgSurface, 0.42)
        border.width: 1
        border.color: Theme.borderDefault
        RowLayout {
            id: check
            x: 9
            width: parent.width - 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            BusyIndicator {
                visible: notice.kind === "checking"
                running: visible
                implicitWidth: 12
                implicitHeight: 12
            }
            SymbolImage { visible: notice.kind === "failed"; name: "exclamationmark.triangle"; size: 10; color: Theme.textSecondary }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: notice.kind === "checking" ? qsTr("Checking listing status...") : qsTr("Couldn't check listing status")
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.textSecondary
            }
        }
    }
}
