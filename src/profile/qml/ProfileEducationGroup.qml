import QtQuick
import QtQuick.Layouts
import Pellora

// One education row of the profile form: school, field of study and degree. Its edits go
// to row `row` of the view model's list, which changes only that row.
ColumnLayout {
    id: group

    required property ProfileViewModel viewModel
    property int row
    // {localId, schoolName, fieldOfStudy, degreeType}
    property var entry
    property bool showsDivider: false

    spacing: 8

    ProfileFormField {
        objectName: "profile.education." + group.row + ".school"
        label: qsTr("School")
        storedText: group.entry.schoolName
        onEdited: text => group.viewModel.setEducationText(group.row, "schoolName", text)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ProfileFormField {
            objectName: "profile.education." + group.row + ".field"
            label: qsTr("Field of study")
            storedText: group.entry.fieldOfStudy
            onEdited: text => group.viewModel.setEducationText(group.row, "fieldOfStudy", text)
        }
        ColumnLayout {
            spacing: 4
            Text {
                text: qsTr("Degree")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            ProfileFormPicker {
                objectName: "profile.education." + group.row + ".degree"
                Accessible.name: qsTr("Degree")
                choices: group.viewModel.degreeTypeChoices
                storedValue: group.entry.degreeType
                onChosen: value => group.viewModel.setEducationChoice(group.row, "degreeType", value)
            }
        }
    }
    // Sized rather than hidden, so the layout's set of items stays the same.
    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: group.showsDivider ? 4 : 0
        Layout.preferredHeight: group.showsDivider ? 1 : 0
        color: group.showsDivider ? Theme.borderSubtle : "transparent"
    }
}
