import QtQuick
import Pellora
import Pellora.Core

// The voice agent's orb. Our colour shader draws it, fed each frame with the time, the
// rotation phase the driver keeps, and an energy and a hover derived from the level. Under
// reduced motion, or where shaders cannot run (the software renderer), it is a still
// waveform symbol. Frames run only while the orb is visible in a visible window.
Item {
    id: orb

    property real level: 0.12
    property bool isAgentSpeaking: false
    property real size: 240
    property string label: ""
    // The software renderer runs no shaders.
    property bool shaderAvailable: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool still: Theme.prefersReducedMotion || !shaderAvailable
    readonly property bool moving: !still && visible && orb.Window.window !== null && orb.Window.window.visible

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: label !== "" ? label : (isAgentSpeaking ? qsTr("Pellora is speaking") : qsTr("Pellora is listening"))

    OrbDriver { id: driver }

    ShaderEffect {
        id: effect
        visible: !orb.still
        anchors.fill: parent
        property real time: 0
        property real energy: driver.energy(orb.level)
        property real spin: 0
        property real hover: driver.hover(orb.level)
        property color tint: Theme.agentAccent
        fragmentShader: "qrc:/qt/qml/Pellora/voiceonboarding/shaders/voiceorb.frag.qsb"
        Accessible.ignored: true
    }
    FrameAnimation {
        objectName: "voice.orb.frames"
        running: orb.moving
        onTriggered: {
            driver.tick(orb.level)
            effect.time = driver.elapsed()
            effect.spin = driver.rot()
        }
    }

    SymbolImage {
        visible: orb.still
        anchors.centerIn: parent
        name: "waveform"
        size: orb.size * 0.4
        font.weight: Font.Thin
        color: Theme.agentAccent
        opacity: orb.isAgentSpeaking ? 1.0 : 0.4
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }
}
