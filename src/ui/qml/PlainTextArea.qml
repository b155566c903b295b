import QtQuick
import QtQuick.Controls.Basic

// A text area the keys can leave: Tab and Shift+Tab move on from it as from any other field.
// What this app asks for (a note, a list of names, a search) has no use for a tab character,
// and a plain text area keeps Tab for one, so the keys would never leave it.
TextArea {
    id: area

    Keys.onTabPressed: event => area.moveOn(event, (event.modifiers & Qt.ShiftModifier) === 0)
    Keys.onBacktabPressed: event => area.moveOn(event, false)

    function moveOn(event, forward) {
        event.accepted = true
        const next = area.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
}
