import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The two-segment switch at the top of the sidebar between the job inbox ("Jobs") and the
// full-window assistant ("pellora"). It writes the sidebar model's mode only when the
// other segment is clicked, so a click on the active one notifies nobody.
Rectangle {
    id: toggle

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
        for (let at = toggle.Window.activeFocusItem; at; at = at.parent) {
            if (at === toggle)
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
            model: [toggle.jobsStyle, toggle.pelloraStyle]

            delegate: Rectangle {
                id: segment

                required property var modelData
                readonly property bool isActive: toggle.viewModel ? toggle.viewModel.mode === modelData.mode : modelData.mode === "jobs"

                objectName: "jobs-pellora-toggle-" + modelData.title.toLowerCase()
                width: (segments.width - segments.spacing) / 2
                height: label.implicitHeight + 12
                radius: 8
                color: isActive ? modelData.tint : "transparent"
                border.width: 1
                border.color: isActive ? modelData.ring : "transparent"

                // One side is chosen: a reader hears two radio buttons, the chosen one checked.
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.title
                Accessible.checkable: true
                Accessible.checked: isActive
                Accessible.onPressAction: toggle.choose(modelData.mode)
                Accessible.onToggleAction: toggle.choose(modelData.mode)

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
                    toggle.choose(event.key === Qt.Key_Left ? "jobs" : "pellora")
                }
                // The keys follow the switch to the segment now active.
                onIsActiveChanged: if (isActive && toggle.activeFocusInside()) forceActiveFocus()
                FocusRing { shown: segment.activeFocus; anchors.margins: -2; radius: 10 }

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

                MouseArea {
                    id: segmentArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: toggle.choose(segment.modelData.mode)
                }
                ToolTip {
                    parent: segment
                    visible: segmentArea.containsMouse
                    delay: 600
                    text: segment.modelData.title
                }
            }
        }
    }
}
