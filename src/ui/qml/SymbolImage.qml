import QtQuick
import Pellora
import Pellora.Core

// A named symbol image ("checkmark.circle.fill"), drawn as a glyph of the symbol font.
// `size` is the symbol's font size in the design; Material glyphs sit inside their em box,
// so they are drawn a little larger to match.
Text {
    id: symbol

    property string name
    property real size: 14

    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    font.family: Theme.symbolFontFamily
    font.pixelSize: Math.round(size * 1.15)
    color: Theme.textSecondary
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
