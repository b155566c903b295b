import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The onboarding wizard: the flag gate while the account's gates are unknown, otherwise the
// header with its progress, the step on screen and the footer. All state is the wizard
// view model's; this file only lays it out and reports when it comes and goes.
Item {
    id: root

    required property OnboardingWizardViewModel wizard

    Component.onCompleted: {
        wizard.start()
        Qt.callLater(showDisplayedStep)
    }
    Component.onDestruction: wizard.stop()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }
    // A glow from the top edge's centre.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width / 2; centerY: 0
                focalX: centerX; focalY: 0
                centerRadius: 500
                focalRadius: 100
                GradientStop { position: 0; color: Theme.withOpacity(Theme.accent, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // --- the flag gate ---
    ColumnLayout {
        objectName: "onboarding.gate"
        visible: root.wizard.showsFlagGate
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(1120, root.width)
        height: root.height
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 24
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: 9
                    Rectangle {
                        Layout.fillWidth: true
                        height: 6
                        radius: 3
                        color: Theme.bgSurface
                    }
                }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Preparing your onboarding")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
        Item { Layout.fillHeight: true }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 14
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: root.wizard.showsFlagGate
                palette.dark: Theme.agentAccent
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Welcome to pellora")
                textFormat: Text.PlainText
                font: Theme.onboardingTitle
                color: Theme.textPrimary
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Personalizing your setup — this takes a moment.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.onboardingSubtitle
                color: Theme.textSecondary
            }
        }
        Item { Layout.fillHeight: true }
    }

    // --- the wizard ---
    ColumnLayout {
        id: body
        objectName: "onboarding.wizard"
        visible: !root.wizard.showsFlagGate
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(1120, root.width)
        height: root.height
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 24
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: root.wizard.activeSteps.length
                    Rectangle {
                        required property int index
                        readonly property bool reached: index <= root.wizard.position
                        Layout.fillWidth: true
                        height: 6
                        radius: 3
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: reached ? Theme.accent : Theme.bgSurface }
                            GradientStop { position: 1; color: reached ? Theme.accentHover : Theme.bgSurface }
                        }
                    }
                }
            }
            Text {
                objectName: "onboarding.container.stepCounter"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Step %1 of %2").arg(root.wizard.position + 1).arg(root.wizard.activeSteps.length)
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }

        StackView {
            id: stack
            objectName: "onboarding.container.content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // Only the frame the steps slide in: Qt Quick hands a reader every StackView as a
            // nameless layered pane, said again at each step. The step's own nodes stand
            // in its place.
            Accessible.ignored: true

            readonly property bool reduceMotion: Theme.prefersReducedMotion
            readonly property int rise: root.wizard.goingForward ? 14 : -14

            replaceEnter: Transition {
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.reduceMotion ? 200 : 240 }
                    NumberAnimation { property: "y"; from: stack.reduceMotion ? 0 : stack.rise; to: 0; duration: stack.reduceMotion ? 0 : 240; easing.type: Easing.OutCubic }
                }
            }
            replaceExit: Transition {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
            }
        }

        Text {
            objectName: "onboarding.container.error"
            visible: root.wizard.completionError.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            horizontalAlignment: Text.AlignRight
            text: root.wizard.completionError
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.danger
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.bottomMargin: 32
            Layout.topMargin: 8

            PremiumButtonStyle {
                id: back
                objectName: "onboarding.container.back"
                visible: root.wizard.showsBackButton
                enabled: !root.wizard.isSaving
                         && !(root.wizard.displayedStep === "favoriteCompanies" && root.wizard.isFavoriteCompanyStepBusy)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Back")
                onClicked: root.wizard.goBack()
                contentItem: Rectangle {
                    implicitWidth: backLabel.implicitWidth + 24
                    implicitHeight: backLabel.implicitHeight + 20
                    color: "transparent"
                    radius: 6
                    border.width: back.visualFocus ? 2 : 0
                    border.color: Theme.keyboardFocus
                    Text {
                        id: backLabel
                        anchors.centerIn: parent
                        text: "‹ " + qsTr("Back")
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: back.hovered ? Theme.textPrimary : Theme.textSecondary
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "onboarding.container.continue-hint"
                visible: root.wizard.footerShowsContinue && !root.wizard.canContinue
                Layout.rightMargin: 12
                text: qsTr("Select at least one to continue")
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textMuted
            }
            OnboardingPrimaryButton {
                objectName: "onboarding.container.continue"
                visible: root.wizard.footerShowsContinue
                enabled: root.wizard.canContinue && !root.wizard.isSaving
                busy: root.wizard.isSaving
                showsChevron: !root.wizard.isLastPosition
                text: root.wizard.isLastPosition ? qsTr("Finish") : qsTr("Continue")
                onClicked: root.wizard.goForward()
            }
        }
    }

    // Return continues from the question steps while the keys are not on a button (the
    // window's PressKeys gives a focused card or button its Return, before any shortcut):
    // a shortcut, since it is heard wherever the keys are in the window. As every default,
    // it takes only a plain Return or Enter that is not held: the sequences match no
    // modified key, and an auto-repeat does not activate it.
    Shortcut {
        sequences: ["Return", "Enter"]
        autoRepeat: false
        enabled: root.visible && !root.wizard.showsFlagGate && root.wizard.footerShowsContinue
                 && root.wizard.canContinue && !root.wizard.isSaving
                 && !(root.Window.activeFocusItem instanceof T.AbstractButton)
        onActivated: root.wizard.goForward()
    }

    Component { id: rolesStep; OnboardingStepRoles { wizard: root.wizard } }
    Component { id: modalityStep; OnboardingStepModality { wizard: root.wizard } }
    Component { id: locationStep; OnboardingStepLocation { wizard: root.wizard } }
    Component { id: workAuthStep; OnboardingStepWorkAuth { wizard: root.wizard } }
    Component { id: experienceStep; OnboardingStepExperienceRange { wizard: root.wizard } }
    Component {
        id: voiceStep
        RealtimeVoiceOnboardingView {
            onUseForm: root.wizard.voiceToTap()
            onCompleted: autoAppliedSummary => root.wizard.voiceCompleted(autoAppliedSummary)
        }
    }
    Component { id: favoritesStep; OnboardingStepFavoriteCompanies { wizard: root.wizard } }
    Component { id: previewStep; OnboardingStepHuntPreview { preview: root.wizard.huntPreview } }
    Component { id: alertsStep; OnboardingStepPushPermission { alerts: root.wizard.alertsStep } }
    Component { id: resumeStep; OnboardingStepResume { step: root.wizard.resumeStep } }

    // Each step sits in a scrolling column as wide as the step allows, centred.
    Component {
        id: stepPage
        Flickable {
            id: page
            property string stepName
            contentWidth: width
            contentHeight: Math.max(height, holder.implicitHeight + 56)
            boundsBehavior: Flickable.StopAtBounds
            FocusInView { id: keysInView; target: page }
            // A step's content can arrive after its keys (the preview's cards come in above its
            // Continue and push it down): while the page stands where the keys left it, the
            // control holding them is kept in view as the page grows.
            onContentHeightChanged: {
                const item = Window.window ? Window.window.activeFocusItem : null
                if (item && item === keysInView.lastFocused && keysInView.keysMovedFocus
                        && contentY === keysInView.revealedY)
                    keysInView.revealOnceLaidOut(item)
            }
            Loader {
                id: holder
                readonly property int maxWidth: root.wizard.contentMaxWidth
                width: Math.min(maxWidth, page.width) - 64
                x: (page.width - width) / 2
                y: Math.max(28, (page.height - implicitHeight) / 2)
                sourceComponent: ({
                    roles: rolesStep, modality: modalityStep, location: locationStep,
                    workAuthorization: workAuthStep, experienceRange: experienceStep, voiceIntro: voiceStep,
                    favoriteCompanies: favoritesStep, huntPreview: previewStep, pushPermission: alertsStep,
                    resumeUpload: resumeStep
                })[page.stepName] || null
            }
        }
    }

    function showDisplayedStep() {
        if (wizard.showsFlagGate)
            return
        const name = wizard.displayedStep
        if (stack.currentItem && stack.currentItem.stepName === name)
            return
        if (stack.depth === 0)
            stack.push(stepPage, { stepName: name }, StackView.Immediate)
        else
            stack.replace(stepPage, { stepName: name })
    }
    Connections {
        target: root.wizard
        function onChanged() { root.showDisplayedStep() }
    }
}
