import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: qsTr("Pellora")
    width: 1200
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: true
    color: "#0B0B0F"

    palette.window: "#0B0B0F"
    palette.windowText: "#F4F4F5"

    Label {
        anchors.centerIn: parent
        text: qsTr("Pellora")
        font.pixelSize: 28
        color: "#F4F4F5"
    }
}
