import QtQuick
import Pellora.Core

// Scrolls a flickable (or a scroll view) so that the control given the keys inside it is in
// view, with a little room around it. Tab walks a form past the viewport's edge, and a
// keyboard user would otherwise type into a field they cannot see. Only focus the keys moved
// (Tab, arrows, or code acting on a key) moves the page: a click lands on what shows, and
// scrolling then would move the page under the pointer, so the next click lands elsewhere
// (InputModality tells the two apart). A control in a list or pane that scrolls on its own
// inside this one is shown as far as that list shows it. Acts only while shown.
//     Flickable { id: page; FocusInView { target: page } … }
QtObject {
    id: keeper

    // The Flickable, or a ScrollView (its flickable is its contentItem).
    required property Item target
    property real margin: 12

    readonly property Flickable flickable: !target ? null
                                           : keeper.isFlickable(target) ? target : target.contentItem

    function isFlickable(item) {
        return item.contentY !== undefined && item.flickableDirection !== undefined
    }

    function inside(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
    // The part of `item` that the lists between it and this flickable let show, in the
    // flickable's content coordinates.
    function shownBox(item) {
        const content = keeper.flickable.contentItem
        const box = item.mapToItem(content, 0, 0, item.width, item.height)
        let left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height
        for (let at = item.parent; at && at !== content; at = at.parent) {
            if (!keeper.isFlickable(at))
                continue
            const inner = at.mapToItem(content, 0, 0, at.width, at.height)
            left = Math.max(left, inner.x)
            top = Math.max(top, inner.y)
            right = Math.min(right, inner.x + inner.width)
            bottom = Math.min(bottom, inner.y + inner.height)
        }
        return { start: { x: left, y: top }, end: { x: Math.max(left, right), y: Math.max(top, bottom) } }
    }
    // Where the view along one axis ("x" or "y") must start so that [start, end] shows; a
    // control longer than the view shows from its start.
    function scrolledTo(axis, start, end) {
        const f = keeper.flickable
        const size = axis === "y" ? f.height : f.width
        const at = axis === "y" ? f.contentY : f.contentX
        const origin = axis === "y" ? f.originY - f.topMargin : f.originX - f.leftMargin
        const extent = axis === "y" ? f.contentHeight + f.topMargin + f.bottomMargin
                                    : f.contentWidth + f.leftMargin + f.rightMargin
        let wanted = at
        if (end - start + 2 * keeper.margin > size || start - keeper.margin < at)
            wanted = start - keeper.margin
        else if (end + keeper.margin > at + size)
            wanted = end + keeper.margin - size
        return Math.max(origin, Math.min(wanted, origin + extent - size))
    }
    function reveal(item) {
        const f = keeper.flickable
        if (!item || !f || !f.visible || !keeper.inside(item, f.contentItem))
            return
        const box = keeper.shownBox(item)
        if (f.contentHeight > f.height)
            f.contentY = keeper.scrolledTo("y", box.start.y, box.end.y)
        if (f.contentWidth > f.width)
            f.contentX = keeper.scrolledTo("x", box.start.x, box.end.x)
        keeper.revealedY = f.contentY
    }
    // Where the last reveal left the page. While the page still stands there nobody has
    // scrolled it since, and an owner whose content arrives after the keys may reveal their
    // control again as that content pushes it down.
    property real revealedY: NaN

    // Read from the start, so that the watch of the input is on before the first click.
    readonly property bool keysMovedFocus: InputModality.keyboard

    // The control inside that last had the keys. The keys coming back to it (a button
    // enabled again after its save, the window made active again) move nothing: the reader
    // may have scrolled away from it meanwhile. Nor do keys that fall back to a container of
    // what had them (a card disabled while its write is on its way hands them to its page):
    // that is no control the user went to, and they come back to the control when it is
    // enabled.
    property Item lastFocused: null
    // What had the keys before, anywhere in the window.
    property Item previousFocus: null
    function focusChanged(item) {
        if (!item || !keeper.flickable)
            return
        if (!keeper.inside(item, keeper.flickable.contentItem)) {
            // The keys went to a control outside (Tab on to a header's button): coming back
            // to the one inside is a move of the keys again, not a return.
            if (keeper.lastFocused && !keeper.inside(keeper.lastFocused, item))
                keeper.lastFocused = null
            return
        }
        if (item === keeper.lastFocused)
            return
        if (keeper.previousFocus && keeper.inside(keeper.previousFocus, item))
            return
        keeper.lastFocused = item
        if (!keeper.keysMovedFocus)
            return
        keeper.reveal(item)
        keeper.revealOnceLaidOut(item)
    }

    // Keys can arrive in the turn that changed the page (a list's rows came in, a section
    // showed) before its layouts have run: the control was measured where it stood, and the
    // layout then moves it, past the viewport's foot perhaps. So it is brought into view
    // again once the next frame's layouts have run, before that frame is drawn. The frame is
    // asked for at once, so that it cannot undo a later scroll of the reader's; a pointer
    // used meanwhile cancels it.
    property Item laidOutReveal: null
    function revealOnceLaidOut(item) {
        const window = keeper.flickable.Window.window
        if (!window)
            return
        keeper.laidOutReveal = item
        window.update()
    }
    readonly property Connections frameEvents: Connections {
        target: keeper.laidOutReveal && keeper.flickable ? keeper.flickable.Window.window : null
        // Emitted once the frame's layouts have run, before the scene is synchronised.
        function onAfterAnimating() {
            const item = keeper.laidOutReveal
            keeper.laidOutReveal = null
            if (item && item.activeFocus && keeper.keysMovedFocus)
                keeper.reveal(item)
        }
    }

    readonly property Connections windowEvents: Connections {
        target: keeper.flickable ? keeper.flickable.Window.window : null
        enabled: keeper.flickable !== null && keeper.flickable.visible
        // Heard from the window, which may tell of a change while this keeper is going away.
        function onActiveFocusItemChanged() {
            if (!keeper || !keeper.flickable || !keeper.flickable.Window.window)
                return
            const item = keeper.flickable.Window.window.activeFocusItem
            keeper.focusChanged(item)
            keeper.previousFocus = item
        }
    }
}
