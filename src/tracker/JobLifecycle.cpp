/*
 * Reduces a timeline reply to availability and milestones, and words the time at which a vanished
 * listing was observed.
 */
#include "tracker/JobLifecycle.h"

#include "core/DateParsing.h"

JobLifecycle::JobLifecycle(const TrackerTimelineResponse &response)
    : availability(response.availability)
    , displayTimeline(response.displayTimeline.value_or(QList<TrackerDisplayTimelineEntry>()))
{
}

bool JobLifecycle::isNoLongerAvailable() const
{
    // Without availability the answer is false: not knowing does not count as gone.
    return availability && availability->state == TrackerAvailabilityState::NoLongerAvailable;
}

std::optional<QString> JobLifecycle::noLongerAvailableDateLabel(const JobTimelineContext &context) const
{
    // The first test also guarantees that availability has a value for the lines below.
    if (!isNoLongerAvailable() || !availability->observedAt)
        return std::nullopt;
    const QString &observedAt = *availability->observedAt;
    const auto precision = availability->precision;
    if (precision == TrackerTimelinePrecision::Minute)
        return DateParsing::minuteLabel(observedAt, context.timeZone, DateParsing::posixLocale());
    if (precision == TrackerTimelinePrecision::Unspecified)
        return std::nullopt;
    const auto instant = DateParsing::parse(observedAt);
    if (!instant)
        return std::nullopt;
    // Any other precision shows the day alone, taken from the instant in UTC so that the viewer's
    // time zone does not shift it.
    return DateParsing::sourceCalendarDayLabel(DateParsing::calendarDayUTC(*instant), context.now, context.timeZone,
                                               DateParsing::posixLocale());
}
