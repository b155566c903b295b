import QtQuick
import QtQuick.Layouts
import Pellora

// One step of the checklist: a badge (its number while open, a check once done), its title
// and a chevron; a click (or Return) opens or closes the list of its sub-tasks. Each row
// keeps its own expansion while the card lists it.
ColumnLayout {
    id: row

    property int stepNumber
    property string title
    property color tint: Theme.accent
    property bool isComplete: false
    // [{title, description, isComplete, hasGo}]
    property var subTasks: []
    property bool isExpanded: false
    readonly property bool animates: !Theme.prefersReducedMotion
    // Set while the row is put back closed out of sight, where nothing should move.
    property bool settlesAtOnce: false

    // Closed again with no movement: the card that lists it has gone.
    function collapseAtOnce() {
        settlesAtOnce = true
        isExpanded = false
        settlesAtOnce = false
    }

    signal go(int subTask)

    spacing: 0

    GuideButton {
        id: header
        objectName: "header"
        Layout.fillWidth: true
        implicitHeight: headerRow.implicitHeight + 20
        focusRadius: 6
        text: row.title
        // What the badge and the chevron show: done or not, and the sub-tasks open or not.
        Accessible.description: (row.isComplete ? qsTr("Done") : qsTr("Not done yet"))
                                + (row.subTasks.length > 0 ? ", " + (row.isExpanded ? qsTr("expanded") : qsTr("collapsed")) : "")
        onClicked: row.isExpanded = !row.isExpanded
        contentItem: Item {}
        RowLayout {
            id: headerRow
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            spacing: 12
            Rectangle {
                objectName: "badge"
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                color: row.isComplete ? Theme.withOpacity(Theme.success, 0.15) : Theme.withOpacity(row.tint, 0.12)
                SymbolImage {
                    anchors.centerIn: parent
                    visible: row.isComplete
                    name: "checkmark"
                    size: 12
                    color: Theme.success
                }
                Text {
                    anchors.centerIn: parent
                    visible: !row.isComplete
                    text: Number(row.stepNumber).toLocaleString(Qt.locale(), "f", 0)
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Bold)
                    color: row.tint
                }
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(13, Font.DemiBold)
                color: row.isComplete ? Theme.textSecondary : Theme.textPrimary
            }
            SymbolImage {
                visible: row.subTasks.length > 0
                name: "chevron.right"
                size: 11
                color: Theme.textMuted
                rotation: row.isExpanded ? 90 : 0
                Behavior on rotation {
                    enabled: row.animates
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    // The sub-tasks are made again each time the step changes, often while the card is
    // closed: a positioner holds them, since a hidden layout keeps removed items and reads
    // them on its next resize. They drop down from the slot's top edge while fading in, and
    // go back up while fading out, with the chevron's turn (at once under reduced motion).
    Item {
        id: subTaskSlot
        objectName: "subTasks"
        // 0 closed, 1 open. The list is laid out only once it shows, so its travel is read
        // from its height at each step rather than fixed when the move starts.
        property real shown: row.isExpanded ? 1 : 0
        Behavior on shown {
            enabled: row.animates && !row.settlesAtOnce
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
        Layout.fillWidth: true
        Layout.leftMargin: 60
        Layout.rightMargin: 18
        Layout.bottomMargin: 8
        implicitHeight: subTaskColumn.height
        visible: row.subTasks.length > 0 && (row.isExpanded || shown > 0)
        // A closing list's Go buttons take no press on their way out.
        enabled: row.isExpanded
        opacity: shown
        // Only while it moves: at rest a focused Go button's ring may reach past the slot.
        clip: shown < 1

        Column {
            id: subTaskColumn
            objectName: "subTaskList"
            width: subTaskSlot.width
            y: -(1 - subTaskSlot.shown) * height
            spacing: 0
            Repeater {
                model: row.subTasks
                OnboardingSubTaskRowView {
                    required property var modelData
                    required property int index
                    objectName: "subTask." + index
                    width: subTaskColumn.width
                    title: modelData.title
                    description: modelData.description
                    isComplete: modelData.isComplete
                    hasGo: modelData.hasGo
                    onGo: row.go(index)
                }
            }
        }
    }
}
