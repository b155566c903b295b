import QtQuick
import QtQuick.Layouts
import Pellora

// The body of the bridge's first-match panel: the previewed job (logo, title, company,
// location, then its match badge and role chip), or, without one, a note that the inbox
// loads on entry. Every text is the server's, shown as plain text.
ColumnLayout {
    id: body

    // OnboardingCompletionBridgeViewModel.previewJob; empty when there is none.
    property var job: ({})
    readonly property bool hasJob: job.id !== undefined

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        visible: body.hasJob
        spacing: 12
        CompanyLogoView {
            Layout.alignment: Qt.AlignTop
            url: body.job.logoUrl || ""
            companyName: body.job.companyName || ""
            size: 42
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "onboarding.bridge.jobTitle"
                Layout.fillWidth: true
                text: body.job.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font(16, Font.Bold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "onboarding.bridge.jobCompany"
                Layout.fillWidth: true
                text: body.job.companyName || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textSecondary
            }
            Text {
                objectName: "onboarding.bridge.jobLocation"
                Layout.fillWidth: true
                text: body.job.location || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: body.hasJob
        spacing: 8
        // The match badge: a still orb and the score, or "Scoring soon".
        Rectangle {
            implicitWidth: badge.implicitWidth + 18
            implicitHeight: badge.implicitHeight + 10
            radius: height / 2
            color: Theme.withOpacity(Theme.agentAccent, 0.12)
            Row {
                id: badge
                anchors.centerIn: parent
                spacing: 5
                PelloraOrb { anchors.verticalCenter: parent.verticalCenter; size: 11 }
                Text {
                    objectName: "onboarding.bridge.matchBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    text: body.job.matchBadge || ""
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.Bold)
                    color: Theme.agentAccentBright
                }
            }
        }
        Rectangle {
            Layout.maximumWidth: body.width / 2
            implicitWidth: role.implicitWidth + 16
            implicitHeight: role.implicitHeight + 10
            radius: height / 2
            color: Theme.bgSurface
            Text {
                id: role
                objectName: "onboarding.bridge.jobFunction"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: Text.AlignVCenter
                text: body.job.functionName || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(11, Font.DemiBold)
                color: Theme.textSecondary
            }
        }
        Item { Layout.fillWidth: true }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: !body.hasJob
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: qsTr("Your filtered inbox is ready")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(16, Font.Bold)
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Pellora will load your first matches when you enter the app.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(13)
            color: Theme.textSecondary
        }
    }
}
