/*
 * Maps a focus id to one of five fixed colours by remainder.
 */
#include "preferences/SearchFocusPalette.h"

#include <array>

namespace SearchFocusPalette {

QColor color(qint64 focusId)
{
    static const std::array<QColor, 5> colors{
        QColor::fromRgbF(0.41f, 0.65f, 1.0f), QColor::fromRgbF(0.66f, 0.55f, 1.0f),
        QColor::fromRgbF(0.31f, 0.82f, 0.66f), QColor::fromRgbF(1.0f, 0.72f, 0.42f),
        QColor::fromRgbF(1.0f, 0.55f, 0.62f)};
    const qint64 n = qint64(colors.size());
    // The remainder takes the sign of the id: 7 gives 2, but -3 gives -3 and needs the 5 added to
    // become index 2.
    qint64 r = focusId % n;
    if (r < 0)
        r += n;
    return colors[size_t(r)];
}

} // namespace SearchFocusPalette
