import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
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
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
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
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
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
                            id: doneButton
                            objectName: "done"
                            implicitWidth: 24
                            implicitHeight: 24
                            enabled: !reminderRow.rowData.busy
                            Accessible.name: qsTr("Mark done")
                            contentItem: SymbolImage { name: "checkmark"; size: 11; color: Theme.success }
                            background: Item { FocusRing { shown: doneButton.visualFocus; anchors.margins: 0; radius: 6 } }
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
                            background: Item { FocusRing { shown: moreButton.visualFocus; anchors.margins: 0; radius: 6 } }
                            onClicked: moreMenu.popup()
                            Menu {
                                id: moreMenu
                                PopupFocusReturn { popup: moreMenu }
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
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        wrapMode: Text.WordWrap
        font: Theme.captionFont
        color: Theme.danger
    }

    // A plain button: reached by Tab and pressed with Space, as a click opens the form.
    T.AbstractButton {
        id: addButton
        objectName: "tracker.reminders.add"
        visible: !remindersView.editor.isFormOpen
        focusPolicy: Qt.StrongFocus
        padding: 2
        implicitWidth: addLabel.implicitWidth + leftPadding + rightPadding
        implicitHeight: addLabel.implicitHeight + topPadding + bottomPadding
        text: qsTr("Add reminder")
        Accessible.name: text
        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: addButton.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
        contentItem: Item {
            RowLayout {
                id: addLabel
                anchors.centerIn: parent
                spacing: 4
                SymbolImage { name: "plus"; size: 12; color: Theme.accent }
                Text {
                    text: addButton.text
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.accent
                }
            }
        }
        // The keys follow into the form, as the button goes with its opening.
        onClicked: {
            remindersView.editor.openForm()
            titleField.forceActiveFocus(Qt.TabFocusReason)
        }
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
                id: titleField
                objectName: "tracker.reminders.title"
                Layout.fillWidth: true
                text: remindersView.editor.newTitle
                placeholderText: qsTr("Reminder title (optional)")
                font: Theme.bodyFont
                color: Theme.textPrimary
                padding: 8
                background: Rectangle { color: Theme.bgElevated; radius: 4 }
                onTextEdited: remindersView.editor.newTitle = text
                // Return in the title does nothing: the reminder is made by Create alone, and
                // the key goes no further than the field.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        event.accepted = true
                }
            }
            // The due day, hour and minute, each typed or stepped (arrow keys or its - and +);
            // nothing before the present. The time wraps under the day where the card is too
            // narrow for one line.
            Flow {
                objectName: "tracker.reminders.due-picker"
                Layout.fillWidth: true
                spacing: 8
                Accessible.name: qsTr("Due date")
                DueField {
                    id: dayField
                    objectName: "due-day"
                    Accessible.name: qsTr("Due day")
                    from: remindersView.editor.earliestDueDay
                    // No end to how far ahead a reminder may lie; a field needs one.
                    to: from + 36525
                    value: remindersView.editor.newDueDay
                    validator: RegularExpressionValidator { regularExpression: /[\w ,.\/-]{0,40}/ }
                    textFromValue: (day, locale) => remindersView.editor.dueDayText(day)
                    valueFromText: (text, locale) => {
                        const day = remindersView.editor.dueDayFromText(text)
                        return day < 0 ? dayField.value : day
                    }
                    onValueModified: remindersView.editor.newDueDay = value
                }
                Row {
                    spacing: 4
                    DueField {
                        objectName: "due-hour"
                        Accessible.name: qsTr("Due hour")
                        from: 0
                        to: 23
                        value: remindersView.editor.newDueHour
                        textFromValue: (hour, locale) => String(hour).padStart(2, "0")
                        onValueModified: remindersView.editor.newDueHour = value
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: ":"
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                    DueField {
                        objectName: "due-minute"
                        Accessible.name: qsTr("Due minute")
                        from: 0
                        to: 59
                        value: remindersView.editor.newDueMinute
                        textFromValue: (minute, locale) => String(minute).padStart(2, "0")
                        onValueModified: remindersView.editor.newDueMinute = value
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                FormButton {
                    id: createButton
                    objectName: "tracker.reminders.create"
                    text: qsTr("Create")
                    primary: true
                    enabled: !remindersView.editor.isCreating
                    onClicked: remindersView.editor.create()
                }
                FormButton {
                    objectName: "tracker.reminders.cancel-form"
                    text: qsTr("Cancel")
                    onClicked: {
                        const hadKeys = activeFocus
                        remindersView.editor.cancelForm()
                        if (hadKeys)
                            addButton.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }
    }

    // The form's buttons: "Create" white on the accent, "Cancel" plain in grey; each shows
    // a ring when the keyboard is on it.
    component FormButton: T.AbstractButton {
        id: formButton
        property bool primary: false
        focusPolicy: Qt.StrongFocus
        leftPadding: primary ? 12 : 4
        rightPadding: leftPadding
        topPadding: 6
        bottomPadding: 6
        implicitWidth: formLabel.implicitWidth + leftPadding + rightPadding
        implicitHeight: formLabel.implicitHeight + topPadding + bottomPadding
        opacity: enabled ? 1 : 0.5
        Accessible.name: text
        background: Rectangle {
            radius: 4
            color: formButton.primary ? Theme.accent : "transparent"
            border.width: formButton.visualFocus ? 2 : 0
            border.color: formButton.primary ? Theme.textPrimary : Theme.accent
        }
        contentItem: Text {
            id: formLabel
            text: formButton.text
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: formButton.primary ? "white" : Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // One field of the due picker: typed (Return or leaving it takes the text) or stepped.
    // Text the field cannot read is replaced by the value it keeps.
    component DueField: SpinBox {
        id: field
        editable: true
        font: Theme.captionFont
        leftPadding: down.indicator.width + 2
        rightPadding: up.indicator.width + 2
        topPadding: 4
        bottomPadding: 4
        implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
        implicitHeight: Math.max(implicitBackgroundHeight, contentItem.implicitHeight + topPadding + bottomPadding)
        contentItem: TextInput {
            text: field.displayText
            font: field.font
            color: Theme.textPrimary
            selectionColor: Theme.accent
            selectedTextColor: "white"
            horizontalAlignment: Qt.AlignHCenter
            verticalAlignment: Qt.AlignVCenter
            readOnly: !field.editable
            validator: field.validator
            inputMethodHints: Qt.ImhNoPredictiveText
            selectByMouse: true
        }
        down.indicator: Text {
            x: field.mirrored ? field.width - width : 0
            height: field.height
            width: 22
            text: "\u2212"
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: field.down.pressed ? Theme.accentHover : (enabled ? Theme.textSecondary : Theme.textMuted)
            enabled: field.value > field.from
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        up.indicator: Text {
            x: field.mirrored ? 0 : field.width - width
            height: field.height
            width: 22
            text: "+"
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: field.up.pressed ? Theme.accentHover : (enabled ? Theme.textSecondary : Theme.textMuted)
            enabled: field.value < field.to
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 26
            radius: 4
            color: Theme.bgBase
            border.width: 1
            border.color: field.activeFocus ? Theme.accentHover : Theme.borderDefault
        }
    }
}
