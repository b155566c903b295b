import QtQuick
import Pellora

// A symbol and a headline in one colour, as the access sheet's state labels.
Row {
    id: label

    property string symbol
    property string text
    property color color: Theme.textPrimary

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    SymbolImage {
        name: label.symbol
        size: 14
        color: label.color
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: label.text
        textFormat: Text.PlainText
        font: Theme.headlineFont
        color: label.color
        anchors.verticalCenter: parent.verticalCenter
    }
}
