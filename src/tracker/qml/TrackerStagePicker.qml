import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A row of pills choosing what the tracker list shows: the focus queue or one stage.
Flow {
    id: picker

    // "" for the focus queue, else a stage word.
    property string stage: "all"

    objectName: "tracker.stage-picker"
    spacing: 6

    // The pills are one Tab stop, the chosen one; Left and Right choose the one beside it
    // and take the keys there.
    function step(from, delta) {
        const choices = TrackerStageCatalog.choices
        let at = 0
        while (at < choices.length && choices[at].stage !== from)
            ++at
        const next = Math.max(0, Math.min(choices.length - 1, at + delta))
        // The keys move first: the pill that had them then gives up its stop freely (Qt
        // refuses to take the Tab stop from the item holding the keys).
        pills.itemAt(next).forceActiveFocus(Qt.TabFocusReason)
        picker.stage = choices[next].stage
    }

    Repeater {
        id: pills
        model: TrackerStageCatalog.choices
        delegate: ChoiceButton {
            id: pill
            required property var modelData
            readonly property bool selected: picker.stage === modelData.stage
            objectName: "tracker.stage-picker." + (modelData.stage === "" ? "focus" : modelData.stage)
            implicitWidth: pillRow.implicitWidth + 20
            implicitHeight: pillRow.implicitHeight + 8
            hoverEnabled: true
            background: Rectangle {
                radius: height / 2
                color: pill.selected ? Theme.accent : Theme.bgElevated
            }
            // One of the pills is chosen: a reader hears radio buttons, the chosen one checked.
            choice: "radio"
            chosen: selected
            text: modelData.title
            onClicked: picker.stage = pill.modelData.stage
            // The pill with the keys keeps its stop until they have left it (an item given the
            // keys cannot give it up), then follows the choice again.
            activeFocusOnTab: selected || activeFocus
            Keys.onLeftPressed: picker.step(modelData.stage, -1)
            Keys.onRightPressed: picker.step(modelData.stage, 1)
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            FocusRing { shown: pill.visualFocus; radius: height / 2 }
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 4
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: pill.modelData.icon
                    size: 11
                    color: pill.selected ? "white" : Theme.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.modelData.title
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: pill.selected ? "white" : Theme.textSecondary
                    Accessible.ignored: true
                }
            }
        }
    }
}
