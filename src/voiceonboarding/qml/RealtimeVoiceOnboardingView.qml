import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The wizard's voice step: the introduction, the call, the loading screens, the summary
// review and the failure, one at a time by the flow's phase. It hands control back only
// through `useForm()` and `completed(autoAppliedSummary)`.
ColumnLayout {
    id: view

    property VoiceOnboardingViewModel flow: VoiceOnboardingViewModel {}
    signal useForm()
    signal completed(bool autoAppliedSummary)

    spacing: 20
    Component.onCompleted: flow.appeared()
    Component.onDestruction: flow.disappeared()

    Connections {
        target: view.flow
        function onUseForm() { view.useForm() }
        function onCompleted(autoAppliedSummary) { view.completed(autoAppliedSummary) }
    }

    Loader {
        id: content
        objectName: "voice.v3.screen"
        Layout.fillWidth: true
        sourceComponent: ({
            intro: introScreen, connecting: loadingScreen, calling: callScreen, saving: loadingScreen,
            writingSummary: loadingScreen, summary: summaryScreen, failed: failedScreen
        })[view.flow.phase] || null
        opacity: 0
        onLoaded: if (!Theme.prefersReducedMotion) fadeIn.restart(); else opacity = 1
        NumberAnimation { id: fadeIn; target: content; property: "opacity"; from: 0; to: 1; duration: 200 }
    }

    Component {
        id: introScreen
        ColumnLayout {
            spacing: 22
            RowLayout {
                spacing: 18
                VoiceOrbView {
                    objectName: "voice.v3.intro-orb"
                    size: 132
                    level: 0.12
                    isAgentSpeaking: false
                    label: qsTr("Pellora voice agent")
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ReadableText {
                        heading: true
                        Layout.fillWidth: true
                        text: qsTr("Talk to Pellora")
                        textFormat: Text.PlainText
                        font: Theme.onboardingTitle
                        color: Theme.textPrimary
                    }
                    ReadableText {
                        Layout.fillWidth: true
                        text: qsTr("Have a short conversation with the job-search agent. Pellora will turn it into your first filters before showing live roles.")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Theme.onboardingSubtitle
                        color: Theme.textSecondary
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: previews.implicitHeight + 32
                radius: 8
                color: Theme.withOpacity(Theme.bgElevated, 0.45)
                border.width: 1
                border.color: Theme.borderSubtle
                ColumnLayout {
                    id: previews
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Repeater {
                        model: [qsTr("What kind of roles are you targeting?"), qsTr("Do you need sponsorship?"),
                                qsTr("Any companies, compensation, or dealbreakers I should remember?")]
                        RowLayout {
                            required property string modelData
                            Layout.fillWidth: true
                            spacing: 10
                            PelloraOrb { size: 12; pulses: false; Layout.alignment: Qt.AlignTop; Layout.topMargin: 3 }
                            ReadableText {
                                Layout.fillWidth: true
                                text: modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font: Theme.bodyFont
                                color: Theme.textPrimary
                            }
                        }
                    }
                }
            }
            RowLayout {
                spacing: 12
                VoiceActionButton {
                    objectName: "voice.v3.start-call"
                    text: qsTr("Start voice call")
                    symbol: "mic.fill"
                    fillFrom: Theme.agentAccent
                    fillTo: Theme.agentAccentStrong
                    enabled: view.flow.introActionsArmed
                    onClicked: view.flow.startCallPressed()
                }
                VoiceActionButton {
                    objectName: "voice.v3.use-form"
                    text: qsTr("Set up with a quick form instead")
                    symbol: "list.bullet.rectangle"
                    textColor: Theme.textPrimary
                    outline: Theme.borderDefault
                    enabled: view.flow.introActionsArmed
                    onClicked: view.flow.useFormPressed()
                }
            }
        }
    }

    Component {
        id: callScreen
        ColumnLayout {
            spacing: 18
            VoiceOrbView {
                objectName: "voice.v3.call-orb"
                Layout.alignment: Qt.AlignHCenter
                size: 260
                level: view.flow.agentSpeaking ? 0.7 : 0.05
                isAgentSpeaking: view.flow.agentSpeaking
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                ReadableText {
                    heading: true
                    objectName: "voice.v3.call-title"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: view.flow.callTitle
                    textFormat: Text.PlainText
                    font: Theme.onboardingTitle
                    color: Theme.textPrimary
                }
                ReadableText {
                    objectName: "voice.v3.call-subtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: view.flow.callSubtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.onboardingSubtitle
                    color: Theme.textSecondary
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                VoiceActionButton {
                    objectName: "voice.v3.mute"
                    text: view.flow.isMuted ? qsTr("Unmute") : qsTr("Mute")
                    symbol: view.flow.isMuted ? "mic.slash.fill" : "mic.fill"
                    textColor: Theme.textPrimary
                    outline: Theme.borderDefault
                    onClicked: view.flow.toggleMute()
                }
                VoiceActionButton {
                    objectName: "voice.v3.end-call"
                    text: qsTr("End call")
                    symbol: "phone.down.fill"
                    fillFrom: Theme.danger
                    fillTo: Theme.danger
                    onClicked: view.flow.endCallPressed()
                }
            }
        }
    }

    Component {
        id: loadingScreen
        ColumnLayout {
            spacing: 14
            Item { implicitHeight: 28 }
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: visible }
            ReadableText {
                heading: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: view.flow.loadingTitle
                textFormat: Text.PlainText
                font: Theme.onboardingTitle
                color: Theme.textPrimary
            }
            ReadableText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: view.flow.loadingSubtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.onboardingSubtitle
                color: Theme.textSecondary
            }
            Item { implicitHeight: 28 }
        }
    }

    Component {
        id: failedScreen
        ColumnLayout {
            spacing: 16
            RowLayout {
                spacing: 12
                SymbolImage { name: "exclamationmark.triangle.fill"; size: 22; color: Theme.warning }
                ReadableText {
                    heading: true
                    text: qsTr("Voice is unavailable")
                    textFormat: Text.PlainText
                    font: Theme.onboardingTitle
                    color: Theme.textPrimary
                }
            }
            ReadableText {
                objectName: "voice.v3.failure"
                Layout.fillWidth: true
                text: view.flow.failureMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.onboardingSubtitle
                color: Theme.textSecondary
            }
            RowLayout {
                spacing: 12
                // A finished call whose save failed: its answers are still here to send.
                VoiceActionButton {
                    objectName: "voice.v3.retry-save"
                    visible: view.flow.canRetrySave
                    text: qsTr("Retry saving")
                    fillFrom: Theme.agentAccent
                    fillTo: Theme.agentAccent
                    onClicked: view.flow.retrySave()
                }
                VoiceActionButton {
                    objectName: "voice.v3.try-again"
                    text: qsTr("Try again")
                    fillFrom: Theme.agentAccent
                    fillTo: Theme.agentAccent
                    onClicked: view.flow.tryAgain()
                }
                VoiceActionButton {
                    objectName: "voice.v3.tap-through"
                    text: qsTr("Tap through instead")
                    textColor: Theme.textPrimary
                    outline: Theme.borderDefault
                    onClicked: view.flow.tapThrough()
                }
            }
        }
    }

    Component {
        id: summaryScreen
        VoiceSummaryView { flow: view.flow }
    }
}
