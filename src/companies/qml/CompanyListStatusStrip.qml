import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// A thin line under the company list's header saying what runs in the background (a
// refresh, a search being checked): a small spinner and a word, fading in and out. Its
// spinner turns only while the line is shown.
Rectangle {
    id: strip

    property bool shown: false
    property string text
    property real indicatorScale: 1

    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity {
        enabled: !MotionPreferences.prefersReducedMotion
        NumberAnimation { duration: 150 }
    }
    color: Theme.bgContent
    implicitHeight: Math.max(indicator.height, label.implicitHeight) + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: strip.text

    Row {
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        BusyIndicator {
            id: indicator
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            padding: 0
            // Drawn smaller about its centre; its place in the row stays the same.
            scale: strip.indicatorScale
            running: strip.visible
            Accessible.ignored: true
        }
        Text {
            id: label
            objectName: "text"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - indicator.width - parent.spacing
            text: strip.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(11, Font.Medium)
            color: Theme.textMuted
            Accessible.ignored: true
        }
    }
}
