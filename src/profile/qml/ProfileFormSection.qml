import QtQuick
import QtQuick.Layouts
import Pellora

// One titled section of the profile form: the title above a card holding its controls.
ColumnLayout {
    id: section

    property string title
    default property alias content: controls.data

    spacing: 8

    Text {
        text: section.title
        textFormat: Text.PlainText
        font: Theme.font(12, Font.Medium)
        color: Theme.textMuted
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: controls.implicitHeight + 32
        radius: 8
        border.color: Theme.borderDefault
        border.width: 1
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.bgContent }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.88) }
        }
        ColumnLayout {
            id: controls
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8
        }
    }
}
