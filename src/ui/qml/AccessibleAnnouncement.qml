import QtQuick
import Pellora.Core

// Speaks `text` to assistive technology each time it changes, once it has settled: a
// notification that shows, which Orca presents as it appears (AccessibleEvents). The
// element stays shown, one transparent pixel: a hidden or fully transparent item is left
// out of the accessibility tree, and nothing would be heard.
Text {
    id: announcement

    // Speaks `message` now, even when it repeats the text already there. Replaces a binding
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
    Accessible.role: Accessible.Notification
    Accessible.name: text
    onTextChanged: if (text.length > 0) AccessibleEvents.announce(announcement)
}
