import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The work-authorisation step: whether the user needs visa sponsorship. It only flags
// postings; no job is hidden by it.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard
    readonly property string sponsorshipDetail: qsTr("Flags postings that explicitly sponsor or don’t — most don’t say either way")

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared("workAuthorization")
    }
    OnboardingInitialFocus { target: sponsorshipToggle }

    OnboardingStepHeader {
        title: qsTr("Do you need visa sponsorship?")
        subtitle: qsTr("Every job still appears — Pellora flags postings that explicitly state whether they sponsor.")
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: explainer.implicitHeight + 32
        radius: 12
        color: Theme.withOpacity(Theme.bgElevated, 0.5)
        border.width: 1
        border.color: Theme.borderSubtle
        RowLayout {
            id: explainer
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16
            Rectangle {
                width: 64
                height: 64
                radius: 12
                color: Theme.withOpacity(Theme.warning, 0.08)
                SymbolImage {
                    anchors.centerIn: parent
                    name: "building.2"
                    size: 28
                    color: Theme.withOpacity(Theme.warning, 0.7)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTr("What does visa sponsorship mean?")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: Theme.font(16, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Choose this when an employer would need to sponsor or transfer a work visa for you.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Example: You’re applying in the U.S. and need an employer to sponsor or transfer an H-1B visa.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
        }
    }
    PremiumSettingsCard {
        Layout.fillWidth: true
        title: qsTr("SPONSORSHIP")
        PremiumToggle {
            id: sponsorshipToggle
            objectName: "onboarding.workAuthorization.toggle"
            Layout.fillWidth: true
            width: parent ? parent.width : implicitWidth
            focusPolicy: Qt.StrongFocus
            tint: Theme.warning
            isOn: step.wizard.needsSponsorship
            setIsOn: function(value) { step.wizard.needsSponsorship = value }
            text: qsTr("I need visa sponsorship")
            // The line under the label: the toggle's node stands for all its label shows.
            Accessible.description: step.sponsorshipDetail
            label: Component {
                ColumnLayout {
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("I need visa sponsorship")
                        textFormat: Text.PlainText
                        font: Theme.font(14, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: step.sponsorshipDetail
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        text: qsTr("Not sure? You can change this later in Filters.")
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: Theme.captionFont
        color: Theme.textMuted
    }
}
