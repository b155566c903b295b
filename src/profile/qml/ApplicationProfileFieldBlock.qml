import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One field of the synced profile form: its answer-state picker, the value editor its input
// type gets (only while answered), the scope of a reusable answer, and the source and help
// captions. Every edit goes to the view model, which converts it and hands back the row.
Column {
    id: block

    required property var rowData
    required property ApplicationAgentProfileViewModel viewModel

    // The picker lists change only with the schema. They are replaced only when they read
    // differently, so that a picker keeps its place and its focus while the value changes.
    property var states: []
    property var choices: []
    property var options: []
    function takeLists() {
        if (JSON.stringify(states) !== JSON.stringify(rowData.states))
            states = rowData.states
        if (JSON.stringify(choices) !== JSON.stringify(rowData.choices))
            choices = rowData.choices
        if (JSON.stringify(options) !== JSON.stringify(rowData.options))
            options = rowData.options
    }
    onRowDataChanged: takeLists()
    Component.onCompleted: takeLists()

    objectName: "profile.agent.field." + rowData.key
    spacing: 8

    Text {
        objectName: "section"
        visible: block.rowData.startsSection
        width: parent.width
        topPadding: 12
        text: block.rowData.section
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        elide: Text.ElideRight
    }

    Text {
        width: parent.width
        text: block.rowData.label
        textFormat: Text.PlainText
        font: Theme.headlineFont
        color: Theme.textPrimary
        wrapMode: Text.Wrap
    }

    ApplicationProfilePicker {
        objectName: "state"
        width: Math.min(parent.width, 320)
        model: block.states
        currentIndex: block.rowData.stateIndex
        // A stored state the field does not offer reads as its label all the same.
        displayText: currentIndex >= 0 ? currentText : qsTr("Not answered")
        Accessible.name: block.rowData.label
        onActivated: (index) => block.viewModel.setFieldState(block.rowData.key, block.states[index].value)
    }

    Loader {
        objectName: "editor"
        width: parent.width
        active: block.rowData.showValueEditor
        visible: active
        sourceComponent: block.rowData.editor === "multiselect" ? toggles
                         : block.rowData.editor === "text" ? textEditor : picker
    }

    Row {
        objectName: "scope"
        visible: block.rowData.showScope
        width: parent.width
        spacing: 8

        Caption {
            text: qsTr("Use this answer")
        }
        ApplicationProfilePicker {
            objectName: "scope-picker"
            width: Math.min(200, (parent.width - 8) / 2)
            model: [
                { value: "global", label: qsTr("Always") },
                { value: "provider", label: qsTr("For an ATS provider") },
                { value: "company", label: qsTr("For a company") }
            ]
            currentIndex: block.rowData.scopeIndex
            Accessible.name: qsTr("Use this answer")
            onActivated: (index) => block.viewModel.setFieldScope(block.rowData.key, currentValue)
        }
        ApplicationProfileTextField {
            objectName: "scope-value"
            visible: block.rowData.showScopeValue
            width: Math.max(120, Math.min(280, parent.width - 340))
            hint: block.rowData.scopeValuePlaceholder
            storedText: block.rowData.scopeValue
            onTextEdited: block.viewModel.setFieldScopeValue(block.rowData.key, text)
        }
    }

    Text {
        objectName: "source"
        visible: text.length > 0
        width: parent.width
        text: block.rowData.sourceText
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "help"
        visible: text.length > 0
        width: parent.width
        text: block.rowData.helpText
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }

    Component {
        id: picker
        Row {
            spacing: 8
            Caption {
                text: qsTr("Answer")
            }
            ApplicationProfilePicker {
                objectName: "choice"
                width: Math.min(320, block.width - 80)
                model: block.choices
                currentIndex: block.rowData.choiceIndex
                Accessible.name: qsTr("Answer")
                onActivated: (index) => block.viewModel.setFieldValueText(block.rowData.key, block.choices[index].value)
            }
        }
    }

    Component {
        id: textEditor
        ApplicationProfileTextField {
            objectName: "value"
            hint: block.rowData.label
            storedText: block.rowData.valueText
            onTextEdited: block.viewModel.setFieldValueText(block.rowData.key, text)
        }
    }

    Component {
        id: toggles
        Column {
            spacing: 6
            width: parent ? parent.width : 0
            Repeater {
                model: block.options
                PremiumToggle {
                    required property var modelData
                    required property int index
                    objectName: "option." + modelData.value
                    width: parent.width
                    text: modelData.label
                    isOn: block.rowData.selected[index] === true
                    focusPolicy: Qt.StrongFocus
                    setIsOn: function(on) { block.viewModel.setFieldOption(block.rowData.key, modelData.value, on) }
                }
            }
        }
    }

    component Caption: Text {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
    }
}
