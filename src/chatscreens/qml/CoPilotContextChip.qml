import QtQuick
import Pellora

// The capsule that names what the co-pilot is told about, with a button to stop using it.
// It sizes to its content up to its parent's width; a longer label is cut at its end, so
// "Viewing: " always shows. The label's room comes from the parent, not from the chip,
// whose width comes from the label: reading it back would fold the chip to nothing.
Rectangle {
    id: chip

    property string label
    readonly property real widest: parent ? parent.width : Number.POSITIVE_INFINITY

    signal dismiss()

    objectName: "copilot-context-chip"
    width: row.implicitWidth + 20
    height: row.implicitHeight + 10
    radius: height / 2
    color: Theme.agentAccentTint
    border.color: Theme.agentAccentRing

    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        PelloraOrb {
            anchors.verticalCenter: parent.verticalCenter
            size: 11
            pulses: false
        }
        Text {
            objectName: "copilot-context-label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, chip.widest - 20 - 11 - 6 - 6 - dismiss.width))
            text: qsTr("Viewing: %1").arg(chip.label)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.font(11, Font.Medium)
            color: Theme.textSecondary
        }
        PlainButton {
            id: dismiss
            objectName: "copilot-context-dismiss"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            text: qsTr("Stop using this as context")
            onClicked: chip.dismiss()
            SymbolImage {
                anchors.centerIn: parent
                name: "xmark"
                size: 9
                color: Theme.textMuted
            }
        }
    }
}
