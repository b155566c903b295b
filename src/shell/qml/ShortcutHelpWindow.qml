import QtQuick
import Pellora

// "Keyboard Shortcuts": the shortcut help, sized to its content.
SingleWindow {
    id: window

    objectName: "shortcut-help"
    title: qsTr("Keyboard Shortcuts")
    width: 480
    height: 560

    ShellPlaceholder {
        anchors.fill: parent
        title: qsTr("Keyboard Shortcuts")
    }
}
