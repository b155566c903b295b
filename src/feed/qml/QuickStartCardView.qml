import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The "First 60 Seconds" card at the top of New Jobs: three first steps (load the inbox,
// open a job, triage it with the keyboard) with their progress, the next one as a button,
// the three triage keys, and two ways to hide it for good. The steps are the store's
// first-run flags, read through its guide; the card keeps nothing and writes nothing, and
// what its buttons do is its host's. A signal nobody handles does nothing.
Item {
    id: card

    property QtObject appState: null
    readonly property QuickStartGuide guide: guideModel
    readonly property bool animates: !Theme.prefersReducedMotion

    signal dismiss()
    signal refresh()
    signal openFirstJob()
    signal takeFirstAction()

    objectName: "feed.quick-start"
    implicitHeight: body.implicitHeight + 12

    QuickStartGuide {
        id: guideModel
        store: card.appState
    }

    function runNextAction() {
        switch (guideModel.nextAction) {
        case "refresh": card.refresh(); break
        case "openFirstJob": card.openFirstJob(); break
        case "takeFirstAction": card.takeFirstAction(); break
        }
    }

    Rectangle {
        id: body
        x: 12
        y: 10
        width: card.width - 24
        implicitHeight: column.implicitHeight + 32
        height: implicitHeight
        radius: 8
        border.width: 1
        border.color: Theme.borderDefault
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Theme.bgContent }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.9) }
        }
        SoftShadow {
            anchors.fill: parent
            z: -1
            cornerRadius: 8
            blur: 10
            offsetY: 5
            color: Qt.rgba(0, 0, 0, 0.12)
        }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("First 60 Seconds")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.captionFont
                        color: Theme.accent
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Get set up in three quick steps")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.headlineFont
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Text {
                    objectName: "feed.quick-start.progress"
                    Layout.alignment: Qt.AlignTop
                    text: guideModel.completedSteps + "/" + guideModel.stepCount
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("%1 steps done").arg(text)
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: Theme.accent
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        radius: height / 2
                        color: Theme.withOpacity(Theme.accent, 0.14)
                    }
                }
                GuideButton {
                    id: closeButton
                    objectName: "feed.quick-start.dismiss"
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 18
                    implicitHeight: 18
                    text: qsTr("Dismiss quick start")
                    Accessible.description: qsTr("Hide the first-minute guide card")
                    onClicked: card.dismiss()
                    contentItem: SymbolImage {
                        name: "xmark.circle.fill"
                        size: 14
                        color: Theme.textMuted
                    }
                }
            }

            // The bar: the share of steps done, moving with each step.
            Rectangle {
                objectName: "feed.quick-start.bar"
                Layout.fillWidth: true
                implicitHeight: 5
                radius: 2.5
                color: Theme.bgElevated
                Rectangle {
                    objectName: "feed.quick-start.bar-fill"
                    height: parent.height
                    radius: parent.radius
                    color: Theme.accent
                    width: parent.width * guideModel.progress
                    Behavior on width {
                        enabled: card.animates && card.visible
                        NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
                    }
                }
            }

            // The rows are made again with each step done, which may be while New Jobs is
            // not on screen (a job opened from another folder): a positioner holds them, since
            // a hidden layout keeps removed items and reads them on its next resize.
            Column {
                id: guideSteps
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: guideModel.steps
                    RowLayout {
                        id: stepRow
                        required property var modelData
                        required property int index
                        objectName: "feed.quick-start.step." + (index + 1)
                        readonly property bool isComplete: modelData.isComplete
                        width: guideSteps.width
                        spacing: 8
                        Item {
                            implicitWidth: 16
                            implicitHeight: 16
                            SymbolImage {
                                anchors.centerIn: parent
                                visible: stepRow.isComplete
                                name: "checkmark.circle.fill"
                                size: 14
                                color: Theme.success
                            }
                            Rectangle {
                                anchors.fill: parent
                                visible: !stepRow.isComplete
                                radius: 8
                                color: Theme.accent
                                Text {
                                    anchors.centerIn: parent
                                    text: stepRow.index + 1
                                    textFormat: Text.PlainText
                                    font: Theme.font(10, Font.Bold)
                                    color: "white"
                                }
                            }
                        }
                        Text {
                            objectName: "text"
                            Layout.fillWidth: true
                            text: modelData.text
                            // Struck through and ticked once done: the reader hears it too.
                            Accessible.role: Accessible.StaticText
                            Accessible.name: stepRow.isComplete ? qsTr("%1, done").arg(text) : text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.captionFont
                            color: stepRow.isComplete ? Theme.textPrimary : Theme.textSecondary
                            // Struck through in the muted colour once done, on each line.
                            Repeater {
                                model: stepRow.isComplete ? parent.lineCount : 0
                                Rectangle {
                                    required property int index
                                    y: (index + 0.55) * parent.height / Math.max(1, parent.lineCount)
                                    width: parent.lineCount > 1 ? parent.width : parent.contentWidth
                                    height: 1
                                    color: Theme.textMuted
                                }
                            }
                        }
                    }
                }
            }

            // The three triage keys; fixed, like the keys the list answers.
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [
                        { key: "A", tint: Theme.success, title: qsTr("Applied") },
                        { key: "S", tint: Theme.warning, title: qsTr("Check Later") },
                        { key: "D", tint: Theme.danger, title: qsTr("Not Interested") }
                    ]
                    Rectangle {
                        required property var modelData
                        implicitWidth: chip.implicitWidth + 16
                        implicitHeight: chip.implicitHeight + 10
                        width: implicitWidth
                        height: implicitHeight
                        radius: height / 2
                        color: Theme.bgElevated
                        Row {
                            id: chip
                            anchors.centerIn: parent
                            spacing: 5
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.key
                                textFormat: Text.PlainText
                                font.family: Theme.monoFontFamily
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                color: "white"
                                leftPadding: 5
                                rightPadding: 5
                                topPadding: 2
                                bottomPadding: 2
                                Rectangle {
                                    anchors.fill: parent
                                    z: -1
                                    radius: 4
                                    color: modelData.tint
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.title
                                textFormat: Text.PlainText
                                font: Theme.font(11, Font.Medium)
                                color: Theme.textSecondary
                            }
                        }
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 8
                GuideCapsuleButton {
                    id: nextButton
                    objectName: "feed.quick-start.next"
                    visible: guideModel.nextAction.length > 0
                    primary: true
                    text: guideModel.nextActionTitle
                    symbol: guideModel.nextActionIcon
                    Accessible.description: qsTr("Continue to the next quick-start step")
                    onClicked: card.runNextAction()
                }
                GuideCapsuleButton {
                    objectName: "feed.quick-start.hide"
                    text: qsTr("Hide Tips")
                    symbol: "eye.slash"
                    Accessible.name: qsTr("Hide tips")
                    Accessible.description: qsTr("Hide onboarding tips from the jobs list")
                    onClicked: card.dismiss()
                }
            }
        }
    }
}
