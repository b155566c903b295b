import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora
import Pellora.Core

// The feature tour: the progress header, the step card and the footer (Skip or Close tour,
// Back, Continue). Its state, analytics and store calls are the FeatureTutorialController's;
// this is layout. Steps change in a StackView that slides and fades them (40 px the way the
// tour moves), at once under reduced motion. Tab reaches every button, Return presses the
// focused one; Continue takes the focus as a step comes, so Return moves the tour on.
FocusScope {
    id: tour

    property alias appState: tourController.appState
    property alias isReplay: tourController.isReplay
    // "onboarding", "whats_new", "help" or "settings".
    property alias entrySource: tourController.entrySource
    readonly property FeatureTutorialController controller: tourController
    readonly property bool reducedMotion: Theme.prefersReducedMotion
    // Continue takes the focus as soon as it can be pressed (the practice done).
    readonly property bool canContinue: tourController.canContinue
    onCanContinueChanged: if (canContinue) continueButton.forceActiveFocus()

    // A replay's Done or Close tour: its host closes it.
    signal replayFinished()

    objectName: "feature-tutorial"
    focus: true

    FeatureTutorialController {
        id: tourController
        window: tour.Window.window
        onReplayFinished: tour.replayFinished()
        onCurrentStepChanged: tour.showStep()
    }

    // Whichever window or popup shows a replay counts as the tour's for the practice's keys.
    Loader {
        active: tourController.isReplay
        sourceComponent: FeatureTutorialWindowIdentifierInstaller {}
    }

    Component.onCompleted: {
        stack.push(stepPage, { step: tourController.currentStep, controller: tourController }, StackView.Immediate)
        tourController.appear()
        continueButton.forceActiveFocus()
    }

    function showStep() {
        const operation = reducedMotion ? StackView.Immediate : StackView.Transition
        stack.replace(null, stepPage, { step: tourController.currentStep, controller: tourController }, operation)
        // Back keeps the keys that pressed it, to go back again; where it hides (the first
        // step) the window's keeper hands them on to the next control, Continue.
        if (continueButton.enabled && !backButton.activeFocus)
            continueButton.forceActiveFocus()
    }

    Component {
        id: stepPage
        FeatureTutorialStepPage {}
    }

    // --- backdrop ---

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: tour.width / 2
                centerY: 0
                centerRadius: 500
                focalX: tour.width / 2
                focalY: 0
                focalRadius: 100
                GradientStop { position: 0; color: Theme.withOpacity(Theme.accent, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: tour.width; y: 0 }
            PathLine { x: tour.width; y: tour.height }
            PathLine { x: 0; y: tour.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // --- content column ---

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 760)
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 24
            spacing: 8

            RowLayout {
                objectName: "feature-tutorial-progress"
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: tourController.stepCount
                    delegate: Item {
                        id: segment
                        required property int index
                        readonly property bool reached: index <= tourController.currentStep
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 6
                        SoftShadow {
                            anchors.fill: parent
                            cornerRadius: 3
                            color: Theme.withOpacity(Theme.accent, 0.4)
                            blur: 4
                            visible: segment.reached
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: Theme.bgSurface
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            opacity: segment.reached ? 1 : 0
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Theme.accent }
                                GradientStop { position: 1; color: Theme.accentHover }
                            }
                            Behavior on opacity {
                                enabled: !tour.reducedMotion
                                NumberAnimation { duration: Theme.standardAnimation.duration }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "feature-tutorial-progress-text"
                Layout.alignment: Qt.AlignHCenter
                text: tourController.progressText
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        // The step card.
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 680 + 64
            Layout.preferredHeight: 480 + 64
            Layout.fillHeight: true
            Layout.maximumHeight: 480 + 64

            SoftShadow {
                anchors.fill: card
                cornerRadius: 12
                color: Qt.rgba(0, 0, 0, 0.2)
                blur: 16
                offsetY: 6
            }
            Rectangle {
                id: card
                anchors.fill: parent
                radius: 12
                color: Theme.withOpacity(Theme.bgContent, 0.95)
                border.width: 1
                border.color: Theme.borderSubtle
            }
            StackView {
                id: stack
                objectName: "feature-tutorial-steps"
                anchors.fill: parent
                anchors.margins: 32
                clip: true
                focus: false

                replaceEnter: Transition {
                    ParallelAnimation {
                        NumberAnimation {
                            property: "x"
                            from: tourController.goingForward ? 40 : -40
                            to: 0
                            duration: Theme.standardAnimation.duration
                            easing.type: Easing.OutCubic
                        }
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.standardAnimation.duration }
                    }
                }
                replaceExit: Transition {
                    ParallelAnimation {
                        NumberAnimation {
                            property: "x"
                            from: 0
                            to: tourController.goingForward ? -40 : 40
                            duration: Theme.standardAnimation.duration
                            easing.type: Easing.OutCubic
                        }
                        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.standardAnimation.duration }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        // The footer.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.bottomMargin: 32
            spacing: 8

            TourButton {
                id: skipButton
                objectName: "feature-tutorial-skip"
                visible: tourController.showsSkip
                text: tourController.skipTitle
                focusRadius: 4
                onClicked: tourController.skip()
                contentItem: Text {
                    text: skipButton.text
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Medium)
                    color: Theme.textMuted
                    padding: 4
                }
            }
            TourButton {
                id: backButton
                objectName: "feature-tutorial-back"
                visible: tourController.showsBack
                text: qsTr("Back")
                onClicked: tourController.back()
                contentItem: Item {
                    implicitWidth: backLabel.implicitWidth + 24
                    implicitHeight: backLabel.implicitHeight + 20
                    TutorialLabel {
                        id: backLabel
                        anchors.centerIn: parent
                        symbol: "chevron.left"
                        text: backButton.text
                        spacing: 4
                        font: Theme.bodyFont
                        symbolSize: 12
                        color: backButton.hovered ? Theme.textPrimary : Theme.textSecondary
                        Behavior on color {
                            enabled: !tour.reducedMotion
                            ColorAnimation { duration: Theme.microAnimation.duration }
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            TourButton {
                id: continueButton
                objectName: "feature-tutorial-continue"
                text: tourController.continueTitle
                enabled: tourController.canContinue
                onClicked: tourController.proceed()
                contentItem: Item {
                    implicitWidth: continueLabel.implicitWidth + 48
                    implicitHeight: continueLabel.implicitHeight + 24
                    SoftShadow {
                        anchors.fill: parent
                        cornerRadius: 8
                        visible: continueButton.enabled
                        color: Theme.withOpacity(Theme.accent, continueButton.hovered ? 0.5 : 0.3)
                        blur: continueButton.hovered ? 12 : 6
                        offsetY: 2
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        visible: continueButton.enabled
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.accent }
                            GradientStop { position: 1; color: Theme.accentHover }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        visible: !continueButton.enabled
                        color: Theme.withOpacity(Theme.accent, 0.4)
                    }
                    Row {
                        id: continueLabel
                        anchors.centerIn: parent
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: continueButton.text
                            textFormat: Text.PlainText
                            font: Theme.headlineFont
                            color: "white"
                        }
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !tourController.isLastStep
                            name: "chevron.right"
                            size: 12
                            color: "white"
                        }
                    }
                }
            }
        }
    }
}
