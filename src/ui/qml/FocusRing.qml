import QtQuick
import Pellora

// The keyboard's ring, drawn just outside the item it is put in (a control or its
// background) while `shown`: for a control whose own border already tells selection or
// hover, or that has none. Bind `shown` to the control's visualFocus (a Qt Quick control:
// Tab's focus, never a click's) or, for an item a click never gives the keys, activeFocus.
//     background: Rectangle { radius: 8; FocusRing { shown: control.visualFocus; radius: 11 } }
Rectangle {
    property bool shown: false

    objectName: "focusRing"
    visible: shown
    anchors.fill: parent
    anchors.margins: -3
    radius: 11
    color: "transparent"
    border.color: Theme.keyboardFocus
    border.width: 2
}
