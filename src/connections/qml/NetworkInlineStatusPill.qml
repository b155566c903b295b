import QtQuick
import Pellora
import Pellora.Core

// A tinted capsule label ("LinkedIn not connected").
Rectangle {
    id: pill

    property string title
    property color tint: Theme.warning

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 10
    radius: height / 2
    color: Theme.withOpacity(tint, 0.12)
    border.width: 1
    border.color: Theme.withOpacity(tint, 0.28)
    Text {
        id: label
        anchors.centerIn: parent
        text: pill.title
        textFormat: Text.PlainText
        font: Theme.font(12, Font.DemiBold)
        color: pill.tint
    }
}
