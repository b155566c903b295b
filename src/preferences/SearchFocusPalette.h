#pragma once

#include <QColor>

// The five focus colours. Only a focus's id decides its colour, so a focus keeps its colour
// in the chips and the manager sheet however it is renamed, reordered or reloaded.
namespace SearchFocusPalette {

QColor color(qint64 focusId);

} // namespace SearchFocusPalette
