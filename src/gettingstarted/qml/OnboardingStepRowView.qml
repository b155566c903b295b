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

    signal go(int subTask)

    spacing: 0

    GuideButton {
        id: header
        objectName: "header"
        Layout.fillWidth: true
        implicitHeight: headerRow.implicitHeight + 20
        focusRadius: 6
        text: row.title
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
    // them on its next resize.
    Column {
        id: subTaskColumn
        objectName: "subTasks"
        Layout.fillWidth: true
        Layout.leftMargin: 60
        Layout.rightMargin: 18
        Layout.bottomMargin: 8
        // Fades in and out with the chevron's turn (at once under reduced motion).
        visible: row.subTasks.length > 0 && (row.isExpanded || opacity > 0)
        opacity: row.isExpanded ? 1 : 0
        Behavior on opacity {
            enabled: row.animates
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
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
