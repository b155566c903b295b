import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The pop-over list of a filter menu, opened below its trigger: the all row, a divider,
// then one row per option in a scroll area of bounded height. Choosing keeps it open;
// a press outside the trigger or Escape closes it.
Popup {
    id: popover
    PopupFocusReturn { popup: popover }

    property string allTitle
    property string allIdentifier
    property bool allSelected: false
    property var options: []
    property Component rowDelegate
    property real listMaximumHeight: 260

    signal allClicked()

    y: parent ? parent.height + 6 : 0
    padding: 0
    topPadding: 6
    bottomPadding: 6
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // It takes the keys while open: Escape reaches only a popover that has them (left on
    // the trigger, it went to the screen behind), and the rows are walked by Tab.
    focus: true

    background: Rectangle {
        radius: 10
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderDefault
    }

    contentItem: Column {
        spacing: 0

        FilterMenuRow {
            objectName: popover.allIdentifier
            allRow: true
            title: popover.allTitle
            checked: popover.allSelected
            onClicked: popover.allClicked()
        }
        Rectangle {
            x: 8
            width: popover.width - 16
            height: 1
            color: Theme.borderDefault
        }
        ScrollView {
            id: scroller
            width: popover.width
            height: Math.min(popover.listMaximumHeight, list.implicitHeight)
            contentWidth: availableWidth
            ScrollBar.vertical.policy: list.implicitHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

            Column {
                id: list
                width: scroller.availableWidth
                spacing: 0
                Repeater {
                    model: popover.options
                    delegate: popover.rowDelegate
                }
            }
        }
    }
}
