import QtQuick
import Pellora
import Pellora.Core

// The assistant's brand orb, still: a violet sphere with a soft highlight. The mode toggle
// draws it at 14 points and never pulses it.
Item {
    id: orb

    property real size: 14
    property bool pulses: false

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.agentAccentBright }
            GradientStop { position: 0.45; color: Theme.agentAccent }
            GradientStop { position: 1.0; color: Theme.agentAccentStrong }
        }
    }
    Rectangle {
        x: orb.size * 0.22
        y: orb.size * 0.16
        width: orb.size * 0.34
        height: orb.size * 0.26
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    Accessible.ignored: true
}
