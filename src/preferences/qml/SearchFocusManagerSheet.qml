import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The search focus manager: the user's focuses with their colour, description and
// preparation status, and an editor that creates a new one. Each presentation starts in
// the list with empty drafts (the column makes it afresh). It takes the keyboard while
// open, and only Escape closes it (a stray click beside it would throw the drafts away);
// while a create runs the sheet cannot be left. Closing it clears the workspace's
// isManagerOpen.
SheetDialog {
    id: sheet

    required property SearchFocusWorkspaceViewModel workspace
    readonly property alias editor: editor

    objectName: "searchFocus.manager"
    title: editor.isCreating ? qsTr("New Search Focus") : qsTr("Search Focuses")
    width: Math.min(520, parent ? parent.width - 24 : 520)
    height: Math.min(480, parent ? parent.height - 24 : 480)
    padding: 0
    closePolicy: editor.isSaving ? Popup.NoAutoClose : Popup.CloseOnEscape
    onClosed: workspace.isManagerOpen = false
    Component.onCompleted: open()

    SearchFocusEditor {
        id: editor
        workspace: sheet.workspace
    }

    function statusText(status) {
        return status === "pending" ? qsTr("Preparing") : status === "ready" ? qsTr("Ready")
             : status === "failed" ? qsTr("Needs retry") : qsTr("Syncing")
    }
    function statusColor(status) {
        return status === "pending" ? Theme.warning : status === "ready" ? Theme.success
             : status === "failed" ? Theme.danger : Theme.textMuted
    }

    background: Rectangle { color: Theme.bgContent; radius: 10; border.color: Theme.borderSubtle }

    contentItem: ColumnLayout {
        spacing: 0

        // Header
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 14
            ColumnLayout {
                spacing: 3
                RowLayout {
                    spacing: 5
                    SymbolImage { name: "sparkles"; size: 10; color: Theme.accentHover }
                    Text {
                        text: qsTr("SEMANTIC JOB DISCOVERY")
                        textFormat: Text.PlainText
                        font: Qt.font({ family: Theme.fontFamily, pixelSize: 9.5, weight: Font.Bold, letterSpacing: 0.8 })
                        color: Theme.accentHover
                    }
                }
                Text {
                    objectName: "searchFocus.manager.title"
                    text: sheet.title
                    textFormat: Text.PlainText
                    font: Theme.font(17, Font.Bold)
                    color: Theme.textPrimary
                }
            }
            Item { Layout.fillWidth: true }
            RoundButton {
                objectName: "searchFocus.manager.close"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 24
                implicitHeight: 24
                enabled: !editor.isSaving
                Accessible.name: qsTr("Close search focus manager")
                background: Rectangle { radius: 12; color: Theme.bgElevated }
                contentItem: SymbolImage { name: "xmark"; size: 11; color: Theme.textMuted }
                onClicked: sheet.close()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.borderSubtle }

        ScrollView {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            // List mode
            ColumnLayout {
                width: body.availableWidth
                visible: !editor.isCreating
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 14
                    Layout.bottomMargin: 0
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Up to 20 enabled focuses. Reordering and editing arrive in the next slice.")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Theme.font(11)
                        color: Theme.textMuted
                    }
                    Button {
                        objectName: "searchFocus.manager.new"
                        text: qsTr("New focus")
                        icon.name: "plus"
                        font: Theme.font(12, Font.DemiBold)
                        background: Rectangle { radius: 8; color: Theme.accent }
                        contentItem: Text {
                            text: "+ " + qsTr("New focus")
                            textFormat: Text.PlainText
                            font: Theme.font(12, Font.DemiBold)
                            color: "white"
                        }
                        onClicked: {
                            editor.startCreating()
                            nameField.forceActiveFocus()
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.margins: 14
                    visible: sheet.workspace.focusCount === 0
                    topPadding: 24
                    bottomPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("No Search Focuses yet — create your first one to start semantic matching.")
                    textFormat: Text.PlainText
                    font: Theme.font(12)
                    color: Theme.textMuted
                }
                // The rows change with the server's list, which a create brings while the list
                // is behind the editor: a positioner holds them, since a hidden layout keeps
                // removed items and reads them on its next resize.
                Column {
                    id: focusRows
                    visible: focusRepeater.count > 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    spacing: 8
                    Repeater {
                        id: focusRepeater
                        model: sheet.workspace.focuses
                        delegate: Rectangle {
                            id: focusRow
                            required property var rowData
                            objectName: "searchFocus.manager.row." + rowData.focusId
                            width: focusRows.width
                            implicitHeight: rowLayout.implicitHeight + 20
                            radius: 9
                            color: Theme.bgElevated
                            border.color: Theme.borderSubtle
                            RowLayout {
                                id: rowLayout
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 10
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 4
                                    width: 8; height: 8; radius: 4
                                    color: focusRow.rowData.color
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: focusRow.rowData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: Theme.font(13, Font.DemiBold)
                                        color: Theme.textPrimary
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: focusRow.rowData.query
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font: Theme.font(11)
                                        color: Theme.textMuted
                                    }
                                }
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: pill.implicitWidth + 14
                                    implicitHeight: pill.implicitHeight + 6
                                    radius: height / 2
                                    color: Theme.withOpacity(sheet.statusColor(focusRow.rowData.status), 0.12)
                                    Text {
                                        id: pill
                                        objectName: "searchFocus.manager.status"
                                        anchors.centerIn: parent
                                        text: sheet.statusText(focusRow.rowData.status)
                                        textFormat: Text.PlainText
                                        font: Theme.font(10, Font.DemiBold)
                                        color: sheet.statusColor(focusRow.rowData.status)
                                    }
                                }
                            }
                        }
                    }
                }
                Item { implicitHeight: 6 }
            }

            // Editor mode
            ColumnLayout {
                width: body.availableWidth
                visible: editor.isCreating
                spacing: 14
                FieldLabel { field: nameField; label: qsTr("Name"); count: editor.nameCount; limit: editor.nameLimit; Layout.topMargin: 14 }
                TextField {
                    id: nameField
                    objectName: "searchFocus.editor.name"
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    placeholderText: qsTr("e.g. Forward Deployed Engineer")
                    font: Theme.font(13)
                    color: Theme.textPrimary
                    padding: 9
                    background: Rectangle { radius: 8; color: Theme.bgElevated; border.color: Theme.borderSubtle }
                    text: editor.draftName
                    // Cut after each edit, never in the middle of a composition. The cut is
                    // put back as a binding: the editor's equal value tells of no change, and
                    // a plain assignment would stop the field following the editor's drafts.
                    function commit() {
                        editor.draftName = text
                        if (text !== editor.draftName)
                            text = Qt.binding(() => editor.draftName)
                    }
                    onTextEdited: if (!inputMethodComposing) commit()
                    onInputMethodComposingChanged: if (!inputMethodComposing) commit()
                    Keys.onReturnPressed: (event) => event.accepted = true
                }
                FieldLabel { field: queryField; label: qsTr("What work are you looking for?"); count: editor.queryCount; limit: editor.queryLimit }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    implicitHeight: 110
                    radius: 8
                    color: Theme.bgElevated
                    border.color: Theme.borderSubtle
                    ScrollView {
                        anchors.fill: parent
                        anchors.margins: 6
                        PlainTextArea {
                            id: queryField
                            objectName: "searchFocus.editor.query"
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font: Theme.font(13)
                            color: Theme.textPrimary
                            background: null
                            text: editor.draftQuery
                            onTextChanged: {
                                if (inputMethodComposing || text === editor.draftQuery)
                                    return
                                editor.draftQuery = text
                                if (text !== editor.draftQuery) {
                                    text = Qt.binding(() => editor.draftQuery)
                                    cursorPosition = text.length
                                }
                            }
                            onInputMethodComposingChanged: if (!inputMethodComposing) editor.draftQuery = text
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    implicitHeight: hint.implicitHeight + 20
                    radius: 8
                    color: Theme.withOpacity(Theme.accent, 0.07)
                    RowLayout {
                        id: hint
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        SymbolImage { Layout.alignment: Qt.AlignTop; name: "sparkles"; size: 11; color: Theme.accent }
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("Describe responsibilities, problems, customers, or environments — not a list of titles. Pellora still prioritizes exact titles first.")
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font: Theme.font(11)
                            color: Theme.textSecondary
                        }
                    }
                }
                Text {
                    objectName: "searchFocus.editor.error"
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    visible: editor.saveError.length > 0
                    text: editor.saveError
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.font(11, Font.Medium)
                    color: Theme.warning
                }
                Item { implicitHeight: 4 }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.borderSubtle }

        // Footer
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Item { Layout.fillWidth: true }
            Button {
                objectName: "searchFocus.editor.cancel"
                visible: editor.isCreating
                text: qsTr("Cancel")
                font: Theme.font(12, Font.DemiBold)
                enabled: !editor.isSaving
                onClicked: editor.cancel()
            }
            Button {
                objectName: "searchFocus.editor.create"
                visible: editor.isCreating
                enabled: !editor.isSaving && editor.draftIsValid
                text: qsTr("Create focus")
                background: Rectangle { radius: 8; color: Theme.accent; opacity: parent.enabled ? 1 : 0.5 }
                contentItem: Row {
                    spacing: 6
                    BusyIndicator {
                        visible: editor.isSaving
                        running: visible
                        width: 14; height: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: qsTr("Create focus")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: "white"
                    }
                }
                onClicked: editor.save()
            }
            Button {
                objectName: "searchFocus.manager.done"
                visible: !editor.isCreating
                text: qsTr("Done")
                font: Theme.font(12, Font.DemiBold)
                onClicked: sheet.close()
            }
        }
    }

    // The field's name and how much of its limit is used: both read with the field.
    component FieldLabel: RowLayout {
        property string label
        property int count
        property int limit
        property Item field: null
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        NamingLabel {
            field: parent.field
            text: parent.label
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textPrimary
        }
        Item { Layout.fillWidth: true }
        ReadableText {
            text: parent.count + "/" + parent.limit
            textFormat: Text.PlainText
            font: Theme.font(10, Font.Medium)
            color: parent.count > parent.limit ? Theme.danger : Theme.textMuted
        }
    }
}
