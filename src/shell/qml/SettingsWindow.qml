import QtQuick
import Pellora

// The settings window.
SingleWindow {
    id: window

    objectName: "settings"
    title: qsTr("Settings")
    width: 720
    height: 760
    minimumWidth: 720
    minimumHeight: 760

    ScreenPlaceholder {
        anchors.fill: parent
        title: qsTr("Settings")
    }
}
