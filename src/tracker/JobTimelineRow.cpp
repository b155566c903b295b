/*
 * Builds a timeline row's accessible text and turns its tone into a colour name, keeping no state
 * between calls.
 */
#include "tracker/JobTimelineRow.h"

QString JobTimelineRow::accessibilityLabel() const
{
    // An empty date counts as none, so no label ends in ", ".
    if (dateLabel && !dateLabel->isEmpty())
        return label + QStringLiteral(", ") + *dateLabel;
    return label;
}

QString JobTimelineRow::colorName(Tone tone)
{
    switch (tone) {
    case Tone::Accent:
        return QStringLiteral("accent");
    case Tone::Success:
        return QStringLiteral("success");
    case Tone::Warning:
        return QStringLiteral("warning");
    case Tone::Neutral:
        break;
    }
    return QStringLiteral("textSecondary");
}
