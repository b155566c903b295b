#pragma once

#include <QString>

#include <optional>

// One line of a job's timeline as the detail pane shows it.
struct JobTimelineRow
{
    enum class Tone { Neutral, Accent, Success, Warning };

    QString id; // unique within one list
    QString label;
    std::optional<QString> dateLabel;
    Tone tone = Tone::Neutral;

    bool operator==(const JobTimelineRow &) const = default;

    // "You applied, Mar 5, 3:07 PM"; the label alone without a date.
    QString accessibilityLabel() const;
    // The Theme colour of the tone ("textSecondary", "accent", "success", "warning").
    static QString colorName(Tone tone);
};
