import QtQuick
import Pellora

// The body of the bridge's first-match panel: the previewed job (logo, title, company,
// location, then its match badge and role chip), or, without one, a note that the inbox
// loads on entry. Every text is the server's, shown as plain text.
//
// Positioners, not layouts: the title's height follows its width, and a layout here kept
// the height of the title's first, narrower pass, so the text spilled over the badges.
Column {
    id: body

    // OnboardingCompletionBridgeViewModel.previewJob; empty when there is none.
    property var job: ({})
    readonly property bool hasJob: job.id !== undefined

    spacing: 14

    Item {
        width: body.width
        height: Math.max(logo.height, heading.implicitHeight)
        visible: body.hasJob
        CompanyLogoView {
            id: logo
            url: body.job.logoUrl || ""
            companyName: body.job.companyName || ""
            size: 42
        }
        Column {
            id: heading
            x: logo.width + 12
            width: parent.width - x
            spacing: 4
            Text {
                objectName: "onboarding.bridge.jobTitle"
                width: parent.width
                text: body.job.title || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font(16, Font.Bold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "onboarding.bridge.jobCompany"
                width: parent.width
                text: body.job.companyName || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                elide: Text.ElideRight
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textSecondary
            }
            Text {
                objectName: "onboarding.bridge.jobLocation"
                width: parent.width
                text: body.job.location || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
    }
    Row {
        visible: body.hasJob
        spacing: 8
        // The match badge: a still orb and the score, or "Scoring soon".
        Rectangle {
            width: badge.implicitWidth + 18
            height: badge.implicitHeight + 10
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
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: Theme.font(11, Font.Bold)
                    color: Theme.agentAccentBright
                }
            }
        }
        Rectangle {
            width: Math.min(role.implicitWidth + 16, body.width / 2)
            height: role.implicitHeight + 10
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
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                elide: Text.ElideRight
                font: Theme.font(11, Font.DemiBold)
                color: Theme.textSecondary
            }
        }
    }

    Column {
        width: body.width
        visible: !body.hasJob
        spacing: 8
        Text {
            width: parent.width
            text: qsTr("Your filtered inbox is ready")
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            font: Theme.font(16, Font.Bold)
            color: Theme.textPrimary
        }
        Text {
            width: parent.width
            text: qsTr("Pellora will load your first matches when you enter the app.")
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            font: Theme.font(13)
            color: Theme.textSecondary
        }
    }
}
