import QtQuick
import Pellora

// The frame of every card of the resume analysis: a headed column on the raised surface.
Rectangle {
    id: card

    property string title
    property string icon
    default property alias content: body.data
    property real spacing: 16

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: Theme.bgElevated

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: card.spacing
        Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: card.icon
                size: 14
                color: Theme.textPrimary
            }
            Text {
                text: card.title
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
        }
        Column {
            id: body
            width: parent.width
            spacing: card.spacing
        }
    }
}
