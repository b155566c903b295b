import QtQuick
import QtQuick.Layouts
import Pellora

// A card of the completion bridge: a capitalised heading over the caller's content, on a
// rounded content-coloured fill with a subtle outline, only as tall as what it holds.
Rectangle {
    id: panel

    property string heading
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Theme.withOpacity(Theme.bgContent, 0.92)
    border.width: 1
    border.color: Theme.borderSubtle

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: panel.width - 32
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: panel.heading
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.capitalization: Font.AllUppercase
            color: Theme.textMuted
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
