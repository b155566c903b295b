import QtQuick
import QtQuick.Layouts
import Pellora

// A plain stand-in for a screen that is not part of this build yet.
Rectangle {
    id: placeholder

    property string title
    property string subtitle

    color: Theme.bgBase

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, placeholder.width - 48)
        spacing: 8
        Text {
            objectName: "placeholderTitle"
            Layout.fillWidth: true
            text: placeholder.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.titleFont
            color: Theme.textPrimary
        }
        Text {
            visible: text.length > 0
            Layout.fillWidth: true
            text: placeholder.subtitle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
    }
}
