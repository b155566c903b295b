import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A tracked job's reminders, each marked overdue, due within a day or later, with done,
// snooze and cancel; and a form that creates one.
ColumnLayout {
    id: remindersView

    required property TrackerRemindersEditor editor

    objectName: "tracker.reminders"
    spacing: 8

    // The rows come and go with the job, which may change while the pane is hidden: a
    // positioner holds them, since a hidden layout keeps removed items and reads them on its
    // next resize.
    Column {
        id: reminderRows
        visible: reminderRepeater.count > 0
        Layout.fillWidth: true
        spacing: remindersView.spacing
        Repeater {
            id: reminderRepeater
            model: remindersView.editor.reminders
            delegate: Rectangle {
                id: reminderRow
                required property var rowData
                objectName: "tracker.reminder." + rowData.reminderId
                width: reminderRows.width
                implicitHeight: rowContent.implicitHeight + 16
                radius: 4
                color: Theme.bgElevated

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    SymbolImage {
                        objectName: "status-icon"
                        name: reminderRow.rowData.iconName
                        size: 14
                        color: Theme[reminderRow.rowData.iconColor]
                    }
                    // Takes the room the icon and the actions leave, never more: a long title
                    // wraps (then elides) instead of pushing the actions out of the row.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 0
                        spacing: 2
                        Text {
                            objectName: "title"
                            Layout.fillWidth: true
                            visible: reminderRow.rowData.title.length > 0
                            text: reminderRow.rowData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            font: Theme.bodyFont
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "due"
                            Layout.fillWidth: true
                            visible: reminderRow.rowData.hasDue
                            text: reminderRow.rowData.dueText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.captionFont
                            color: Theme[reminderRow.rowData.dueColor]
                        }
                    }
                    RowLayout {
                        objectName: "actions"
                        visible: reminderRow.rowData.offersActions
                        Layout.minimumWidth: implicitWidth
                        spacing: 4
                        ToolButton {
                            objectName: "done"
                            implicitWidth: 24
                            implicitHeight: 24
                            enabled: !reminderRow.rowData.busy
                            Accessible.name: qsTr("Mark done")
                            contentItem: SymbolImage { name: "checkmark"; size: 11; color: Theme.success }
                            background: null
                            onClicked: remindersView.editor.markDone(reminderRow.rowData.reminderId)
                        }
                        ToolButton {
                            id: moreButton
                            objectName: "more"
                            implicitWidth: 24
                            implicitHeight: 24
                            enabled: !reminderRow.rowData.busy
                            Accessible.name: qsTr("More actions")
                            contentItem: SymbolImage { name: "ellipsis"; size: 11; color: Theme.textMuted }
                            background: null
                            onClicked: moreMenu.popup()
                            Menu {
                                id: moreMenu
                                objectName: "menu"
                                MenuItem {
                                    objectName: "snooze-1"
                                    text: qsTr("Snooze 1 day")
                                    onTriggered: remindersView.editor.snooze(reminderRow.rowData.reminderId, 1)
                                }
                                MenuItem {
                                    objectName: "snooze-3"
                                    text: qsTr("Snooze 3 days")
                                    onTriggered: remindersView.editor.snooze(reminderRow.rowData.reminderId, 3)
                                }
                                MenuItem {
                                    objectName: "snooze-7"
                                    text: qsTr("Snooze 1 week")
                                    onTriggered: remindersView.editor.snooze(reminderRow.rowData.reminderId, 7)
                                }
                                MenuSeparator {}
                                MenuItem {
                                    objectName: "cancel"
                                    text: qsTr("Cancel")
                                    onTriggered: remindersView.editor.cancelReminder(reminderRow.rowData.reminderId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "tracker.reminders.failure"
        Layout.fillWidth: true
        visible: remindersView.editor.failureMessage.length > 0
        text: remindersView.editor.failureMessage
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.captionFont
        color: Theme.danger
    }

    Item {
        objectName: "tracker.reminders.add"
        visible: !remindersView.editor.isFormOpen
        implicitWidth: addLabel.implicitWidth
        implicitHeight: addLabel.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add reminder")
        RowLayout {
            id: addLabel
            spacing: 4
            SymbolImage { name: "plus"; size: 12; color: Theme.accent }
            Text {
                text: qsTr("Add reminder")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.accent
            }
        }
        TapHandler { onTapped: remindersView.editor.openForm() }
    }

    Rectangle {
        objectName: "tracker.reminders.form"
        visible: remindersView.editor.isFormOpen
        Layout.fillWidth: true
        implicitHeight: form.implicitHeight + 16
        radius: 8
        color: Theme.bgElevated

        ColumnLayout {
            id: form
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            TextField {
                objectName: "tracker.reminders.title"
                Layout.fillWidth: true
                text: remindersView.editor.newTitle
                placeholderText: qsTr("Reminder title (optional)")
                font: Theme.bodyFont
                color: Theme.textPrimary
                padding: 8
                background: Rectangle { color: Theme.bgElevated; radius: 4 }
                onTextEdited: remindersView.editor.newTitle = text
            }
            // Wraps onto a second line where the card is too narrow for one.
            Flow {
                objectName: "tracker.reminders.due-picker"
                Layout.fillWidth: true
                spacing: 4
                Accessible.name: qsTr("Due date")
                Button { objectName: "earlier-day"; text: "\u2212" + qsTr("1d"); flat: true; font: Theme.captionFont; onClicked: remindersView.editor.shiftDueDays(-1) }
                Button { objectName: "earlier-hour"; text: "\u2212" + qsTr("1h"); flat: true; font: Theme.captionFont; onClicked: remindersView.editor.shiftDueDate(-3600) }
                Text {
                    objectName: "due-text"
                    text: Qt.formatDateTime(remindersView.editor.newDueDate, "MMM d, h:mm AP")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textPrimary
                }
                Button { objectName: "later-hour"; text: "+" + qsTr("1h"); flat: true; font: Theme.captionFont; onClicked: remindersView.editor.shiftDueDate(3600) }
                Button { objectName: "later-day"; text: "+" + qsTr("1d"); flat: true; font: Theme.captionFont; onClicked: remindersView.editor.shiftDueDays(1) }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "tracker.reminders.create"
                    text: qsTr("Create")
                    enabled: !remindersView.editor.isCreating
                    font: Theme.captionFont
                    onClicked: remindersView.editor.create()
                }
                Button {
                    objectName: "tracker.reminders.cancel-form"
                    text: qsTr("Cancel")
                    flat: true
                    font: Theme.captionFont
                    onClicked: remindersView.editor.cancelForm()
                }
            }
        }
    }
}
