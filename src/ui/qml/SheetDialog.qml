import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// A sheet or a question over its window: modal, a dialog to a screen reader named by its
// `title` (which the sheet draws itself: there is no header), and as it opens, the keys on
// its first control, the one Tab would reach first, or on `firstControl` where that is
// another. Closed, it gives the keys back to what had them (PopupFocusReturn).
Dialog {
    id: dialog

    // The control that starts with the keys; none: the first in Tab's order.
    property Item firstControl: null

    // Whether `item` lies in the dialog.
    function holds(item) {
        const popupItem = dialog.contentItem ? dialog.contentItem.parent : null
        for (let ancestor = item; ancestor && popupItem; ancestor = ancestor.parent) {
            if (ancestor === popupItem)
                return true
        }
        return false
    }
    // The first control of the dialog in Tab's order, or null.
    function firstTabStop() {
        // From the dialog's own item: its header's controls come first where it has some.
        const start = dialog.contentItem ? dialog.contentItem.parent : null
        if (!start)
            return null
        const next = start.nextItemInFocusChain(true)
        return next && next !== start && dialog.holds(next) ? next : null
    }
    function giveFirstControlTheKeys() {
        const first = dialog.firstControl || dialog.firstTabStop()
        if (first)
            InputModality.giveKeys(first)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    header: null
    onOpened: giveFirstControlTheKeys()

    PopupFocusReturn { popup: dialog }
}
