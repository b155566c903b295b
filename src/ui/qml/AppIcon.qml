import QtQuick
import Pellora

// The application's mark: a rounded accent square with the initial, drawn rather than
// loaded so it renders the same in every build and at every size.
Rectangle {
    id: icon

    property real size: 32

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.22
    clip: true
    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.accentHover }
        GradientStop { position: 1.0; color: Theme.accent }
    }

    Text {
        anchors.centerIn: parent
        text: "P"
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font(icon.size * 0.56, Font.Bold)
    }
}
