import QtQuick
import QtQuick.Templates as T

// Gives the keys back, when a popup (a sheet, dialog or menu) closes, to what had them when
// it opened: the button that opened it, the list behind it. A closing popup otherwise hands
// them to the window itself, where arrows, Tab and the shortcuts of the screen behind it
// reach nothing until something is clicked. Nothing is moved when an action of the popup
// has put the keys somewhere else meanwhile, or when that place has left the screen.
// The keys move only as the popup closes, never as it goes: an owner that lets an open
// popup go (a loader unloading its sheet) closes it first. A handler run while a window is
// taken apart runs inside Qt's walk of the window's QML contexts, and the work of a give-back
// there (focus handlers, bindings) could start a garbage collection that freed contexts
// under that walk: the engine crashed.
// A control reached by the keyboard gets them back showing its ring, as it had it; one
// clicked gets them back without. That holds too where Qt gives them back itself: a popup
// over another (a question over a sheet) hands the keys back to the sheet's control that
// had them, but with the popup's reason, which a control draws no ring for.
//     Popup { id: sheet; PopupFocusReturn { popup: sheet } … }
QtObject {
    id: keeper

    required property T.Popup popup
    // What had the keys as the popup began to open, and its window (a QtObject: a window
    // made in C++, a QQuickView, is no QML Window).
    property Item opener: null
    property QtObject window: null
    // Whether the opener showed its ring then (a Qt Quick control's visualFocus).
    property bool openerShowedFocus: false

    function inPopup(item) {
        const popupItem = keeper.popup && keeper.popup.contentItem ? keeper.popup.contentItem.parent : null
        for (let ancestor = item; ancestor && popupItem; ancestor = ancestor.parent) {
            if (ancestor === popupItem)
                return true
        }
        return false
    }
    function focusIsLost() {
        const current = keeper.window ? keeper.window.activeFocusItem : null
        return !current || current === keeper.window.contentItem || !current.visible || keeper.inPopup(current)
    }
    function giveBack() {
        const previous = keeper.opener
        const lost = keeper.focusIsLost()
        const givenBack = !!previous && !!keeper.window && keeper.window.activeFocusItem === previous
        keeper.opener = null
        keeper.window = null
        if (givenBack && keeper.openerShowedFocus && previous.visualFocus === false)
            previous.focusReason = Qt.TabFocusReason
        else if (previous && previous.visible && previous.enabled && lost && !keeper.inPopup(previous))
            previous.forceActiveFocus(keeper.openerShowedFocus ? Qt.TabFocusReason : Qt.PopupFocusReason)
    }

    readonly property Connections popupEvents: Connections {
        target: keeper.popup
        function onAboutToShow() {
            keeper.window = keeper.popup.parent ? keeper.popup.parent.Window.window : null
            keeper.opener = keeper.window ? keeper.window.activeFocusItem : null
            keeper.openerShowedFocus = !!keeper.opener && keeper.opener.visualFocus === true
        }
        // As the popup hides, once Qt has moved the keys off it: Qt tells that just before
        // closed(), on which owners let a popup go (a loader unloading its sheet), the keeper
        // with it, before it could hear closed() itself.
        function onVisibleChanged() {
            if (!keeper.popup.visible)
                keeper.giveBack()
        }
    }
}
