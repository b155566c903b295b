import QtQuick
import Pellora
import Pellora.Core

// The LinkedIn mark: the white "in" on its blue rounded square, in a square of `size`
// (the sidebar's network row, the import sheet and the network screen's import panel).
Rectangle {
    property real size: 18

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: size * 0.18
    color: Theme.colorFromHex("0A66C2")

    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: parent.size * 0.04
        text: "in"
        textFormat: Text.PlainText
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(parent.size * 0.72)
        font.weight: Font.Bold
    }
    Accessible.ignored: true
}
