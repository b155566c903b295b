/*
 * Builds a job's timeline from three sources: the service's milestones, the job's own status and
 * its source dates. rows() turns milestones into rows with sort keys, adds the status if the
 * service did not report it, merges the source dates and sorts last. With no milestones it uses
 * the job's own data alone. The unavailable signal is a separate path that works from the
 * lifecycle and does not need the rows.
 */
#include "tracker/JobTimelineComposer.h"

#include "core/DateParsing.h"
#include "tracker/JobLifecyclePolicy.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace JobTimelineComposer {

namespace {

using Tone = JobTimelineRow::Tone;

// A row together with the keys used to match and order it. chronologicallySorted() drops the keys
// at the end.
struct DatedRow
{
    JobTimelineRow row;
    // Names the event independently of its label, so that the same event from two sources can be
    // recognised. The literals in datedRow(), statusDatedRow(), sourceIdentity() and anchorRank()
    // must agree.
    std::optional<QString> eventIdentity;
    // For service entries this is set only when the precision is a day; minute entries leave it
    // empty and are ordered by date.
    std::optional<QString> calendarDay;
    std::optional<QDateTime> date;
    // Breaks ties in the sort: the position in the service's list, or a number after the existing
    // ones for added rows.
    int originalIndex = 0;
};

bool shouldOmitEntry(const TrackerDisplayTimelineEntry &entry)
{
    // Either the kind or the label is enough. The label is compared trimmed and in lower case, so
    // " Found " is dropped whatever its kind.
    const QString kind = entry.kind.rawValue();
    const QString label = entry.label.trimmed().toLower();
    return kind == u"found" || kind == u"original-posting-unavailable" || label == u"found"
        || label == u"original posting date unavailable";
}

QString rowIdentityBase(const TrackerDisplayTimelineEntry &entry)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    // The date is preferred, then the timestamp, then the label. A "posted" entry dated 2024-03-05
    // gives "posted-2024-03-05".
    QString source = entry.date ? *entry.date : entry.timestamp ? *entry.timestamp : entry.label.trimmed();
    // Lower case has to come first, as the pattern treats capitals as separators.
    source = source.toLower().replace(separators, QStringLiteral("-"));
    // Punctuation at the ends leaves hyphens: "(Interview)" becomes "-interview-" and then
    // "interview". A label with no Latin letters or digits ends up empty, and the kind stands
    // alone.
    while (source.startsWith(u'-'))
        source.remove(0, 1);
    while (source.endsWith(u'-'))
        source.chop(1);
    const QString kind = entry.kind.rawValue();
    return source.isEmpty() ? kind : kind + u'-' + source;
}

std::optional<Tone> toneNamed(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString word = text->trimmed().toLower();
    if (word == u"neutral")
        return Tone::Neutral;
    if (word == u"accent")
        return Tone::Accent;
    if (word == u"success")
        return Tone::Success;
    if (word == u"warning")
        return Tone::Warning;
    // An unknown word counts as no tone, so datedRow() keeps the one that belongs to the kind.
    return std::nullopt;
}

// The day the entry stands for when only its day is meaningful.
std::optional<QString> timelineCalendarDay(const TrackerDisplayTimelineEntry &entry)
{
    if (entry.precision != TrackerTimelinePrecision::Date)
        return std::nullopt;
    // A valid date wins; otherwise the day is the timestamp's day in UTC, not in the viewer's
    // zone.
    if (const auto day = DateParsing::validatedCalendarDay(entry.date))
        return day;
    if (!entry.timestamp)
        return std::nullopt;
    const auto instant = DateParsing::parse(*entry.timestamp);
    return instant ? std::optional(DateParsing::calendarDayUTC(*instant)) : std::nullopt;
}

