import QtQuick
import Pellora

// A warning in place of a part of the resume that came out empty.
Row {
    id: item

    property string text

    spacing: 8

    SymbolImage {
        name: "exclamationmark.triangle.fill"
        size: 11
        color: Theme.warning
    }
    Text {
        width: item.width - 24
        text: item.text
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }
}
