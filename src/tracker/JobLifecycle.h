#pragma once

#include "tracker/JobTimelineContext.h"
#include "tracker/TrackerAvailability.h"
#include "tracker/TrackerDisplayTimelineEntry.h"
#include "tracker/TrackerTimelineResponse.h"

#include <QList>
#include <QString>

#include <optional>

// What the service knows of an acted-on job's life: whether its listing is live and the
// dated milestones to show. An immutable snapshot of one timeline reply.
struct JobLifecycle
{
    std::optional<TrackerAvailability> availability;
    QList<TrackerDisplayTimelineEntry> displayTimeline;

    JobLifecycle() = default;
    JobLifecycle(std::optional<TrackerAvailability> availability, QList<TrackerDisplayTimelineEntry> displayTimeline)
        : availability(std::move(availability)), displayTimeline(std::move(displayTimeline))
    {
    }
    // Keeps the availability and the milestones (none: an empty list).
    explicit JobLifecycle(const TrackerTimelineResponse &response);

    bool operator==(const JobLifecycle &) const = default;

    bool isNoLongerAvailable() const;
    // When the listing was last seen live: "Mar 5, 3:07 PM" for a minute-precise
    // observation, "Mar 5" (or "Mar 5, 2024" in another year) otherwise; none when the
    // service says no time is known or the time does not parse.
    std::optional<QString> noLongerAvailableDateLabel(const JobTimelineContext &context = {}) const;
};
