import QtQuick
import QtQuick.Controls.Basic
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
        id: toggle
        objectName: "toggle"
        look: "plain"
        width: parent.width
        text: group.rowData.title
        Accessible.description: group.expanded ? qsTr("Expanded") : qsTr("Collapsed")
        onClicked: group.expanded = !group.expanded
        contentItem: Row {
            spacing: 6
            SymbolImage {
                name: group.expanded ? "chevron.down" : "chevron.right"
                color: Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: toggle.width - 28
                text: toggle.text
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textPrimary
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Column {
        objectName: "columns"
        visible: group.expanded
        width: parent.width
        leftPadding: 16
        spacing: 8

        Repeater {
            model: group.columns
            ApplicationProfileTextField {
                required property var modelData
                required property int index
                objectName: modelData.key
                width: Math.min(420, group.width - 16)
                hint: modelData.label
                storedText: group.rowData.values[index].text
                onTextEdited: group.viewModel.updateEducation(group.rowData.index, modelData.key, text)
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
