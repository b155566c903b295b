import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The two-segment switch at the top of the sidebar between the job inbox ("Jobs") and the
// full-window assistant ("pellora"). It writes the sidebar model's mode only when the
// other segment is clicked, so a click on the active one notifies nobody.
Rectangle {
    id: modeSwitch

    property var viewModel

    readonly property var jobsStyle: ({
        title: "Jobs", systemImage: "square.grid.2x2", mode: "jobs",
        accent: Theme.accent, tint: Theme.withOpacity(Theme.accent, 0.15), ring: Theme.withOpacity(Theme.accent, 0.40)
    })
    readonly property var pelloraStyle: ({
        title: "pellora", systemImage: "", mode: "pellora",
        accent: Theme.agentAccent, tint: Theme.agentAccentTint, ring: Theme.agentAccentRing
    })

    function activeFocusInside() {
        for (let at = modeSwitch.Window.activeFocusItem; at; at = at.parent) {
            if (at === modeSwitch)
                return true
        }
        return false
    }
    function choose(mode) {
        if (viewModel && viewModel.mode !== mode)
            viewModel.mode = mode
    }

    objectName: "jobs-pellora-toggle"
    implicitHeight: segments.implicitHeight + 8
    radius: 12
    color: Theme.bgElevated
    border.color: Theme.borderDefault
    border.width: 1

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Switch between Jobs and pellora")

    Row {
        id: segments
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4

        Repeater {
            model: [modeSwitch.jobsStyle, modeSwitch.pelloraStyle]

            delegate: ChoiceButton {
                id: segment

                required property var modelData
                readonly property bool isActive: modeSwitch.viewModel ? modeSwitch.viewModel.mode === modelData.mode : modelData.mode === "jobs"

                objectName: "jobs-pellora-toggle-" + modelData.title.toLowerCase()
                width: (segments.width - segments.spacing) / 2
                height: label.implicitHeight + 12
                padding: 0
                hoverEnabled: true
                background: Rectangle {
                    radius: 8
                    color: segment.isActive ? segment.modelData.tint : "transparent"
                    border.width: 1
                    border.color: segment.isActive ? segment.modelData.ring : "transparent"
                }

                // One side is chosen: a reader hears two radio buttons, the chosen one checked.
                choice: "radio"
                chosen: isActive
                text: modelData.title
                onClicked: modeSwitch.choose(modelData.mode)

                // One Tab stop, the active segment; the arrows switch to the other one.
                activeFocusOnTab: isActive
                // The segment with the keys keeps its stop until they have left it (an item
                // given the keys cannot give it up), then follows the switch again.
                function followSwitch() {
                    if (!activeFocus && activeFocusOnTab !== isActive)
                        activeFocusOnTab = Qt.binding(() => segment.isActive)
                }
                onActiveFocusChanged: if (!activeFocus) Qt.callLater(followSwitch)
                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right)
                        return
                    event.accepted = true
                    modeSwitch.choose(event.key === Qt.Key_Left ? "jobs" : "pellora")
                }
                // The keys follow the switch to the segment now active.
                onIsActiveChanged: if (isActive && modeSwitch.activeFocusInside()) InputModality.giveKeys(segment)
                FocusRing { shown: segment.visualFocus; anchors.margins: -2; radius: 10 }

                Row {
                    id: label
                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        visible: segment.modelData.systemImage.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: SidebarSectionCatalog.glyph(segment.modelData.systemImage)
                        textFormat: Text.PlainText
                        font.family: Theme.symbolFontFamily
                        font.pixelSize: 15
                        color: segment.isActive ? segment.modelData.accent : Theme.textSecondary
                    }
                    PelloraOrb {
                        visible: segment.modelData.systemImage.length === 0
                        anchors.verticalCenter: parent.verticalCenter
                        size: 14
                        pulses: false
                        opacity: segment.isActive ? 1 : 0.75
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.font(13, Font.DemiBold)
                        color: segment.isActive ? Theme.textPrimary : Theme.textSecondary
                    }
                }

                HoverHandler { cursorShape: Qt.PointingHandCursor }
                ToolTip {
                    parent: segment
                    visible: segment.hovered
                    delay: 600
                    text: segment.modelData.title
                }
            }
        }
    }
}
