import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The experience step: years of professional experience from a menu, a suggestion read
// from the resume, and its own Finish button.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared("experienceRange")
    }
    OnboardingInitialFocus { target: picker }
    Component.onDestruction: wizard.stepDisappeared("experienceRange")

    OnboardingStepHeader {
        title: step.wizard.isOnboardedKnownTrue ? qsTr("Confirm your professional experience")
                                                : qsTr("How many years of professional experience do you have?")
        subtitle: qsTr("Tell Pellora your experience so eligible jobs can be personalized. Jobs without stated requirements remain visible.")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            objectName: "onboarding.experience.legacyNotice"
            visible: step.wizard.showsExperienceLegacyNotice
            Layout.fillWidth: true
            text: qsTr("Your earlier experience-level choice never changed your jobs or alerts. Choose years now to turn on the reliable filter.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.font(13)
            color: Theme.textSecondary
        }
        PremiumButtonStyle {
            id: picker
            objectName: "onboarding.experience.picker"
            Layout.fillWidth: true
            enabled: !step.wizard.experienceBusy
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.ComboBox
            Accessible.name: qsTr("Professional experience")
            Accessible.description: step.wizard.experienceSelectionText
            Keys.onReturnPressed: menu.open()
            Keys.onEnterPressed: menu.open()
            onClicked: menu.open()
            contentItem: Rectangle {
                implicitHeight: 44
                radius: 8
                color: Theme.withOpacity(Theme.bgElevated, 0.5)
                border.width: picker.activeFocus ? 2 : 1
                border.color: picker.activeFocus ? Theme.borderFocus
                                                 : step.wizard.experienceConfirmed ? Theme.accent : Theme.borderSubtle
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    text: step.wizard.experienceSelectionText
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.Medium)
                    color: Theme.textPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    text: "⇅"
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textSecondary
                    Accessible.ignored: true
                }
            }
            Menu {
                id: menu
                objectName: "onboarding.experience.menu"
                y: picker.height
                width: picker.width
                Repeater {
                    model: step.wizard.experienceChoiceTexts()
                    delegate: MenuItem {
                        id: yearItem
                        required property string modelData
                        required property int index
                        objectName: "onboarding.experience.years." + index
                        text: modelData
                        contentItem: Text {
                            text: yearItem.text
                            textFormat: Text.PlainText
                            font: Theme.bodyFont
                            color: Theme.textPrimary
                        }
                        onTriggered: step.wizard.chooseExperience(index)
                    }
                }
                MenuSeparator {}
                MenuItem {
                    id: preferNotItem
                    objectName: "onboarding.experience.preferNot"
                    text: qsTr("Prefer not to say")
                    contentItem: Text {
                        text: preferNotItem.text
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                    }
                    onTriggered: step.wizard.chooseExperience(undefined)
                }
            }
        }
        PremiumButtonStyle {
            objectName: "onboarding.experience.resumeSuggestion"
            visible: step.wizard.experienceSuggestionText.length > 0
            enabled: !step.wizard.experienceBusy
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: step.wizard.experienceSuggestionText
            onClicked: step.wizard.chooseSuggestedExperience()
            contentItem: Text {
                topPadding: 7
                bottomPadding: 7
                verticalAlignment: Text.AlignVCenter
                text: step.wizard.experienceSuggestionText
                textFormat: Text.PlainText
                font: Theme.font(13, Font.Medium)
                color: Theme.accent
            }
        }
    }
    OnboardingPrimaryButton {
        objectName: "onboarding.experience.continue"
        Layout.fillWidth: true
        fillsWidth: true
        busy: step.wizard.experienceBusy
        text: step.wizard.experienceBusy ? qsTr("Finishing...") : qsTr("Finish")
        enabled: step.wizard.experienceConfirmed && !step.wizard.experienceBusy
        onClicked: step.wizard.finishExperience()
    }
    Dialog {
        objectName: "onboarding.experience.saveError"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: step.wizard.showsExperienceSaveError
        title: qsTr("Couldn’t save experience")
        standardButtons: Dialog.Ok
        onClosed: step.wizard.dismissExperienceSaveError()
        header: Text {
            text: qsTr("Couldn’t save experience")
            textFormat: Text.PlainText
            padding: 16
            font: Theme.titleFont
            color: Theme.textPrimary
        }
        contentItem: Text {
            text: qsTr("Check your connection and try again. Your jobs will not change until this saves.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
    }
}
