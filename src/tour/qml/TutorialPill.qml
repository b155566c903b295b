import QtQuick
import Pellora

// A capsule of a drawing: a label (symbol and text) on its colour at low opacity.
Rectangle {
    id: pill

    property alias symbol: label.symbol
    property alias text: label.text
    property alias font: label.font
    property color tint: Theme.accent
    property real fillOpacity: 0.12
    property real horizontalInset: 10
    property real verticalInset: 6

    implicitWidth: label.implicitWidth + 2 * horizontalInset
    implicitHeight: label.implicitHeight + 2 * verticalInset
    radius: height / 2
    color: Theme.withOpacity(tint, fillOpacity)

    TutorialLabel {
        id: label
        anchors.centerIn: parent
        color: pill.tint
    }
}
