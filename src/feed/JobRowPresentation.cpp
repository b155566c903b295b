/*
 * Turns one job record into the short texts of its row and joins them into a single spoken label.
 * accessibilityLabel() calls the other functions, so a changed badge, location, date or status
 * text also changes what is spoken. An absent optional or an empty string means there is nothing
 * to show, and the label leaves that part out.
 */
#include "feed/JobRowPresentation.h"

#include "jobs/JobFunction.h"

#include <QStringList>

namespace JobRowPresentation {

std::optional<QString> fundingBadgeText(const JobPosting &job)
{
    const auto stage = JobPosting::Formatters::pickAllowedFundingStage(job.fundingSeries(), job.fundingStage());
    if (!stage)
        return std::nullopt;
    const auto valuation = job.valuationMillions();
    if (!valuation)
        return stage;
    // The value is in millions: 850 gives "$850M", while 2000 is divided by 1000 and gives "$2B".
    // No decimals are kept.
    const QString amount = *valuation >= 1000 ? QString::asprintf("$%.0fB", *valuation / 1000)
                                              : QString::asprintf("$%.0fM", *valuation);
    return *stage + QStringLiteral(" \u00b7 ") + amount;
}

std::optional<QString> acceleratorBadgeText(const JobPosting &job)
{
    if (!job.ycBatch())
        return std::nullopt;
    // Trimmed before the test, so a batch of blanks gives no badge; " w21 " becomes "YC W21".
    const QString batch = job.ycBatch()->trimmed();
    if (batch.isEmpty())
        return std::nullopt;
    return QStringLiteral("YC ") + batch.toUpper();
}

QString locationLabel(const JobPosting &job)
{
    const QString label = JobPosting::Formatters::formatLocationLabel(job.location());
    return label.isEmpty() ? job.displayLocation() : label;
}

QString dateText(const JobPosting &job, const QDateTime &now)
{
    return job.dateActivityText(now);
}

QString statusWord(const std::optional<JobUserStatus> &status)
{
    if (!status)
        return {};
    // There is no default, so compilers that check enum switches can point out an enumerator
    // without a case; such a value would read as empty.
    switch (*status) {
    case JobUserStatus::AppliedConfirmed:
        return QStringLiteral("Applied");
    case JobUserStatus::NotInterested:
        return QStringLiteral("Not interested");
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater:
        return QStringLiteral("Check later");
    }
    return {};
}

QString accessibilityLabel(const JobPosting &job, const QDateTime &now)
{
    QStringList parts{job.title(), job.companyName(), JobFunctions::displayName(job.jobFunction())};
    if (job.isNew(now))
        parts << QStringLiteral("New");
    if (const auto funding = fundingBadgeText(job))
        parts << *funding;
    if (const auto batch = acceleratorBadgeText(job))
        parts << *batch;
    if (const QString location = locationLabel(job); !location.isEmpty())
        parts << location;
    parts << dateText(job, now);
    if (job.matchScore())
        parts << QStringLiteral("Match %1 percent").arg(*job.matchScore());
    if (const QString word = statusWord(job.userStatus()); !word.isEmpty())
        parts << word;
    // A null QString equals an empty one, so this also drops a blank title, company or date, which
    // would otherwise leave two separators in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace JobRowPresentation
