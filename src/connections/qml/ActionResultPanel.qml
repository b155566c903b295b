import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The titled frame of one outreach result; its children stack below the title.
Rectangle {
    id: panel

    property string icon
    property string title
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 20
    radius: 8
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.borderSubtle

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: panel.width - 20
        spacing: 7
        RowLayout {
            spacing: 5
            SymbolImage { name: panel.icon; size: 11; color: Theme.textPrimary }
            Text {
                text: panel.title
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 7
        }
    }
}
