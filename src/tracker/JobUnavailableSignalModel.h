#pragma once

#include <QString>

#include <optional>

// The texts of the no-longer-listed banner of a saved or applied job.
struct JobUnavailableSignalModel
{
    QString statusText = QStringLiteral("No longer listed");
    std::optional<QString> dateText; // "Last seen live Mar 5"
    QString valueText = QStringLiteral("Saved by Pellora while this listing was live.");
    std::optional<QString> insightText; // "Listed at least 12 days."

    bool operator==(const JobUnavailableSignalModel &) const = default;
};