std::optional<QString> dateLabel(const TrackerDisplayTimelineEntry &entry, const JobTimelineContext &context)
{
    switch (entry.precision) {
    case TrackerTimelinePrecision::Unspecified:
    case TrackerTimelinePrecision::Unknown:
        return std::nullopt;
    case TrackerTimelinePrecision::Minute:
        // A timestamp, when present, settles the label; the date is read only when there is none.
        if (entry.timestamp)
            return DateParsing::minuteLabel(*entry.timestamp, context.timeZone, DateParsing::posixLocale());
        if (entry.date)
            return DateParsing::dateOnlyLabel(*entry.date, DateParsing::posixLocale());
        return std::nullopt;
    case TrackerTimelinePrecision::Date:
        break;
    }
    const auto day = timelineCalendarDay(entry);
    if (!day)
        return std::nullopt;
    return DateParsing::sourceCalendarDayLabel(*day, context.now, context.timeZone, DateParsing::posixLocale());
}

std::optional<QDateTime> entryInstant(const TrackerDisplayTimelineEntry &entry)
{
    // This instant is for ordering. A timestamp that does not parse gives way to the date.
    if (entry.timestamp) {
        if (auto instant = DateParsing::parse(*entry.timestamp))
            return instant;
    }
    return DateParsing::calendarDayDate(entry.date);
}

DatedRow datedRow(const TrackerDisplayTimelineEntry &entry, const QString &id, int index,
                  const JobTimelineContext &context)
{
    DatedRow out;
    out.row.id = id;
    // The three kinds named first get fixed wording in place of the service's label; posted and
    // other entries keep their own. The fixed "applied" and "check_later" identities are what lets
    // rows() see that the job's status is already reported.
    switch (entry.kind.kind()) {
    case TrackerTimelineEntryKind::NoLongerAvailable:
        out.row.label = QStringLiteral("No longer listed as of");
        out.eventIdentity = QStringLiteral("no_longer_available");
        out.row.tone = Tone::Warning;
        break;
    case TrackerTimelineEntryKind::CheckLater:
        out.row.label = QStringLiteral("Saved for later");
        out.eventIdentity = QStringLiteral("check_later");
        out.row.tone = Tone::Accent;
        break;
    case TrackerTimelineEntryKind::Applied:
        out.row.label = QStringLiteral("You applied");
        out.eventIdentity = QStringLiteral("applied");
        out.row.tone = Tone::Success;
        break;
    case TrackerTimelineEntryKind::Posted:
    case TrackerTimelineEntryKind::Other:
        out.row.label = entry.label;
        out.eventIdentity = entry.kind.rawValue();
        out.row.tone = Tone::Neutral;
        break;
    }
    // A recognised tone from the service overrides the default set above.
    out.row.tone = toneNamed(entry.tone).value_or(out.row.tone);
    out.row.dateLabel = dateLabel(entry, context);
    out.calendarDay = timelineCalendarDay(entry);
    out.date = entryInstant(entry);
    out.originalIndex = index;
    return out;
}

std::optional<DatedRow> statusDatedRow(const JobPosting &job, int originalIndex, const JobTimelineContext &context)
{
    DatedRow out;
    const auto status = job.userStatus();
    if (status == JobUserStatus::AppliedConfirmed) {
        out.row = {QStringLiteral("applied"), QStringLiteral("You applied"), std::nullopt, Tone::Success};
        out.eventIdentity = QStringLiteral("applied");
        // The confirmation time is the better source; the last status change stands in for it.
        out.date = job.appliedConfirmedAt() ? job.appliedConfirmedAt() : job.statusUpdatedAt();
    } else if (status == JobUserStatus::Applying || status == JobUserStatus::CheckLater) {
        // A job still being applied to is shown as saved, with the same identity as one saved for
        // later.
        out.row = {QStringLiteral("saved"), QStringLiteral("Saved for later"), std::nullopt, Tone::Accent};
        out.eventIdentity = QStringLiteral("check_later");
        out.date = job.statusUpdatedAt() ? job.statusUpdatedAt() : job.applyStartedAt();
    } else {
        return std::nullopt;
    }
    // Without a time the row is still returned, just with no date label; sorting then puts it
    // after the dated rows, unless it moves with the anchors.
    if (out.date)
        out.row.dateLabel = DateParsing::shortMinuteLabel(*out.date, context.timeZone, DateParsing::posixLocale());
    out.originalIndex = originalIndex;
    return out;
}

