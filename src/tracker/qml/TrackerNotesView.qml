import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// A tracked job's notes: each editable in place or deleted from its row (under the pointer or
// the keys), then a field that adds one. What was typed stays until the server accepted it.
ColumnLayout {
    id: notesView

    required property TrackerNotesEditor editor

    objectName: "tracker.notes"
    spacing: 8

    // The rows come and go with the job, which may change while the pane is hidden: a
    // positioner holds them, since a hidden layout keeps removed items and reads them on its
    // next resize.
    Column {
        id: noteRows
        visible: noteRepeater.count > 0
        Layout.fillWidth: true
        spacing: notesView.spacing
        Repeater {
            id: noteRepeater
            model: notesView.editor.notes
            delegate: Item {
                id: noteRow
                required property var rowData
                readonly property bool editing: notesView.editor.editingNoteId === rowData.noteId
                objectName: "tracker.note." + rowData.noteId
                width: noteRows.width
                implicitHeight: editing ? editColumn.implicitHeight : displayRow.implicitHeight + 16

                // The keys follow into the field the note opens in, at the end of its text:
                // left where they were, what is typed next would go to the note being added.
                function beginEdit() {
                    notesView.editor.beginEdit(rowData.noteId)
                    if (!editing)
                        return
                    editField.forceActiveFocus(Qt.OtherFocusReason)
                    editField.cursorPosition = editField.length
                }

                HoverHandler { id: hover; enabled: !noteRow.editing }

                RowLayout {
                    id: displayRow
                    visible: !noteRow.editing
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 3
                        TextEdit {
                            objectName: "text"
                            Layout.fillWidth: true
                            text: noteRow.rowData.text
                            textFormat: TextEdit.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font: Theme.bodyFont
                            color: Theme.textPrimary
                        }
                        // A date in a form the app does not read shows as sent, cut to the
                        // column's width: it never pushes the buttons out of the row.
                        Text {
                            objectName: "date"
                            Layout.fillWidth: true
                            visible: noteRow.rowData.hasDate
                            text: noteRow.rowData.dateText
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                    // The buttons' place in the row, there while they show: the text takes the
                    // whole row while they are hidden.
                    Item {
                        Layout.alignment: Qt.AlignTop
                        visible: actions.shown
                        implicitWidth: actions.implicitWidth
                        implicitHeight: actions.implicitHeight
                    }
                }

                // Shown under the pointer, while the note is on its way, or while the keys are on
                // one of its buttons. Hidden, they are still there, undrawn over their place,
                // since a hidden item is no stop of the focus chain and Tab must reach them; the
                // pointer never meets them hidden, as it shows them on entering the row.
                Row {
                    id: actions
                    readonly property bool shown: hover.hovered || noteRow.rowData.busy
                                                  || editButton.activeFocus || deleteButton.activeFocus
                    objectName: "actions"
                    visible: !noteRow.editing
                    anchors.right: displayRow.right
                    anchors.top: displayRow.top
                    opacity: shown ? 1 : 0
                    spacing: 4
                    NoteButton {
                        id: editButton
                        objectName: "edit"
                        busy: noteRow.rowData.busy
                        text: qsTr("Edit note")
                        symbol: "pencil"
                        tint: Theme.textSecondary
                        onClicked: noteRow.beginEdit()
                    }
                    NoteButton {
                        id: deleteButton
                        objectName: "delete"
                        busy: noteRow.rowData.busy
                        text: qsTr("Delete note")
                        symbol: "trash"
                        tint: Theme.danger
                        onClicked: notesView.editor.remove(noteRow.rowData.noteId)
                    }
                }

                ColumnLayout {
                    id: editColumn
                    visible: noteRow.editing
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4
                    PlainTextArea {
                        id: editField
                        objectName: "edit-field"
                        Layout.fillWidth: true
                        text: noteRow.editing ? notesView.editor.editingText : ""
                        placeholderText: qsTr("Edit note...")
                        wrapMode: TextEdit.Wrap
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                        padding: 8
                        background: Rectangle { color: Theme.bgElevated; radius: 4 }
                        onTextChanged: if (noteRow.editing) notesView.editor.editingText = text
                    }
                    RowLayout {
                        spacing: 8
                        Button {
                            objectName: "save"
                            text: qsTr("Save")
                            enabled: !noteRow.rowData.busy
                            font: Theme.captionFont
                            onClicked: notesView.editor.saveEdit()
                        }
                        Button {
                            objectName: "cancel"
                            text: qsTr("Cancel")
                            flat: true
                            font: Theme.captionFont
                            onClicked: notesView.editor.cancelEdit()
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "tracker.notes.failure"
        Layout.fillWidth: true
        visible: notesView.editor.failureMessage.length > 0
        text: notesView.editor.failureMessage
        textFormat: Text.PlainText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        wrapMode: Text.WordWrap
        font: Theme.captionFont
        color: Theme.danger
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: addRow.implicitHeight + 16
        radius: 4
        color: Theme.bgElevated
        // A field is no control with visualFocus: its ring follows the reason the keys came.
        FocusRing {
            shown: addField.activeFocus && [Qt.TabFocusReason, Qt.BacktabFocusReason, Qt.ShortcutFocusReason].includes(addField.focusReason)
            radius: 7
        }

        RowLayout {
            id: addRow
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            PlainTextArea {
                id: addField
                objectName: "tracker.notes.add-field"
                Layout.fillWidth: true
                text: notesView.editor.newNoteText
                placeholderText: qsTr("Add a note...")
                Accessible.name: placeholderText
                wrapMode: TextEdit.Wrap
                font: Theme.bodyFont
                color: Theme.textPrimary
                background: null
                onTextChanged: notesView.editor.newNoteText = text
                // Shift+Return breaks the line; a plain Return adds the note, and a held or
                // otherwise modified one does nothing.
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier) {
                        event.accepted = false
                        return
                    }
                    if (PressKeys.isDefaultKey(event))
                        notesView.editor.submit()
                }
            }
            PlainButton {
                objectName: "tracker.notes.send"
                visible: notesView.editor.newNoteText.trim().length > 0
                enabled: notesView.editor.canSubmit
                implicitWidth: sendSymbol.implicitWidth
                implicitHeight: sendSymbol.implicitHeight
                opacity: enabled ? 1 : 0.4
                text: qsTr("Add note")
                ring.radius: width / 2 + 3
                onClicked: notesView.editor.submit()
                SymbolImage {
                    id: sendSymbol
                    name: "arrow.up.circle.fill"
                    size: 18
                    color: Theme.accent
                }
            }
        }
    }

    // A note's edit or delete icon as a button: Tab reaches it, Space presses it, and the
    // ring shows where the keys are (a click's focus draws none). Dimmed and off while its
    // note is on its way.
    component NoteButton: T.AbstractButton {
        id: noteButton
        property bool busy: false
        property string symbol
        property color tint
        enabled: !busy
        implicitWidth: contentItem.implicitWidth
        implicitHeight: contentItem.implicitHeight
        leftInset: -2
        rightInset: -2
        topInset: -2
        bottomInset: -2
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: Rectangle {
            visible: noteButton.visualFocus
            radius: 3
            color: "transparent"
            border.width: 2
            border.color: Theme.keyboardFocus
        }
        contentItem: SymbolImage {
            name: noteButton.symbol
            size: 11
            color: noteButton.tint
            opacity: noteButton.busy ? 0.4 : 1
        }
    }
}
