import QtQuick
import Pellora
import QtQuick.Layouts

// A titled group of settings: a small upper-case header above a rounded panel holding the
// group's controls (its children). An empty subtitle shows no line.
ColumnLayout {
    id: card

    property string title
    property string subtitle
    default property alias content: panelColumn.data

    spacing: 8

    Text {
        objectName: "header"
        text: card.title.toUpperCase()
        textFormat: Text.PlainText
        // The title as given: the capitals are only its look.
        Accessible.role: Accessible.Heading
        Accessible.name: card.title
        font: Theme.font(12, Font.DemiBold)
        color: Theme.textMuted
        Layout.fillWidth: true
    }

    Rectangle {
        objectName: "panel"
        Layout.fillWidth: true
        implicitWidth: panelColumn.implicitWidth + 24
        implicitHeight: panelColumn.implicitHeight + 24
        radius: 12
        border.color: Theme.borderDefault
        border.width: 1
        // Top to bottom: Rectangle gradients run along one axis only, and the two ends of
        // the diagonal are nearly the same grey.
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.withOpacity(Theme.bgContent, 0.98) }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.95) }
        }

        ColumnLayout {
            id: panelColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10

            Text {
                objectName: "subtitle"
                visible: card.subtitle.length > 0
                text: card.subtitle
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.font(12)
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
    }
}
