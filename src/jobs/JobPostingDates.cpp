// How a job's dates are presented: the compact date of a row, the "Posted" and
// "Reposted" rows of its history, newness and the sort key. The source's calendar day is
// trusted only with day precision and only when the dates show the evidence is about the
// first posting.
#include "jobs/JobPosting.h"

#include "core/DateParsing.h"

namespace {

const QString &postedLabel() { static const QString label = QStringLiteral("Posted"); return label; }
const QString &repostedLabel() { static const QString label = QStringLiteral("Reposted"); return label; }

// An absent kind matches nothing, and the comparison is exact, including case.
bool kindIs(const std::optional<QString> &kind, QStringView expected)
{
    return kind && *kind == expected;
}

// Any precision other than exactly "day" yields nothing, so a coarser or finer source value never
// reaches the validator or the screen.
std::optional<QString> dayOf(const std::optional<APISourceDateMeta> &meta)
{
    if (!meta || meta->precision != u"day")
        return std::nullopt;
    return DateParsing::validatedCalendarDay(meta->calendarDay);
}

} // namespace

// Kind "posted" without a posted date counts as evidence here, which lets the history show a
// source day that has no timestamp beside it.
bool JobPosting::hasOriginalSourceEvidence() const
{
    return m_originalPostedAt || (kindIs(m_displayDateKind, u"posted") && !m_postedAt)
        || (m_postedAt && kindIs(m_displayDateKind, u"reposted"));
}

// Narrower than hasOriginalSourceEvidence: kind "posted" without a posted date is left out,
// because the compact date would then be the first-seen one and a source day would replace it.
bool JobPosting::compactDateHasOriginalSourceEvidence() const
{
    return m_originalPostedAt || (m_postedAt && kindIs(m_displayDateKind, u"reposted"));
}

std::optional<QString> JobPosting::originalCalendarDay(bool evidence) const
{
    if (!evidence || !m_sourceDateMeta)
        return std::nullopt;
    return dayOf(m_sourceDateMeta->original);
}

std::optional<QString> JobPosting::repostCalendarDay() const
{
    if (!m_sourceDateMeta)
        return std::nullopt;
    return dayOf(m_sourceDateMeta->repost);
}

JobPosting::DatePresentation JobPosting::datePresentation() const
{
    std::optional<QDateTime> date = m_originalPostedAt ? m_originalPostedAt : m_postedAt;
    if (!date && m_hasValidFirstSeenAt)
        date = m_firstSeenAt;
    // No calendar day is lost here: the compact evidence test needs an original or posted date,
    // and either would have set `date`.
    if (!date)
        return {QStringLiteral("Date unavailable"), std::nullopt, std::nullopt};
    return {postedLabel(), date, originalCalendarDay(compactDateHasOriginalSourceEvidence())};
}

QString JobPosting::dateActivityText(const QDateTime &now, const QTimeZone &timeZone) const
{
    const DatePresentation presentation = datePresentation();
    if (!presentation.date && !presentation.calendarDay)
        return presentation.label;
    return formattedActivityDate(presentation, now, timeZone);
}

QString JobPosting::formattedActivityDate(const DatePresentation &presentation, const QDateTime &now,
                                          const QTimeZone &timeZone) const
{
    // The source day wins over the relative time; if no label can be made from it, the timestamp
    // below is used. The time zone matters only on this path.
    if (presentation.calendarDay) {
        if (auto label = DateParsing::sourceCalendarDayLabel(*presentation.calendarDay, now, timeZone,
                                                             DateParsing::posixLocale()))
            return *label;
    }
    if (!presentation.date)
        return presentation.label;
    return Formatters::timeAgo(*presentation.date, now);
}

QList<JobPosting::SourceDateRow> JobPosting::sourceDateRows() const
{
    const bool reposted = kindIs(m_displayDateKind, u"reposted");
    // For a repost the projected display date takes precedence over the stored repost date.
    const std::optional<QDateTime> repostDate =
        reposted && m_projectedDisplayDate ? m_projectedDisplayDate : m_repostedAt;
    const std::optional<QString> repostDay = repostCalendarDay();
    // A repost date is enough for a row, but a repost day alone counts only when the kind is
    // "reposted".
    const bool repostRowDue = repostDate || (reposted && repostDay);
    const std::optional<QString> originalDay = originalCalendarDay(hasOriginalSourceEvidence());

    QList<SourceDateRow> rows;
    const std::optional<QDateTime> firstSeen =
        m_hasValidFirstSeenAt ? std::optional(m_firstSeenAt) : std::nullopt;
    // An original day suppresses the other posted dates. With kind "reposted", a posted date, no
    // original date and a valid original day, the row carries that day and an empty date.
    if (m_originalPostedAt || originalDay) {
        rows.append({postedLabel(), m_originalPostedAt, originalDay});
    } else {
        std::optional<QDateTime> posted = m_postedAt ? m_postedAt : firstSeen;
        // The projected date is the last resort and only for kind "posted"; for a repost it
        // belongs to the other row.
        if (!posted && kindIs(m_displayDateKind, u"posted"))
            posted = m_projectedDisplayDate;
        if (posted)
            rows.append({postedLabel(), posted, std::nullopt});
    }
    if (repostRowDue)
        rows.append({repostedLabel(), repostDate, repostDay});
    return rows;
}

bool JobPosting::isNew(const QDateTime &now) const
{
    const auto date = datePresentation().date;
    // The bound is strict: at 12:00:00 a job dated 11:00:00 is not new, one dated 11:00:01 is. The
    // calendar day plays no part.
    return date && *date > now.addSecs(-3600);
}

bool JobPosting::isNewSince(const std::optional<QDateTime> &since, const QDateTime &now) const
{
    const QDateTime cutoff = since ? *since : now.addSecs(-86400);
    const auto date = datePresentation().date;
    return date && *date > cutoff;
}

QDateTime JobPosting::effectiveDate() const
{
    const DatePresentation presentation = datePresentation();
    // The day comes before the timestamp so that a job sorts by the source day its row prefers to
    // show.
    if (auto dayInstant = DateParsing::calendarDayDate(presentation.calendarDay))
        return *dayInstant;
    if (presentation.date)
        return *presentation.date;
    // The earliest representable instant, so undated jobs sort last.
    static const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    return distantPast;
}

bool JobPosting::postedRowIsDiscoveryOnly() const
{
    // True when the first-seen date is the only one datePresentation can draw on.
    return !m_originalPostedAt && !m_postedAt && m_hasValidFirstSeenAt;
}

std::optional<QString> JobPosting::disambiguatingSourceReference() const
{
    // The label must be exactly "Req" and the reference flagged as telling same-titled jobs apart;
    // a blank value counts as none.
    if (!m_sourceReference || m_sourceReference->label != u"Req" || !m_sourceReference->disambiguatesTitle)
        return std::nullopt;
    const QString value = m_sourceReference->value.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}
