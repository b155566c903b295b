import QtQuick

// Speaks `text` to assistive technology each time it changes. Qt Quick 6.4 has no
// announcement request, so an alert element's name changes instead. The element stays
// shown, one transparent pixel: a hidden or fully transparent item is left out of the
// accessibility tree, and nothing would be heard.
Text {
    id: announcement

    // Speaks `message` now, even when it repeats the text already there: an unchanged name
    // tells assistive technology nothing, so the name is emptied first. Replaces a binding
    // of `text`; an owner uses one way or the other.
    function announce(message: string) {
        announcement.text = ""
        announcement.text = message
    }

    width: 1
    height: 1
    clip: true
    color: "transparent"
    textFormat: Text.PlainText
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
