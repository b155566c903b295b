import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The review of a call summary: what was discussed, the filters that will be saved, the
// companies that will be followed, an error line after a failed save, and Continue.
ColumnLayout {
    id: summary

    required property VoiceOnboardingViewModel flow

    spacing: 18

    component Heading: ReadableText {
        heading: true
        textFormat: Text.PlainText
        font: Theme.font(15, Font.DemiBold)
        color: Theme.textSecondary
    }
    component SummaryRow: RowLayout {
        property string symbol
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 10
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 18
            name: parent.symbol
            size: 13
            color: Theme.agentAccentBright
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            ReadableText { text: label; textFormat: Text.PlainText; font: Theme.captionFont; color: Theme.textMuted }
            ReadableText {
                Layout.fillWidth: true
                text: value
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
        }
    }

    ColumnLayout {
        spacing: 8
        ReadableText {
            heading: true
            text: qsTr("Your call summary")
            textFormat: Text.PlainText
            font: Theme.onboardingTitle
            color: Theme.textPrimary
        }
        ReadableText {
            Layout.fillWidth: true
            text: qsTr("Pellora turned the conversation into your first search profile.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.onboardingSubtitle
            color: Theme.textSecondary
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: discussed.implicitHeight + 32
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.55)
        border.width: 1
        border.color: Theme.borderSubtle
        ColumnLayout {
            id: discussed
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            Heading { text: qsTr("What we discussed") }
            ReadableText {
                objectName: "voice.v3.summary.narrative"
                Layout.fillWidth: true
                text: summary.flow.summaryNarrative
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.2
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: filters.implicitHeight + 32
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.35)
        ColumnLayout {
            id: filters
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Heading { text: qsTr("Your filters") }
            SummaryRow {
                objectName: "voice.v3.summary.roles"
                symbol: "briefcase.fill"
                label: qsTr("Roles")
                value: summary.flow.summaryRoles
            }
            SummaryRow {
                objectName: "voice.v3.summary.location"
                symbol: "location.fill"
                label: qsTr("Location")
                value: summary.flow.summaryLocation
            }
            SummaryRow {
                objectName: "voice.v3.summary.sponsorship"
                visible: summary.flow.summarySponsorship
                symbol: "doc.text.fill"
                label: qsTr("Sponsorship")
                value: qsTr("Pellora will highlight sponsorship evidence")
            }
        }
    }
    ColumnLayout {
        visible: summary.flow.summaryCompanies.length > 0
        Layout.fillWidth: true
        spacing: 10
        Heading { text: qsTr("Companies you mentioned") }
        FlowLayout {
            objectName: "voice.v3.summary.companies"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: summary.flow.summaryCompanies
                Rectangle {
                    id: chipBox
                    required property string modelData
                    required property int index
                    objectName: "voice.v3.summary.company." + index
                    implicitWidth: chip.implicitWidth + 20
                    implicitHeight: chip.implicitHeight + 12
                    radius: height / 2
                    color: Theme.agentAccentTint
                    border.width: 1
                    border.color: Theme.agentAccentRing
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData
                    // A name wider than the row is cut short inside its chip, never past it.
                    Text {
                        id: chip
                        objectName: "voice.v3.summary.company-name"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, chipBox.width - 20)
                        elide: Text.ElideRight
                        text: chipBox.modelData
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.Medium)
                        color: Theme.textPrimary
                    }
                }
            }
        }
    }
    ReadableText {
        objectName: "voice.v3.summary.error"
        visible: summary.flow.summaryErrorMessage !== ""
        Layout.fillWidth: true
        text: summary.flow.summaryErrorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.captionFont
        color: Theme.danger
    }
    OnboardingPrimaryButton {
        objectName: "voice.v3.summary.continue"
        Layout.fillWidth: true
        fillsWidth: true
        showsChevron: true
        text: qsTr("Continue")
        onClicked: summary.flow.continueSummary()
    }
}
