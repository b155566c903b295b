import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The request-a-company sheet: name, optional website and notes; closes once the service
// accepted the request.
SheetDialog {
    id: sheet

    // The form of this presentation (a fresh one per request, from the list's model).
    property CompanyRequestForm form: null
    property string prefilledName

    title: qsTr("Request a Company")
    width: 420
    padding: 20
    closePolicy: Popup.CloseOnEscape

    onFormChanged: {
        if (form)
            form.companyName = prefilledName
    }
    firstControl: nameField

    Connections {
        target: sheet.form
        // Whoever made the form hears what was requested; the sheet only closes.
        function onSubmitted() { sheet.close() }
    }

    background: Rectangle {
        color: Theme.bgElevated
        radius: 10
        border.color: Theme.borderSubtle
    }

    contentItem: ColumnLayout {
        spacing: 12
        ReadableText {
            heading: true
            text: sheet.title
            font: Theme.titleFont
            color: Theme.textPrimary
        }
        NamingLabel {
            field: nameField
            text: qsTr("Company Name")
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        TextField {
            id: nameField
            objectName: "company.request.name"
            Layout.fillWidth: true
            placeholderText: qsTr("e.g. eBay")
            text: sheet.form ? sheet.form.companyName : ""
            onTextEdited: sheet.form.companyName = text
            onAccepted: sheet.form.submit()
        }
        NamingLabel {
            field: urlField
            text: qsTr("Website URL (optional)")
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        TextField {
            id: urlField
            objectName: "company.request.url"
            Layout.fillWidth: true
            placeholderText: "https://careers.example.com"
            text: sheet.form ? sheet.form.companyUrl : ""
            onTextEdited: sheet.form.companyUrl = text
        }
        NamingLabel {
            field: notesField
            text: qsTr("Notes (optional)")
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        PlainTextArea {
            id: notesField
            objectName: "company.request.notes"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            placeholderText: qsTr("Any additional context...")
            wrapMode: TextEdit.Wrap
            text: sheet.form ? sheet.form.notes : ""
            onTextChanged: if (sheet.form) sheet.form.notes = text
        }
        ReadableText {
            objectName: "company.request.message"
            Layout.fillWidth: true
            visible: text !== ""
            wrapMode: Text.Wrap
            text: !sheet.form ? "" : (sheet.form.errorMessage !== "" ? sheet.form.errorMessage : sheet.form.validationMessage)
            font: Theme.captionFont
            color: Theme.danger
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "company.request.cancel"
                text: qsTr("Cancel")
                onClicked: sheet.close()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "company.request.submit"
                text: qsTr("Submit Request")
                enabled: sheet.form !== null && sheet.form.canSubmit
                highlighted: true
                onClicked: sheet.form.submit()
            }
        }
    }
}
