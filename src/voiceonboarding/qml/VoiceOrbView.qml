import QtQuick
import Pellora

// The voice agent's orb: a violet sphere whose glow follows the level and breathes while
// the agent speaks. Under reduced motion, or while hidden, it is a still symbol and draws
// no frames.
Item {
    id: orb

    property real level: 0.12
    property bool isAgentSpeaking: false
    property real size: 132
    property string label: ""
    readonly property bool moving: visible && !Theme.prefersReducedMotion && orb.Window.window !== null
                                   && orb.Window.window.visible

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: label !== "" ? label : (isAgentSpeaking ? qsTr("Pellora is speaking") : qsTr("Pellora is listening"))

    property real phase: 0
    NumberAnimation on phase {
        running: orb.moving
        from: 0
        to: 2 * Math.PI
        duration: orb.isAgentSpeaking ? 1400 : 3200
        loops: Animation.Infinite
    }
    readonly property real breathing: moving ? (0.5 + 0.5 * Math.sin(phase)) : 0.5

    Rectangle {
        anchors.centerIn: parent
        width: orb.size * (0.78 + 0.2 * Math.min(1, orb.level) * orb.breathing)
        height: width
        radius: width / 2
        color: Theme.agentAccentGlow
        opacity: 0.35 + 0.4 * Math.min(1, orb.level)
    }
    Rectangle {
        anchors.centerIn: parent
        width: orb.size * 0.7
        height: width
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.agentAccentBright }
            GradientStop { position: 0.45; color: Theme.agentAccent }
            GradientStop { position: 1.0; color: Theme.agentAccentStrong }
        }
        SymbolImage {
            anchors.centerIn: parent
            name: orb.isAgentSpeaking ? "waveform" : "mic.fill"
            size: orb.size * 0.2
            color: "white"
        }
    }
}
