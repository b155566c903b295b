import QtQuick
import QtQuick.Layouts
import Pellora

// One job of a preview lane: logo, title, company and date, then its location, role,
// salary and match chips. Takes no clicks.
Rectangle {
    id: card

    required property var job

    objectName: "hunt-preview.job." + job.id
    implicitHeight: column.implicitHeight + 26
    radius: 8
    color: Theme.withOpacity(Theme.bgElevated, 0.62)
    border.color: Theme.borderSubtle
    clip: true
    Accessible.role: Accessible.Grouping
    Accessible.name: job.title

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 13
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            CompanyLogoView {
                Layout.alignment: Qt.AlignTop
                url: card.job.logoUrl
                companyName: card.job.companyName
                size: 34
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: card.job.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.job.companyName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            Text {
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 8
                text: card.job.dateText
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textMuted
            }
        }
        FlowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: card.job.chips
                PreviewChip {
                    required property var modelData
                    icon: modelData.icon
                    text: modelData.text
                    iconSize: 9
                    textFont: Theme.font(11, Font.Medium)
                    maxTextWidth: 200
                }
            }
        }
    }
}
