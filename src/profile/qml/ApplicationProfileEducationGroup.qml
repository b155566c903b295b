import QtQuick
import QtQuick.Controls
import Pellora
import Pellora.Core

// One education entry of the synced profile form: a collapsible group titled with the school
// ("New education" while it has none), holding one text field per column of the schema and
// the button that removes the entry. Every group starts collapsed.
Column {
    id: group

    required property var rowData
    required property ApplicationAgentProfileViewModel viewModel
    property bool expanded: false

    // The columns change only with the schema: kept while they read alike, so that typing in
    // a field does not make the fields again.
    property var columns: []
    function takeColumns() {
        const next = rowData.values.map(v => ({ key: v.key, label: v.label }))
        if (JSON.stringify(next) !== JSON.stringify(columns))
            columns = next
    }
    onRowDataChanged: takeColumns()
    Component.onCompleted: takeColumns()

    objectName: "profile.agent.education." + rowData.index
    spacing: 8

    ResumeButton {
        objectName: "toggle"
        look: "plain"
        tint: Theme.textPrimary
        width: parent.width
        text: (group.expanded ? "▾  " : "▸  ") + group.rowData.title
        Accessible.name: group.rowData.title
        Accessible.description: group.expanded ? qsTr("Expanded") : qsTr("Collapsed")
        contentItem.horizontalAlignment: Text.AlignLeft
        onClicked: group.expanded = !group.expanded
    }

    Column {
        objectName: "columns"
        visible: group.expanded
        width: parent.width
        leftPadding: 16
        spacing: 8

        Repeater {
            model: group.columns
            TextField {
                id: field
                required property var modelData
                required property int index
                objectName: modelData.key
                width: Math.min(420, group.width - 16)
                placeholderText: modelData.label
                Accessible.name: modelData.label
                onTextEdited: group.viewModel.updateEducation(group.rowData.index, modelData.key, text)
                Binding on text {
                    when: !field.activeFocus
                    value: group.rowData.values[field.index].text
                    restoreMode: Binding.RestoreNone
                }
            }
        }
        ResumeButton {
            objectName: "remove"
            look: "plain"
            tint: Theme.danger
            text: qsTr("Remove")
            onClicked: group.viewModel.removeEducation(group.rowData.index)
        }
    }
}
