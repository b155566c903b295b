import QtQuick
import QtQuick.Layouts
import Pellora

// The line of small facts under a job's company: its activity date, the requisition badge,
// the sponsorship badge and the salary. In a narrow pane the server's requisition and salary
// texts give way, cut short, then the badge's words, so the row stays in the pane.
RowLayout {
    id: row

    required property var job

    objectName: "job-detail.metadata"
    spacing: 8

    Text {
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "job-detail.date"
        text: row.job.dateText || ""
        font: Theme.captionFont
        color: Theme.textMuted
    }
    Rectangle {
        objectName: "job-detail.requisition"
        visible: (row.job.requisition || "").length > 0
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        implicitWidth: Math.ceil(reqText.implicitWidth) + 14
        implicitHeight: reqText.implicitHeight + 6
        radius: height / 2
        color: Theme.bgSurface
        Text {
            id: reqText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 7
            anchors.rightMargin: 7
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: row.job.requisition || ""
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
    }
    RowLayout {
        objectName: "job-detail.sponsorship"
        visible: row.job.sponsorshipBadge !== undefined
        // Last to give way: in the smallest window's column, beside a full date.
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        spacing: 3
        SymbolImage {
            name: row.job.sponsorshipBadge ? row.job.sponsorshipBadge.symbol : "questionmark.circle"
            size: 10
            color: JobDetailTheme.tone(row.job.sponsorshipBadge ? row.job.sponsorshipBadge.tone : "muted")
        }
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: row.job.sponsorshipBadge ? row.job.sponsorshipBadge.text : ""
            font: Theme.captionFont
            color: JobDetailTheme.tone(row.job.sponsorshipBadge ? row.job.sponsorshipBadge.tone : "muted")
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: row.job.salary !== undefined && row.job.salaryDotted === true
        text: "·"
        color: Theme.textMuted
    }
    Text {
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "job-detail.salary"
        visible: row.job.salary !== undefined
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        elide: Text.ElideRight
        text: row.job.salary || ""
        font.pixelSize: 11
        font.weight: row.job.salaryDotted ? Font.Normal : Font.Medium
        color: Theme.textSecondary
    }
}
