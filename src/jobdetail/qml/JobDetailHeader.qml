import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The identity of a job at the top of the detail pane: logo (or the back chevron in a
// company's screen), title, company and location, the metadata row and the link to all of
// the company's jobs. Below 520 points the company line stacks and drops its dot.
Item {
    id: header

    required property JobDetailScreen screen
    required property var job
    property bool showBackButton: false
    readonly property bool compact: width < 520

    signal backRequested()

    implicitHeight: identity.implicitHeight + 32

    RowLayout {
        id: identity
        x: 16
        y: 16
        width: header.width - 32
        spacing: 12

        AbstractButton {
            objectName: "job-detail.back"
            visible: header.showBackButton
            Layout.alignment: Qt.AlignTop
            implicitWidth: 24
            implicitHeight: 40
            hoverEnabled: true
            Accessible.name: qsTr("Go back to company")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Back to company (Esc)")
            onClicked: header.backRequested()
            contentItem: SymbolImage { name: "chevron.left"; size: 14; color: parent.hovered ? Theme.textPrimary : Theme.textSecondary }
        }
        AbstractButton {
            id: logo
            objectName: "job-detail.logo"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            enabled: !header.showBackButton
            Accessible.name: qsTr("View all jobs at ") + header.job.companyName
            onClicked: header.screen.navigateToCompany("header_logo")
            contentItem: Rectangle {
                radius: 8
                color: Theme.bgSurface
                clip: true
                CachedAsyncImage {
                    anchors.fill: parent
                    url: header.job.logoUrl || ""
                    fill: true
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "job-detail.title"
                Layout.fillWidth: true
                text: header.job.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.titleFont
                color: Theme.textPrimary
                Accessible.name: text
            }

            GridLayout {
                columns: header.compact ? 1 : 3
                columnSpacing: 6
                rowSpacing: 2
                AbstractButton {
                    id: companyName
                    objectName: "job-detail.company"
                    enabled: !header.showBackButton
                    hoverEnabled: true
                    implicitWidth: companyText.implicitWidth
                    implicitHeight: companyText.implicitHeight
                    Accessible.name: qsTr("View all jobs at ") + header.job.companyName
                    onClicked: header.screen.navigateToCompany("header_name")
                    contentItem: Text {
                        id: companyText
                        text: header.job.companyName || ""
                        textFormat: Text.PlainText
                        font.family: Theme.bodyFont.family
                        font.pixelSize: Theme.bodyFont.pixelSize
                        font.underline: companyName.hovered && !header.showBackButton
                        color: companyName.hovered && !header.showBackButton ? Theme.accent : Theme.textSecondary
                    }
                }
                Text {
                    visible: !header.compact && (header.job.location || "").length > 0
                    text: "·"
                    color: Theme.textMuted
                }
                Text {
                    visible: (header.job.location || "").length > 0
                    text: header.job.location || ""
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
            }

            JobMetadataRow { job: header.job }

            AbstractButton {
                objectName: "job-detail.company-link"
                visible: !header.showBackButton
                Layout.topMargin: 2
                implicitWidth: linkRow.implicitWidth
                implicitHeight: linkRow.implicitHeight
                hoverEnabled: true
                Accessible.name: qsTr("View all jobs at ") + header.job.companyName
                ToolTip.visible: hovered
                ToolTip.text: qsTr("See every open role at ") + header.job.companyName
                onClicked: header.screen.navigateToCompany("header_button")
                contentItem: RowLayout {
                    id: linkRow
                    spacing: 4
                    SymbolImage { name: "building.2"; size: 10; color: Theme.accent }
                    Text {
                        text: qsTr("View all jobs at ") + header.job.companyName
                        textFormat: Text.PlainText
                        font.family: Theme.captionFont.family
                        font.pixelSize: Theme.captionFont.pixelSize
                        font.weight: Font.Medium
                        color: Theme.accent
                    }
                    SymbolImage { name: "arrow.up.right"; size: 9; color: Theme.accent }
                }
            }
        }
    }
}