std::optional<QString> sourceIdentity(const JobPosting::SourceDateRow &source)
{
    // Case matters here, unlike in the label comparison of mergeSourceDates().
    if (source.label == u"Posted")
        return QStringLiteral("posted");
    if (source.label == u"Reposted")
        return QStringLiteral("reposted");
    return std::nullopt;
}

std::optional<QString> sourceDateLabel(const JobPosting::SourceDateRow &source, const JobTimelineContext &context)
{
    // The day is tried first. If it yields no label, the instant below is the fallback.
    if (source.calendarDay) {
        if (auto label = DateParsing::sourceCalendarDayLabel(*source.calendarDay, context.now, context.timeZone,
                                                             DateParsing::posixLocale()))
            return label;
    }
    if (source.date)
        return DateParsing::shortMinuteLabel(*source.date, context.timeZone, DateParsing::posixLocale());
    return std::nullopt;
}

int nextIndex(const QList<DatedRow> &rows)
{
    // Uses the largest index, not the row count, because omitted entries leave gaps: rows with
    // indexes 0 and 3 give 4, where the count would give 2. No rows give 0.
    int largest = -1;
    for (const DatedRow &row : rows)
        largest = std::max(largest, row.originalIndex);
    return largest + 1;
}

DatedRow sourceRow(const JobPosting::SourceDateRow &source, int index, const JobTimelineContext &context)
{
    DatedRow out;
    // Label to id: "First seen" becomes "first-seen".
    out.row.id = source.label.toLower().replace(u' ', u'-');
    out.row.label = source.label;
    out.row.dateLabel = sourceDateLabel(source, context);
    out.eventIdentity = sourceIdentity(source);
    out.calendarDay = source.calendarDay;
    out.date = source.date;
    out.originalIndex = index;
    return out;
}

// A "Posted" date that only says when the job was first seen must not overwrite the
// service's own posted date.
bool reflectsFirstSeenOnly(const JobPosting &job, const JobPosting::SourceDateRow &source)
{
    // All conditions must hold. A source with its own calendar day, or a job with either posted
    // date, may still overwrite.
    return sourceIdentity(source) == QStringLiteral("posted") && !job.postedAt() && !job.originalPostedAt()
        && job.hasValidFirstSeenAt() && !source.calendarDay;
}

void mergeSourceDates(const JobPosting &job, QList<DatedRow> &rows, const JobTimelineContext &context)
{
    for (const JobPosting::SourceDateRow &source : job.sourceDateRows()) {
        const auto identity = sourceIdentity(source);
        // The test for an identity is needed because two empty optionals compare equal: without
        // it, a source with no identity would match any row that has none.
        const auto match = std::find_if(rows.begin(), rows.end(), [&](const DatedRow &row) {
            return (identity && row.eventIdentity == identity) || row.row.label.toLower() == source.label.toLower();
        });
        if (match == rows.end()) {
            // Appending may move the rows, so match must not be used after this.
            rows.append(sourceRow(source, nextIndex(rows), context));
            continue;
        }
        if (reflectsFirstSeenOnly(job, source))
            continue;
        // Only the date fields change; the row keeps its id, label, tone and index. They are
        // replaced even when the source has no value for one of them, so that label and sort keys
        // stay from one source.
        match->row.dateLabel = sourceDateLabel(source, context);
        match->calendarDay = source.calendarDay;
        match->date = source.date;
        // A row matched by label alone may lack an identity; with the source's, anchorRank() can
        // place it.
        if (!match->eventIdentity)
            match->eventIdentity = identity;
    }
}

int anchorRank(const DatedRow &row)
{
    if (row.eventIdentity == QStringLiteral("posted"))
        return 0;
    if (row.eventIdentity == QStringLiteral("reposted"))
        return 1;
    if (row.eventIdentity == QStringLiteral("applied"))
        return 2;
    // Below zero means not an anchor: the row stays where its date puts it.
    return -1;
}

