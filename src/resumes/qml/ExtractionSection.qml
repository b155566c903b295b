import QtQuick
import Pellora

// A titled box of the extraction card.
Rectangle {
    id: section

    property string title
    property string icon
    property color iconColor: Theme.accent
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 20
    radius: 8
    color: Theme.withOpacity(Theme.bgContent, 0.6)

    Column {
        id: column
        x: 10
        y: 10
        width: section.width - 20
        spacing: 10
        Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: section.icon
                size: 11
                color: section.iconColor
            }
            Text {
                text: section.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Theme.textSecondary
            }
        }
        Column {
            id: body
            width: parent.width
            spacing: 10
        }
    }
}
