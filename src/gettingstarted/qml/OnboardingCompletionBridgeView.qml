import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora
import Pellora.Core

// The full-window screen between the end of onboarding and the rest of the application:
// the job search is ready (live jobs, resume, alerts), a preview of one job, an optional
// tour, and two ways on, "Take tour" and "Start browsing". It loads nothing and starts no
// work; what it shows and does is its model's, over the application store.
//
// The content is centred with room above and below; a window too short for it scrolls
// rather than cutting off the buttons. The keyboard starts on "Start browsing".
Item {
    id: screen

    property QtObject appState: null
    // The root route shows this screen (false while it fades out after a choice).
    property bool current: false

    readonly property OnboardingCompletionBridgeViewModel bridge: bridgeModel
    readonly property bool shown: current && visible

    OnboardingCompletionBridgeViewModel {
        id: bridgeModel
        store: screen.appState
        shown: screen.shown
    }
    onShownChanged: if (shown) startBrowsing.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }
    // A soft accent glow from the middle of the top edge.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: screen.width / 2; centerY: 0; centerRadius: 560
                focalX: centerX; focalY: centerY; focalRadius: 120
                GradientStop { position: 0; color: Theme.withOpacity(Theme.accent, 0.09) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: screen.width; y: 0 }
            PathLine { x: screen.width; y: screen.height }
            PathLine { x: 0; y: screen.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 56)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Keeps the control the keyboard reaches in view.
        function reveal(item) {
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            if (top < contentY)
                contentY = Math.max(0, top - 12)
            else if (top + item.height > contentY + height)
                contentY = Math.min(contentHeight - height, top + item.height + 12 - height)
        }

        ColumnLayout {
            id: content
            width: Math.min(760, scroller.width - 72)
            x: (scroller.width - width) / 2
            y: Math.max(28, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 22

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                Rectangle {
                    implicitWidth: 58
                    implicitHeight: 58
                    radius: 29
                    color: Theme.withOpacity(Theme.agentAccent, 0.13)
                    PelloraOrb { objectName: "onboarding.bridge.orb"; anchors.centerIn: parent; size: 30; pulses: true }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Your job search is ready")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(34, Font.Bold)
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Pellora has your preferences, favorite companies, and live jobs queued up.")
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        wrapMode: Text.Wrap
                        font: Theme.font(14, Font.Medium)
                        color: Theme.textSecondary
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                CompletionBridgePanel {
                    objectName: "onboarding.bridge.readiness"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    heading: qsTr("Ready now")
                    CompletionBridgeReadinessRow {
                        objectName: "onboarding.bridge.liveJobs"
                        Layout.fillWidth: true
                        icon: "briefcase.fill"
                        title: qsTr("Live jobs")
                        detail: bridgeModel.liveJobsDetail
                        tint: Theme.accent
                    }
                    CompletionBridgeReadinessRow {
                        objectName: "onboarding.bridge.resume"
                        Layout.fillWidth: true
                        icon: "doc.text.magnifyingglass"
                        title: qsTr("Resume")
                        detail: bridgeModel.resumeReadinessDetail
                        tint: Theme.agentAccentBright
                    }
                    CompletionBridgeReadinessRow {
                        objectName: "onboarding.bridge.alerts"
                        Layout.fillWidth: true
                        icon: "bell.badge.fill"
                        title: qsTr("Alerts")
                        detail: bridgeModel.alertsDetail
                        ready: bridgeModel.alertsChosen
                        tint: Theme.warning
                    }
                }
                CompletionBridgePanel {
                    objectName: "onboarding.bridge.firstMatch"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    heading: qsTr("First match")
                    CompletionBridgeTopMatch {
                        Layout.fillWidth: true
                        job: bridgeModel.previewJob
                    }
                }
            }

            // Information only: it takes no clicks.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: tour.implicitHeight + 28
                radius: 12
                color: Theme.withOpacity(Theme.bgContent, 0.82)
                border.width: 1
                border.color: Theme.borderSubtle
                RowLayout {
                    id: tour
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 14
                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 10
                        color: Theme.bgElevated
                        SymbolImage { anchors.centerIn: parent; name: "keyboard"; size: 18; color: Theme.accentHover }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("Optional 60-second tour")
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            wrapMode: Text.Wrap
                            font: Theme.font(14, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("See filters, command search, triage shortcuts, and alerts before browsing.")
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            wrapMode: Text.Wrap
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                CompletionBridgeActionButton {
                    objectName: "onboarding.bridge.tour"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("Take tour")
                    symbol: "play.circle"
                    onClicked: bridgeModel.takeTour()
                    onActiveFocusChanged: if (activeFocus) scroller.reveal(this)
                }
                CompletionBridgeActionButton {
                    id: startBrowsing
                    objectName: "onboarding.bridge.startBrowsing"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    primary: true
                    text: qsTr("Start browsing")
                    symbol: "arrow.right"
                    onClicked: bridgeModel.startBrowsing()
                    onActiveFocusChanged: if (activeFocus) scroller.reveal(this)
                }
            }
        }
    }
}
