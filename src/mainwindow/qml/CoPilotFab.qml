import QtQuick
import Pellora
import Pellora.Core

// The floating button that opens the docked co-pilot: the brand orb on a dark disc with the
// assistant's ring and a soft shadow, growing a little under the pointer.
Item {
    id: fab

    readonly property bool isHovered: mouse.containsMouse

    signal tap()

    objectName: "copilot-fab"
    width: 44
    height: 44
    scale: isHovered ? 1.06 : 1
    Behavior on scale {
        enabled: !Theme.prefersReducedMotion
        NumberAnimation { duration: 300; easing.type: Easing.OutBack; easing.overshoot: 0.8 }
    }
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Open pellora co-pilot")
    Accessible.description: qsTr("Or press %1").arg(ShortcutCatalog.keysText("copilot"))
    Accessible.onPressAction: tap()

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
    // The disc alone takes the pointer: its corners outside the circle do not.
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        containmentMask: QtObject {
            function contains(point: point): bool {
                const r = fab.width / 2
                const dx = point.x - r
                const dy = point.y - r
                return dx * dx + dy * dy <= r * r
            }
        }
        onClicked: fab.tap()
    }
}
