#pragma once

#include <QString>

// The symbol font lacks some of the symbols these steps name; each is drawn with the
// nearest glyph it has, so no chip or option is left without an icon.
namespace PreviewSymbols {

QString drawable(const QString &name);

} // namespace PreviewSymbols
