import QtQuick

// A text shown to read, which a screen reader reads too: Qt Quick leaves a bare Text out of
// the accessibility tree, so a reader would pass over what the screen says. Always plain text,
// as what a screen shows may come from a server. `heading` makes it a heading, which a
// reader moves by. With no words it says nothing.
Text {
    id: shown

    property bool heading: false

    textFormat: Text.PlainText
    Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: text.length === 0
}
