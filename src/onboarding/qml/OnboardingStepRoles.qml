import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The roles step: fourteen role families as a two-column grid of cards; any number may be
// chosen. Every click goes through the wizard, which marks the answer confirmed.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard
    readonly property var families: wizard.roleFamilies()

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared("roles")
    }
    // Keyboard users start on the first card.
    OnboardingInitialFocus { target: cards.count > 0 ? cards.itemAt(0) : null }

    OnboardingStepHeader {
        title: qsTr("What roles interest you?")
        subtitle: qsTr("Pick all that apply. Pellora will use this to find live jobs before notifications or resume setup.")
    }
    Text {
        visible: step.wizard.wantedJobFunctions.length > 0
        text: qsTr("%n selected", "", step.wizard.wantedJobFunctions.length)
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.accent
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        rowSpacing: 12
        columnSpacing: 12
        Repeater {
            id: cards
            model: step.families
            delegate: PremiumButtonStyle {
                id: card
                required property var modelData
                required property int index

                objectName: "onboarding.roles." + modelData.raw
                Layout.fillWidth: true
                Layout.preferredWidth: 10
                focusPolicy: Qt.StrongFocus
                choice: "check"
                chosen: step.wizard.wantedJobFunctions.indexOf(modelData.raw) >= 0
                Accessible.role: Accessible.CheckBox
                Accessible.name: modelData.title
                onClicked: step.wizard.toggleJobFunction(modelData.raw)

                contentItem: Rectangle {
                    implicitHeight: 62
                    radius: 8
                    color: card.chosen ? Theme.withOpacity(card.modelData.color, 0.1)
                                       : card.hovered ? Theme.bgElevated : Theme.bgSurface
                    border.width: card.chosen ? 1.5 : 0
                    border.color: Theme.withOpacity(card.modelData.color, 0.5)
                    // The border tells the choice; the keyboard's ring goes just outside it.
                    FocusRing { shown: card.visualFocus }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 10
                        Rectangle {
                            width: 38
                            height: 38
                            radius: 6
                            color: Theme.withOpacity(card.modelData.color, card.chosen ? 0.3 : 0.18)
                            SymbolImage {
                                anchors.centerIn: parent
                                name: card.modelData.icon
                                size: 17
                                color: card.modelData.color
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: card.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(13, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Text {
                            visible: card.chosen
                            text: "✓"
                            textFormat: Text.PlainText
                            font: Theme.font(11, Font.Bold)
                            color: card.modelData.color
                        }
                    }
                }
            }
        }
    }
}