QList<JobTimelineRow> chronologicallySorted(QList<DatedRow> rows)
{
    // Collected over all rows before sorting, since the comparison takes the whole set with each
    // pair.
    QSet<QString> dayPrecisionDays;
    for (const DatedRow &row : rows) {
        if (const auto day = DateParsing::validatedCalendarDay(row.calendarDay))
            dayPrecisionDays.insert(*day);
    }
    // Dated rows come before undated ones, and equal or undated pairs keep their original order.
    std::stable_sort(rows.begin(), rows.end(), [&](const DatedRow &a, const DatedRow &b) {
        const bool aDated = a.calendarDay || a.date;
        const bool bDated = b.calendarDay || b.date;
        if (aDated && bDated) {
            const auto order =
                DateParsing::compareTimelineDates(a.calendarDay, a.date, b.calendarDay, b.date, dayPrecisionDays);
            if (order == DateParsing::ComparisonResult::Same)
                return a.originalIndex < b.originalIndex;
            return order == DateParsing::ComparisonResult::Ascending;
        }
        if (aDated != bDated)
            return aDated;
        return a.originalIndex < b.originalIndex;
    });

    // Posted, reposted and applied are then pulled together, in that order, at the place of the
    // earliest of them, whatever their dates. Sorted as saved, applied, other, posted, the rows
    // become saved, posted, applied, other.
    const auto firstAnchor = std::find_if(rows.begin(), rows.end(), [](const DatedRow &r) { return anchorRank(r) >= 0; });
    if (firstAnchor != rows.end()) {
        // No anchor precedes this position, so it is equally valid in rest once the anchors are
        // taken out.
        const auto position = std::distance(rows.begin(), firstAnchor);
        QList<DatedRow> anchors;
        QList<DatedRow> rest;
        for (const DatedRow &row : rows)
            (anchorRank(row) >= 0 ? anchors : rest).append(row);
        std::stable_sort(anchors.begin(), anchors.end(), [](const DatedRow &a, const DatedRow &b) {
            return anchorRank(a) != anchorRank(b) ? anchorRank(a) < anchorRank(b) : a.originalIndex < b.originalIndex;
        });
        // Opens a gap of blank rows, which the copy then fills. The iterator is taken after the
        // insert, which may move the storage.
        rest.insert(position, anchors.size(), DatedRow());
        std::copy(anchors.begin(), anchors.end(), rest.begin() + position);
        rows = rest;
    }

    QList<JobTimelineRow> out;
    out.reserve(rows.size());
    for (const DatedRow &row : rows)
        out.append(row.row);
    return out;
}

QList<JobTimelineRow> fallbackRows(const JobPosting &job, const JobTimelineContext &context)
{
    // Jobs with other statuses, or none, get an empty timeline here.
    if (!JobLifecyclePolicy::shouldFetchLifecycle(job.userStatus()))
        return {};
    QList<DatedRow> rows;
    const auto sources = job.sourceDateRows();
    for (int i = 0; i < sources.size(); ++i)
        rows.append(sourceRow(sources.at(i), i, context));
    // Numbered after all the source dates, so on equal dates the status comes later.
    if (auto status = statusDatedRow(job, int(sources.size()), context))
        rows.append(*status);
    return chronologicallySorted(rows);
}

std::optional<QString> postedDay(const JobLifecycle &lifecycle, const JobTimelineContext &context)
{
    for (const TrackerDisplayTimelineEntry &entry : lifecycle.displayTimeline) {
        if (entry.kind.kind() != TrackerTimelineEntryKind::Posted)
            continue;
        // Returned as the service wrote it; calendarDaysBetween() checks that it is a real date.
        if (entry.date)
            return entry.date;
        if (!entry.timestamp)
            continue;
        // Uses the viewer's zone, as calendarDaysBetween() does for the other end. A timestamp
        // that does not parse moves the search on to the next posted entry.
        if (const auto instant = DateParsing::parse(*entry.timestamp))
            return instant->toTimeZone(context.timeZone).date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return std::nullopt;
}

std::optional<QString> observationTime(const JobLifecycle &lifecycle)
{
    // The availability's own time wins; the first dated entry of that kind in the timeline is the
    // fallback.
    if (lifecycle.availability && lifecycle.availability->observedAt)
        return lifecycle.availability->observedAt;
    for (const TrackerDisplayTimelineEntry &entry : lifecycle.displayTimeline) {
        if (entry.kind.kind() == TrackerTimelineEntryKind::NoLongerAvailable && entry.timestamp)
            return entry.timestamp;
    }
    return std::nullopt;
}

} // namespace

