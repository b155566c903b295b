import QtQuick
import Pellora
import QtQuick.Controls.Basic

// A menu whose items are made the first time it opens. The menu bar shows with the first
// frame of every window, and most sessions never open its menus: made with it, their items
// cost the start more than the rest of the bar.
Menu {
    id: menu
    PopupFocusReturn { popup: menu }

    // The items, in their order; each made once, on the first opening.
    property list<Component> itemComponents
    property bool itemsMade: false

    function makeItems() {
        if (itemsMade)
            return
        itemsMade = true
        for (let i = 0; i < itemComponents.length; ++i)
            addItem(itemComponents[i].createObject(menu.contentItem))
    }

    onAboutToShow: makeItems()
}
