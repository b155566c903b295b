import QtQuick
import QtQuick.Templates as T

// A button that may stand for a choice: `choice` "check" (one of any number) or "radio" (one
// of the set of radio choices beside it, in the same parent item), ticked while `chosen`, the
// owner's word; "" for a plain button. A screen reader hears a choice as a check box or radio
// button in its state: Qt Quick hands a reader a button's own role and tick, whatever
// Accessible.* declares, so the button is checkable and follows `chosen`, and the
// accessibility layer reads a "radio" choice as a radio button (ui/AccessibleItemInterface).
// A click ticks the button (and unticks the radio beside it) before the owner hears of it;
// once the owner has answered, a tick it did not make is put back to its word.
T.AbstractButton {
    id: button

    property string choice: ""
    property bool chosen: false

    function keepTickWithOwner() {
        if (checked !== chosen)
            checked = Qt.binding(() => button.checkable && button.chosen)
    }

    checkable: choice !== ""
    // A chosen radio stays ticked when clicked again.
    autoExclusive: choice === "radio"
    checked: checkable && chosen
    onCheckedChanged: if (checked !== chosen) Qt.callLater(keepTickWithOwner)
    // A reader's toggle or press is a click, which the owner hears; Qt's own would only flip
    // the tick.
    Accessible.onToggleAction: if (checkable) clicked()
    Accessible.onPressAction: if (enabled) clicked()
    // The same tick before a reader starts, for what reads the attached properties.
    Accessible.checkable: checkable
    Accessible.checked: checked
}
