import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A button of the resume library: "bordered" (the default look), "prominent" (filled with
// the accent) or "plain" (text alone, in `tint`).
Button {
    id: control

    property string look: "bordered"
    property color tint: Theme.accent
    property font labelFont: Theme.bodyFont

    implicitHeight: look === "plain" ? label.implicitHeight + 4 : 28
    leftPadding: look === "plain" ? 0 : 12
    rightPadding: look === "plain" ? 0 : 12
    topPadding: look === "plain" ? 2 : 0
    bottomPadding: look === "plain" ? 2 : 0
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    FocusRing { shown: control.visualFocus; radius: control.look === "plain" ? 4 : 9 }

    background: Rectangle {
        visible: control.look !== "plain"
        radius: 6
        color: control.look === "prominent" ? (control.down ? Qt.darker(Theme.accent, 1.15) : Theme.accent)
             : control.down ? Theme.bgSurface : Theme.bgElevated
        border.width: control.look === "prominent" ? 0 : 1
        border.color: Theme.borderDefault
    }
    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font: control.labelFont
        color: control.look === "prominent" ? "white" : control.look === "plain" ? control.tint : Theme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
