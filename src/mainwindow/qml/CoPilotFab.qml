import QtQuick
import Pellora
import Pellora.Core

// The floating button that opens the docked co-pilot: the brand orb on a dark disc with the
// assistant's ring and a soft shadow, growing a little under the pointer.
PlainButton {
    id: fab

    readonly property bool isHovered: hovered

    signal tap()

    objectName: "copilot-fab"
    width: 44
    height: 44
    scale: isHovered ? 1.06 : 1
    Behavior on scale {
        enabled: !Theme.prefersReducedMotion
        NumberAnimation { duration: 300; easing.type: Easing.OutBack; easing.overshoot: 0.8 }
    }
    text: qsTr("Open pellora co-pilot")
    Accessible.description: qsTr("Or press %1").arg(ShortcutCatalog.keysText("copilot"))
    ring.radius: width / 2 + 3
    onClicked: tap()
    // The disc alone takes the pointer: its corners outside the circle do not.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = fab.width / 2
            const dx = point.x - r
            const dy = point.y - r
            return dx * dx + dy * dy <= r * r
        }
    }

    SoftShadow {
        anchors.fill: parent
        cornerRadius: width / 2
        blur: 8
        offsetY: 3
        color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        objectName: "copilot-fab.disc"
        anchors.fill: parent
        radius: width / 2
        color: Theme.withOpacity(Theme.bgElevated, 0.85)
        border.width: 1
        border.color: Theme.agentAccentRing
    }
    PelloraOrb {
        anchors.centerIn: parent
        size: 26
        pulses: true
    }
}
