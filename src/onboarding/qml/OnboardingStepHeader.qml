import QtQuick
import QtQuick.Layouts
import Pellora

// A step's title and subtitle.
ColumnLayout {
    property string title
    property string subtitle

    spacing: 6
    Layout.fillWidth: true

    Text {
        Layout.fillWidth: true
        text: parent.title
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.onboardingTitle
        color: Theme.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        objectName: "subtitle"
        Layout.fillWidth: true
        text: parent.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Theme.onboardingSubtitle
        color: Theme.textSecondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
