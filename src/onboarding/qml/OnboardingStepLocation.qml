import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The location step: one of three scopes. Clicking the selected card confirms it too.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared("location")
    }
    OnboardingInitialFocus { target: cards.count > 0 ? cards.itemAt(0) : null }

    OnboardingStepHeader {
        title: qsTr("Where are you looking for jobs?")
        subtitle: qsTr("We track thousands of companies across these regions.")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            id: cards
            model: [
                { raw: "us", title: qsTr("US Only"), subtitle: qsTr("Jobs in the United States"), icon: "flag" },
                { raw: "non_us", title: qsTr("Non-US"), subtitle: qsTr("Jobs outside the United States"), icon: "globe" },
                { raw: "all", title: qsTr("Worldwide"), subtitle: qsTr("All regions worldwide"), icon: "globe" }
            ]
            delegate: PremiumRadioCard {
                required property var modelData
                objectName: "onboarding.location." + modelData.raw
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                title: modelData.title
                subtitle: modelData.subtitle
                icon.name: modelData.icon
                isSelected: step.wizard.locationFilter === modelData.raw
                onClicked: step.wizard.locationFilter = modelData.raw
            }
        }
    }
}
