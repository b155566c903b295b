import QtQuick
import QtQuick.Controls.Basic
import Pellora

// One of the workspace's two layer switches: a small checkbox sized to its 11.5-point
// label, filled with the accent colour while on. The style's own box is twice the label's
// height and white, which the dark column does not take.
CheckBox {
    id: box

    font: Theme.font(11.5, Font.Medium)
    spacing: 6
    padding: 2

    indicator: Rectangle {
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        implicitWidth: 14
        implicitHeight: 14
        radius: 3
        color: box.checked ? Theme.accent : "transparent"
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus || box.checked ? Theme.accent : Theme.textMuted
        opacity: box.enabled ? 1 : 0.4
        // A ticked box is filled with its border's colour: the ring goes outside it.
        FocusRing { shown: box.visualFocus; radius: 6 }
        SymbolImage {
            anchors.centerIn: parent
            visible: box.checked
            name: "checkmark"
            size: 9
            color: "white"
        }
    }

    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled ? Theme.textPrimary : Theme.textMuted
        verticalAlignment: Text.AlignVCenter
    }
}
