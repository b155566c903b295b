import QtQuick
import Pellora
import Pellora.Core

// The floating button that opens the docked co-pilot.
Rectangle {
    id: fab

    signal tap()

    objectName: "copilot-fab"
    width: 44
    height: 44
    radius: 22
    color: mouse.containsMouse ? Theme.agentAccentStrong : Theme.agentAccent
    border.color: Theme.agentAccentRing
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Open pellora co-pilot")
    Accessible.description: qsTr("Or press %1").arg(ShortcutCatalog.keysText("copilot"))
    Accessible.onPressAction: tap()

    SymbolImage {
        anchors.centerIn: parent
        name: "sparkles"
        size: 18
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: fab.tap()
    }
}
