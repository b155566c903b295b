import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// "Ready to apply?": asks whether the user really applied to a job they opened a while
// ago. The card shows the prompt and reports its four answers; the coordinator acts.
Rectangle {
    id: card

    // The coordinator's prompt: jobId, jobTitle, companyName, companyLogoURL, location,
    // timeAgo, matchScore, jobFunctionLabel, summarySnippet (absent fields left out).
    property var prompt: ({})

    signal confirm()
    signal wontApply()
    signal notYet()
    signal openDetails()

    function present(value) { return value !== undefined && value !== null && String(value).length > 0 }
    // The badge colour of a match score; none below 25.
    function scoreColor(score) {
        if (score === undefined || score === null || score < 25) return ""
        if (score < 40) return "F97316"
        if (score < 55) return "F59E0B"
        if (score < 75) return "22D3EE"
        return "34D399"
    }

    objectName: "mainwindow.apply-confirmation"
    width: 420
    implicitHeight: content.implicitHeight + 24
    radius: 12
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.withOpacity(Theme.bgContent, 0.98) }
        GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.98) }
    }
    border.color: Theme.borderDefault
    border.width: 1
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Ready to apply to %1 at %2?").arg(prompt.jobTitle || "").arg(prompt.companyName || "")

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            CompanyLogoView {
                Layout.alignment: Qt.AlignTop
                url: card.prompt.companyLogoURL || ""
                companyName: card.prompt.companyName || ""
                size: 34
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    text: qsTr("Ready to apply?")
                    font: Theme.font(11, Font.DemiBold)
                    color: Theme.accent
                }
                Text {
                    objectName: "jobTitle"
                    Layout.fillWidth: true
                    text: card.prompt.jobTitle || ""
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "companyName"
                    Layout.fillWidth: true
                    text: card.prompt.companyName || ""
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Medium)
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
            IconButton {
                objectName: "mainwindow.apply-confirmation-dismiss"
                Layout.alignment: Qt.AlignTop
                symbol: "xmark.circle.fill"
                accessibleName: qsTr("Dismiss apply reminder")
                onClicked: card.notYet()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            SymbolImage {
                visible: card.present(card.prompt.location)
                name: "mappin.and.ellipse"
                size: 11
                color: Theme.textMuted
            }
            Text {
                objectName: "location"
                visible: card.present(card.prompt.location)
                text: card.prompt.location || ""
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textMuted
                elide: Text.ElideRight
                Layout.maximumWidth: 160
            }
            Text {
                text: card.prompt.timeAgo || ""
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textMuted
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "scoreBadge"
                visible: card.scoreColor(card.prompt.matchScore) !== ""
                implicitWidth: scoreText.implicitWidth + 12
                implicitHeight: scoreText.implicitHeight + 4
                radius: height / 2
                color: visible ? HexColor.color(card.scoreColor(card.prompt.matchScore)) : "transparent"
                Text {
                    id: scoreText
                    textFormat: Text.PlainText
                    objectName: "scoreText"
                    anchors.centerIn: parent
                    text: Math.round(card.prompt.matchScore || 0) + "%"
                    font: Theme.font(10, Font.Bold)
                    color: "white"
                }
            }
            Rectangle {
                objectName: "functionChip"
                visible: card.present(card.prompt.jobFunctionLabel)
                implicitWidth: chipText.implicitWidth + 12
                implicitHeight: chipText.implicitHeight + 4
                radius: height / 2
                color: Theme.bgElevated
                border.color: Theme.borderSubtle
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: card.prompt.jobFunctionLabel || ""
                    textFormat: Text.PlainText
                    font: Theme.font(10, Font.DemiBold)
                    color: Theme.textSecondary
                }
            }
        }

        Text {
            objectName: "summary"
            visible: card.present(card.prompt.summarySnippet)
            Layout.fillWidth: true
            text: card.prompt.summarySnippet || ""
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CardButton {
                objectName: "mainwindow.apply-confirmation-open-job"
                text: qsTr("Open Job")
                symbol: "arrow.up.right.square"
                onClicked: card.openDetails()
            }
            Item { Layout.fillWidth: true }
            CardButton {
                objectName: "mainwindow.apply-confirmation-not-yet"
                text: qsTr("Not yet")
                onClicked: card.notYet()
            }
            CardButton {
                objectName: "mainwindow.apply-confirmation-wont-apply"
                text: qsTr("Won't apply")
                textColor: Theme.danger
                outline: Theme.withOpacity(Theme.danger, 0.45)
                onClicked: card.wontApply()
            }
            CardButton {
                objectName: "mainwindow.apply-confirmation-applied"
                text: qsTr("Yes, I applied")
                textColor: "white"
                fill: Theme.accent
                outline: "transparent"
                onClicked: card.confirm()
            }
        }
    }
}
