#pragma once

#include "tracker/TrackerTimelineEntryKind.h"
#include "tracker/TrackerTimelinePrecision.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One milestone of the timeline the service composes for display. Read leniently: every
// member has a fallback, so only a value that is not a JSON object fails.
struct TrackerDisplayTimelineEntry
{
    TrackerTimelineEntryKind kind;
    QString label; // the kind's default label when the service sent none
    std::optional<QString> date; // calendar day text, unparsed
    std::optional<QString> timestamp; // ISO-8601 text, unparsed
    TrackerTimelinePrecision precision = TrackerTimelinePrecision::Unspecified;
    std::optional<QString> icon;
    std::optional<QString> tone;

    bool operator==(const TrackerDisplayTimelineEntry &) const = default;

    static std::optional<TrackerDisplayTimelineEntry> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
