import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The loaded synced profile as a scrolling form: the Pellora Apply figures and the storage
// consent, one section per category with its fields, the education entries, and the
// confirmation, status line and save button. The control that takes the focus (by Tab or
// otherwise) is scrolled into view.
Flickable {
    id: form

    required property ApplicationAgentProfileViewModel viewModel

    objectName: "profile.agent.form"
    contentWidth: width
    contentHeight: column.height + 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property Item focused: Window.activeFocusItem
    onFocusedChanged: reveal(focused)
    // Again once the columns have laid out a change (an editor shown, an entry opened) that
    // moved the focused control.
    onContentHeightChanged: reveal(focused)
    function reveal(item) {
        let inside = false
        for (let p = item; p && !inside; p = p.parent)
            inside = p === column
        if (!inside)
            return
        const top = item.mapToItem(column, 0, 0).y + column.y
        const bottom = top + item.height
        if (top < contentY + 8)
            contentY = Math.max(0, top - 8)
        else if (bottom > contentY + height - 8)
            contentY = Math.min(contentHeight - height, bottom - height + 8)
    }

    Column {
        id: column
        x: 24
        y: 24
        width: form.width - 48
        spacing: 16

        SectionTitle { text: qsTr("PELLORA APPLY") }
        LabelledValue {
            objectName: "profile.agent.completeness"
            label: qsTr("Profile completeness")
            value: form.viewModel.completenessText
        }
        LabelledValue {
            objectName: "profile.agent.revision"
            label: qsTr("Revision")
            value: form.viewModel.revisionText
        }
        PremiumToggle {
            objectName: "profile.agent.sensitive-storage"
            width: parent.width
            text: qsTr("Encrypted sensitive storage")
            isOn: form.viewModel.sensitiveConsent
            // Off only asks: consent stays until the user confirms the removal.
            focusPolicy: Qt.StrongFocus
            setIsOn: function(on) {
                if (on)
                    form.viewModel.enableSensitiveStorage()
                else
                    form.viewModel.requestDisableSensitiveStorage()
            }
        }
        Text {
            width: parent.width
            text: qsTr("Address, immigration, EEO, and consent answers sync only after encrypted-storage opt-in.")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }

        Repeater {
            model: form.viewModel.fields
            ApplicationProfileFieldBlock {
                width: column.width
                viewModel: form.viewModel
            }
        }

        SectionTitle { text: qsTr("EDUCATION") }
        Repeater {
            model: form.viewModel.educationRows
            ApplicationProfileEducationGroup {
                width: column.width
                viewModel: form.viewModel
            }
        }
        ResumeButton {
            id: addEducation
            objectName: "profile.agent.add-education"
            look: "plain"
            text: qsTr("Add education")
            onClicked: form.viewModel.addEducation()
            contentItem: Row {
                spacing: 6
                SymbolImage {
                    name: "plus.circle.fill"
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: addEducation.text
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.borderSubtle
        }
        PremiumToggle {
            objectName: "profile.agent.confirm"
            width: parent.width
            text: qsTr("I confirm these application answers are accurate")
            // A confirmation the server holds cannot be taken back here.
            enabled: !form.viewModel.isConfirmedOnServer
            opacity: enabled ? 1 : 0.5
            isOn: form.viewModel.confirmed
            focusPolicy: Qt.StrongFocus
            setIsOn: function(on) { form.viewModel.confirmed = on }
        }
        Text {
            objectName: "profile.agent.message"
            visible: form.viewModel.hasMessage
            width: parent.width
            text: form.viewModel.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: text === "Profile saved" ? Theme.success : Theme.warning
            wrapMode: Text.Wrap
        }
        ResumeButton {
            objectName: "profile.agent.save"
            look: "prominent"
            text: form.viewModel.isSaving ? qsTr("Saving…") : qsTr("Save synced profile")
            onClicked: form.viewModel.startSave()
        }
    }

    component SectionTitle: Text {
        width: column.width
        topPadding: 8
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
    }

    component LabelledValue: Row {
        property string label
        property string value
        width: column.width
        Text {
            width: parent.width - valueText.width
            text: parent.label
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
        }
        Text {
            id: valueText
            objectName: "value"
            text: parent.value
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
    }
}
