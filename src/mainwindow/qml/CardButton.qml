import QtQuick
import QtQuick.Layouts
import Pellora

// A compact labelled button of the main window's cards.
PlainButton {
    id: button

    property string symbol
    property color textColor: Theme.textSecondary
    property color fill: Theme.bgElevated
    property color outline: Theme.borderSubtle

    implicitWidth: row.implicitWidth + (symbol ? 20 : 24)
    implicitHeight: row.implicitHeight + 14
    ring.radius: 11
    background: Rectangle {
        radius: 8
        color: button.hovered ? Qt.lighter(button.fill, 1.15) : button.fill
        border.color: button.outline
        border.width: 1
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolImage {
            visible: button.symbol.length > 0
            name: button.symbol
            size: 12
            color: button.textColor
        }
        Text {
            textFormat: Text.PlainText
            text: button.text
            font: Theme.font(12, Font.DemiBold)
            color: button.textColor
        }
    }
}
