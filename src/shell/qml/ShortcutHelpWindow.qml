import QtQuick
import Pellora

// "Keyboard Shortcuts": the shortcut help, sized to its content.
SingleWindow {
    id: window

    objectName: "shortcut-help"
    title: qsTr("Keyboard Shortcuts")
    width: 440
    height: 560

    ShortcutHelpView {
        anchors.fill: parent
    }
}
