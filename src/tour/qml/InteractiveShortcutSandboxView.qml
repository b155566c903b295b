import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The practice step: a "NEW JOBS" column with one sample card, the three destinations and a
// prompt. The keys are InteractiveShortcutSandbox's: it listens while this view is on
// screen, and its card trips end with the view (the practice's completion, due at the end of
// the last one, is the tour controller's and outlasts it).
ColumnLayout {
    id: view

    required property FeatureTutorialController controller
    readonly property InteractiveShortcutSandbox sandbox: practice
    readonly property var cards: [
        { company: "Dealcrest", role: qsTr("Senior Product Manager"), logo: TutorialBrand.dealcrest },
        { company: "Cardwick", role: qsTr("Product Manager, Benefits"), logo: TutorialBrand.cardwick },
        { company: "Paylark", role: qsTr("Product Manager, Developer"), logo: TutorialBrand.paylark }
    ]
    readonly property var destinations: [
        { id: "applied", label: qsTr("Applied"), tint: Theme.success },
        { id: "checkLater", label: qsTr("Check Later"), tint: Theme.warning },
        { id: "notInterested", label: qsTr("Not Interested"), tint: Theme.danger }
    ]
    readonly property color expectedKeyColor: {
        const target = destinations.find(destination => destination.id === practice.expectedDestination)
        return target ? target.tint : Theme.success
    }
    readonly property bool reducedMotion: Theme.prefersReducedMotion

    objectName: "tutorial-triage-practice"
    spacing: 20

    InteractiveShortcutSandbox {
        id: practice
        controller: view.controller
        active: view.visible
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 32

        ColumnLayout {
            Layout.preferredWidth: 180
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Text {
                text: qsTr("NEW JOBS")
                Accessible.role: Accessible.Heading
                Accessible.name: text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 1
                color: Theme.textMuted
            }
            // One card at a time; a new position replaces the card, which slides out towards
            // the destinations while the next slides in.
            Item {
                Layout.fillWidth: true
                implicitHeight: 52
                Repeater {
                    model: view.cards
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        required property int index
                        readonly property bool shown: practice.cardIndex === index
                        readonly property bool gone: practice.cardIndex > index || practice.cardIndex < 0
                        objectName: "tutorial-practice-card-" + index
                        width: parent.width
                        height: 52
                        radius: 8
                        color: Theme.bgElevated
                        border.width: 1
                        border.color: Theme.borderDefault
                        visible: opacity > 0
                        opacity: shown ? 1 : 0
                        scale: shown ? 1 : (gone ? 0.7 : 0.96)
                        x: shown ? 0 : (gone ? 80 : -12)
                        Behavior on opacity { enabled: !view.reducedMotion; NumberAnimation { duration: Theme.standardAnimation.duration } }
                        Behavior on scale { enabled: !view.reducedMotion; NumberAnimation { duration: Theme.standardAnimation.duration } }
                        Behavior on x { enabled: !view.reducedMotion; NumberAnimation { duration: Theme.standardAnimation.duration } }

                        RowLayout {
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 10
                            TutorialBrandLogoView { assetName: card.modelData.logo; size: 32 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    text: card.modelData.company
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    textFormat: Text.PlainText
                                    font: Theme.font(13, Font.DemiBold)
                                    color: Theme.textPrimary
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: card.modelData.role
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    textFormat: Text.PlainText
                                    font: Theme.font(11)
                                    color: Theme.textMuted
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.preferredWidth: 180
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Repeater {
                model: view.destinations
                delegate: Item {
                    id: destination
                    required property var modelData
                    readonly property bool completed: practice.completedDestinations.includes(modelData.id)
                    readonly property bool expected: practice.expectedDestination === modelData.id
                    readonly property bool glowing: practice.glowingDestination === modelData.id
                    objectName: "tutorial-practice-destination-" + modelData.id
                    Layout.fillWidth: true
                    implicitHeight: destinationRow.implicitHeight + 16

                    SoftShadow {
                        anchors.fill: parent
                        cornerRadius: 4
                        color: Theme.withOpacity(destination.modelData.tint, 0.3)
                        blur: 12
                        opacity: destination.glowing ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity {
                            enabled: !view.reducedMotion
                            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: Theme.withOpacity(Theme.bgElevated, 0.5)
                        border.width: 1
                        border.color: destination.expected ? Theme.withOpacity(destination.modelData.tint, 0.3) : "transparent"
                    }
                    RowLayout {
                        id: destinationRow
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 8
                        Item {
                            implicitWidth: 14
                            implicitHeight: 14
                            SymbolImage {
                                anchors.centerIn: parent
                                visible: destination.completed
                                name: "checkmark.circle.fill"
                                size: 14
                                color: destination.modelData.tint
                            }
                            Rectangle {
                                anchors.fill: parent
                                visible: !destination.completed
                                radius: 7
                                color: "transparent"
                                border.width: 1.5
                                border.color: Theme.borderDefault
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: destination.modelData.label
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            font: Theme.font(13, Font.Medium)
                            color: destination.completed ? Theme.textPrimary : Theme.textMuted
                        }
                    }
                }
            }
        }
    }

    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        Rectangle {
            objectName: "tutorial-practice-key"
            anchors.verticalCenter: parent.verticalCenter
            visible: practice.expectedKey.length > 0
            implicitWidth: keyLabel.implicitWidth + 16
            implicitHeight: keyLabel.implicitHeight + 8
            width: implicitWidth
            height: implicitHeight
            radius: 4
            color: view.expectedKeyColor
            Text {
                id: keyLabel
                anchors.centerIn: parent
                text: practice.expectedKey.toUpperCase()
                textFormat: Text.PlainText
                font.family: Theme.monoFontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
                color: Qt.colorEqual(view.expectedKeyColor, Theme.warning) ? "black" : "white"
            }
        }
        Text {
            objectName: "tutorial-practice-prompt"
            anchors.verticalCenter: parent.verticalCenter
            text: practice.prompt
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font: Theme.font(14, practice.isDone ? Font.Bold : Font.Medium)
            color: practice.isDone ? Theme.success : Theme.textSecondary
        }
    }
}
