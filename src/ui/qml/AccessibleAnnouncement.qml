import QtQuick
import Pellora.Core

// Speaks `text` to assistive technology each time it changes, once it has settled: a
// notification that shows, which Orca presents as it appears (AccessibleEvents). The
// element stays shown, one transparent pixel: a hidden or fully transparent item is left
// out of the accessibility tree, and nothing would be heard. With nothing to say, or while
// hidden, it is left out of the tree (ignored): Qt Quick tells a reader of every
// notification that comes into view (its screen made, its row added, its window taken
// down), which would say again what was said, or "notification" for one with no words.
// AccessibleEvents alone tells it.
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
    opacity: text.length > 0 ? 1 : 0
    textFormat: Text.PlainText
    Accessible.role: Accessible.Notification
    Accessible.name: text
    Accessible.ignored: text.length === 0 || !visible
    onTextChanged: if (text.length > 0) AccessibleEvents.announce(announcement)
}
