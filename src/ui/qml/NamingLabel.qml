import QtQuick

// The words drawn above a field, saying what goes in it: to a screen reader they are the
// field's name (a field is otherwise named by its placeholder, which may be an example),
// read as the keys come to the field, and not again as a text of their own.
ReadableText {
    id: label

    property Item field: null

    Accessible.ignored: field !== null
    Binding {
        target: label.field ? label.field.Accessible : null
        property: "name"
        value: label.text
        when: label.field !== null
    }
}
