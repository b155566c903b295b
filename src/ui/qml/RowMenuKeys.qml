import QtQuick

// The desktop's keys for a list row's menu, the Menu key and Shift+F10, for a list whose
// rows open a menu on a right click. They act while the keys are on the list (or on one of
// `alsoFrom`, where a click on a row leaves them); the owner then opens the menu of the
// list's current row, at the row, since the pointer may be anywhere.
//     RowMenuKeys { list: list; onActivated: list.currentItem.openMenuAtRow() }
Shortcut {
    id: keys

    required property Item list
    property var alsoFrom: []

    sequences: ["Menu", "Shift+F10"]
    enabled: keys.list.visible && (keys.list.activeFocus || keys.alsoFrom.some(item => item && item.activeFocus))
}