QList<JobTimelineRow> rows(const JobPosting &job, const std::optional<JobLifecycle> &lifecycle,
                           const JobTimelineContext &context)
{
    // An empty timeline is treated like no lifecycle at all.
    if (!lifecycle || lifecycle->displayTimeline.isEmpty())
        return fallbackRows(job, context);

    QList<DatedRow> rows;
    // Counts how often each id base was used, to tell repeats apart: the second
    // "posted-2024-03-05" gets "-1" at its end.
    QHash<QString, int> repeats;
    for (int index = 0; index < lifecycle->displayTimeline.size(); ++index) {
        const TrackerDisplayTimelineEntry &entry = lifecycle->displayTimeline.at(index);
        if (shouldOmitEntry(entry))
            continue;
        const QString base = rowIdentityBase(entry);
        const int seen = repeats.value(base, 0);
        repeats.insert(base, seen + 1);
        const QString id = seen == 0 ? base : base + u'-' + QString::number(seen);
        rows.append(datedRow(entry, id, index, context));
    }
    // Added only if no row already carries the same event, so an application the service reported
    // is not listed twice.
    if (auto status = statusDatedRow(job, nextIndex(rows), context)) {
        const bool reported = std::any_of(rows.cbegin(), rows.cend(),
                                          [&](const DatedRow &row) { return row.eventIdentity == status->eventIdentity; });
        if (!reported)
            rows.append(*status);
    }
    // Runs after the status is added, so a source date can match that row too, and before sorting,
    // because it changes the sort keys.
    mergeSourceDates(job, rows, context);
    return chronologicallySorted(rows);
}

std::optional<JobUnavailableSignalModel> unavailableSignal(const std::optional<JobLifecycle> &lifecycle,
                                                           const JobTimelineContext &context)
{
    if (!lifecycle || !lifecycle->isNoLongerAvailable())
        return std::nullopt;
    // The signal is returned even when neither the date nor the insight can be worked out; each
    // text is optional.
    JobUnavailableSignalModel model;
    if (const auto label = lifecycle->noLongerAvailableDateLabel(context))
        model.dateText = QStringLiteral("Last seen live ") + *label;
    model.insightText = listedAtLeastInsight(*lifecycle, context);
    return model;
}

std::optional<QString> listedAtLeastInsight(const JobLifecycle &lifecycle, const JobTimelineContext &context)
{
    const auto posted = postedDay(lifecycle, context);
    const auto observed = observationTime(lifecycle);
    if (!posted || !observed)
        return std::nullopt;
    const auto days = calendarDaysBetween(*posted, *observed, context.timeZone);
    // Less than a full calendar day says nothing useful. Posted on March 1 and observed on March 5
    // gives "Listed at least 4 days."
    if (!days || *days < 1)
        return std::nullopt;
    return QStringLiteral("Listed at least %1 %2.").arg(*days).arg(*days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

std::optional<int> calendarDaysBetween(const QString &dateOnly, const QString &timestamp, const QTimeZone &timeZone)
{
    // Needs three whole numbers in the order year, month, day. Their range is checked later
    // through QDate, so a month of 13 gives none.
    const QStringList pieces = dateOnly.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        parts[i] = pieces.at(i).toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    const auto instant = DateParsing::parse(timestamp);
    if (!instant)
        return std::nullopt;
    const QDate start(parts[0], parts[1], parts[2]);
    // The day depends on the zone: 02:00 UTC on March 6 is still March 5 five hours west, so
    // counting from March 1 gives 4, not 5.
    const QDate end = instant->toTimeZone(timeZone).date();
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    // An observation before the start counts as 0, which listedAtLeastInsight() then leaves out.
    return int(std::max<qint64>(0, start.daysTo(end)));
}

} // namespace JobTimelineComposer
