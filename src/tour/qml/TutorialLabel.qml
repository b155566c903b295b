import QtQuick
import Pellora

// A symbol followed by its text, both in one colour and font: the labels, chips and pills
// of the tour's drawings.
Row {
    id: label

    property string symbol
    property string text
    property color color: Theme.textSecondary
    property font font: Theme.font(11, Font.DemiBold)
    property real symbolSize: font.pixelSize

    spacing: 5

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: label.symbol.length > 0
        name: label.symbol
        size: label.symbolSize
        color: label.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        textFormat: Text.PlainText
        font: label.font
        color: label.color
    }
}
