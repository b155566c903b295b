#pragma once

#include <QPainterPath>
#include <QStringView>

#include <optional>

// The path data of an SVG <path> ("M10 20 L30 40 Z") as a painter path. Reads the move,
// line, horizontal, vertical, cubic and quadratic curve and close commands, absolute and
// relative, with their smooth forms; arcs are not read. None for data it cannot read whole,
// so a damaged drawing is left out rather than drawn in part.
namespace SvgPathData {

std::optional<QPainterPath> parse(QStringView data);

} // namespace SvgPathData
