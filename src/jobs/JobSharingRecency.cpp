/*
 * Prepares a job's source dates and words them for display. Rows pass through rows() first, which
 * decides whether each one is a calendar day or an exact moment; labels() then words a single row
 * against the time it is given. The two kinds take different paths there, since a day row has no
 * time of day to show or measure from.
 */
#include "jobs/JobSharingRecency.h"

#include "core/DateParsing.h"

#include <QLocale>
#include <QTimeZone>

namespace JobSharingRecency {

namespace {

bool kindIs(const std::optional<QString> &kind, QStringView value) { return kind && *kind == value; }

// Decides whether a "Posted" row may use the original date's metadata. With no original date, a
// job that has a posted date and is displayed as "posted" fails all three cases, so that row stays
// a moment.
bool postedRowMayBeDay(const JobPosting &job)
{
    return job.originalPostedAt() || (kindIs(job.displayDateKind(), u"posted") && !job.postedAt())
        || (job.postedAt() && kindIs(job.displayDateKind(), u"reposted"));
}

std::optional<APISourceDateMeta> metaFor(const JobPosting &job, const JobPosting::SourceDateRow &row, bool postedMayBeDay)
{
    if (!job.sourceDateMeta())
        return std::nullopt;
    if (row.label == u"Reposted")
        return job.sourceDateMeta()->repost;
    if (row.label != u"Posted" || !postedMayBeDay)
        return std::nullopt;
    // The row must have a date here; rows() checks that before calling.
    const QDateTime &date = *row.date;
    const bool matches = (job.originalPostedAt() && *job.originalPostedAt() == date)
        || (job.postedAt() && *job.postedAt() == date)
        || (kindIs(job.displayDateKind(), u"posted") && job.projectedDisplayDate() && *job.projectedDisplayDate() == date);
    return matches ? job.sourceDateMeta()->original : std::nullopt;
}

QString counted(qint64 count, const char *unit)
{
    return QString::number(count) + u' ' + QString::fromLatin1(unit) + (count == 1 ? u""_qs : u"s"_qs) + u" ago"_qs;
}

QString momentPhrase(qint64 elapsedSeconds, qint64 days)
{
    const qint64 minutes = elapsedSeconds / 60;
    if (minutes == 0)
        return u"just now"_qs;
    if (minutes < 60)
        return counted(minutes, "minute");
    // Elapsed time and calendar days can disagree. On the 25-hour day when clocks go back, 1470
    // minutes may pass with days still 0, giving "24 hours ago" rather than "0 days ago".
    if (minutes < 1440 || days == 0)
        return counted(minutes / 60, "hour");
    return counted(days, "day");
}

} // namespace

QList<JobPosting::SourceDateRow> rows(const JobPosting &job)
{
    const bool postedMayBeDay = postedRowMayBeDay(job);
    QList<JobPosting::SourceDateRow> result;
    for (JobPosting::SourceDateRow row : job.sourceDateRows()) {
        if (!row.calendarDay && row.date) {
            const auto meta = metaFor(job, row, postedMayBeDay);
            if (meta && (meta->precision == u"day" || meta->precision == u"unknown")) {
                // The day named by the metadata wins; the row's own instant supplies one only when
                // that day is missing or does not validate.
                const auto day = DateParsing::validatedCalendarDay(meta->calendarDay);
                row.calendarDay = day ? *day : DateParsing::calendarDayUTC(*row.date);
            }
        }
        result.append(row);
    }
    return result;
}

std::optional<Labels> labels(const JobPosting::SourceDateRow &row, const QDateTime &now)
{
    const QTimeZone zone("America/Los_Angeles");
    const QLocale posix = DateParsing::posixLocale();
    QDateTime instant;
    QString pattern;
    // The day is tested first because rows() sets it without clearing the date, so a row can carry
    // both.
    if (row.calendarDay) {
        if (!DateParsing::validatedCalendarDay(row.calendarDay))
            return std::nullopt;
        const QDate day = QDate::fromString(*row.calendarDay, u"yyyy-MM-dd"_qs);
        if (!day.isValid())
            return std::nullopt;
        // Starting the day in the same zone used for counting keeps instant.date() equal to the
        // day that was given.
        instant = day.startOfDay(zone);
        pattern = u"MMMM d, yyyy"_qs;
    } else {
        if (!row.date || !row.date->isValid())
            return std::nullopt;
        instant = row.date->toTimeZone(zone);
        pattern = u"MMMM d, yyyy 'at' h:mm AP t"_qs;
    }
    const QString absolute = posix.toString(instant, pattern);
    const qint64 days = instant.date().daysTo(now.toTimeZone(zone).date());
    const qint64 elapsed = instant.secsTo(now);
    QString relative;
    // A future date gets the bare label with no age. A moment later today has days 0, so its
    // negative elapsed time has to be tested as well.
    if (days < 0 || (!row.calendarDay && elapsed < 0))
        relative = row.label;
    else if (row.calendarDay)
        relative = days == 0 ? row.label + u" today"_qs : row.label + u' ' + counted(days, "day");
    else
        relative = row.label + u' ' + momentPhrase(elapsed, days);
    return Labels{relative, absolute};
}

} // namespace JobSharingRecency
