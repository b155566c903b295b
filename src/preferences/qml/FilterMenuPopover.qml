import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The pop-over list of a filter menu, opened below its trigger: the all row, a divider,
// then one row per option in a scroll area of bounded height. Choosing keeps it open;
// a press outside the trigger or Escape closes it.
//
// By the keyboard the rows are one list, as a desktop list is: it holds the keys from the
// opening (the all row first), Up and Down (Home, End) hand them to the row beside, Space or
// Return ticks the row that has them, and Tab finds no other stop in the pop-over.
Popup {
    id: popover
    PopupFocusReturn { popup: popover }
    FocusInView { target: scroller }

    // Its name to a reader, as a dialog's title is: what its rows pick.
    property string title
    property string allTitle
    property string allIdentifier
    property bool allSelected: false
    property var options: []
    property Component rowDelegate
    property real listMaximumHeight: 260

    signal allClicked()

    // Opened by the keys (the trigger had them from Tab): the row taking them shows it.
    property bool openedByKeys: false
    onAboutToShow: openedByKeys = !!parent && parent.visualFocus === true
    onOpened: rowAt(0).forceActiveFocus(openedByKeys ? Qt.TabFocusReason : Qt.PopupFocusReason)

    // The rows in order: the all row, then the options.
    function rowCount() { return 1 + optionRows.count }
    function rowAt(index) { return index === 0 ? allRow : optionRows.itemAt(index - 1) }
    function currentRow() {
        for (let index = 0; index < rowCount(); ++index) {
            if (rowAt(index).activeFocus)
                return index
        }
        return -1
    }
    function moveTo(index) {
        rowAt(Math.max(0, Math.min(rowCount() - 1, index))).forceActiveFocus(Qt.TabFocusReason)
    }
    function handleKey(event) {
        const current = currentRow()
        if (current < 0)
            return
        switch (event.key) {
        case Qt.Key_Up: moveTo(current - 1); break
        case Qt.Key_Down: moveTo(current + 1); break
        case Qt.Key_Home: moveTo(0); break
        case Qt.Key_End: moveTo(rowCount() - 1); break
        // The list is the pop-over's one stop: Tab stays on its row.
        case Qt.Key_Tab:
        case Qt.Key_Backtab: break
        default: return
        }
        event.accepted = true
    }

    y: parent ? parent.height + 6 : 0
    padding: 0
    topPadding: 6
    bottomPadding: 6
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // It takes the keys while open: Escape reaches only a popover that has them (left on
    // the trigger, it went to the screen behind).
    focus: true

    background: Rectangle {
        radius: 10
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderDefault
    }

    contentItem: Column {
        spacing: 0
        Keys.onPressed: (event) => popover.handleKey(event)
        // The popup's own node, the one a reader meets as it opens.
        Component.onCompleted: parent.Accessible.name = Qt.binding(() => popover.title)

        FilterMenuRow {
            id: allRow
            objectName: popover.allIdentifier
            allRow: true
            title: popover.allTitle
            ticked: popover.allSelected
            onClicked: popover.allClicked()
        }
        Rectangle {
            x: 8
            width: popover.width - 16
            height: 1
            color: Theme.borderDefault
        }
        // A flickable with a scroll bar rather than a scroll view, which takes the arrows for
        // its own scrolling: here they walk the rows.
        Flickable {
            id: scroller
            width: popover.width
            height: Math.min(popover.listMaximumHeight, list.implicitHeight)
            contentWidth: width
            contentHeight: list.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: list.implicitHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            Column {
                id: list
                // The rows the arrows walk, past the all row that Tab reaches.
                objectName: "filterMenu.options"
                width: scroller.width
                spacing: 0
                Repeater {
                    id: optionRows
                    model: popover.options
                    delegate: popover.rowDelegate
                }
            }
        }
    }
}
