/*
 * Flattens a job posting into a string-keyed map in which each key is present for every job, with
 * a blank value standing in for whatever the posting lacks.
 */
#include "mainwindow/SearchFocusJobRowData.h"

#include "core/LinkGate.h"
#include "feed/JobRowPresentation.h"
#include "jobs/JobFormatters.h"
#include "jobs/JobFunction.h"

namespace SearchFocusJobRowData {

QVariantMap rowData(const JobPosting &job, const QDateTime &now)
{
    // `now` comes from the caller, so the date text, the new flag and the accessibility label of a
    // row are judged against the same instant. A missing score is an invalid QVariant, which keeps
    // it distinct from a real score of 0; its colour, the user status and both badges fall back to
    // an empty string, and the logo to an empty URL.
    return {
        {QStringLiteral("jobId"), job.id()},
        {QStringLiteral("title"), job.title()},
        {QStringLiteral("companyName"), job.companyName()},
        {QStringLiteral("logoUrl"), job.companyLogoURL().value_or(QUrl())},
        {QStringLiteral("jobFunction"), JobFunctions::displayName(job.jobFunction())},
        {QStringLiteral("jobFunctionColor"), JobFunctions::color(job.jobFunction())},
        {QStringLiteral("locationLabel"), JobRowPresentation::locationLabel(job)},
        {QStringLiteral("dateText"), JobRowPresentation::dateText(job, now)},
        {QStringLiteral("matchScore"), job.matchScore() ? QVariant(*job.matchScore()) : QVariant()},
        {QStringLiteral("matchScoreColor"), job.matchScore() ? JobFormatters::matchScoreColor(*job.matchScore()) : QString()},
        {QStringLiteral("userStatus"), job.userStatus() ? JobUserStatuses::rawValue(*job.userStatus()) : QString()},
        {QStringLiteral("fundingBadge"), JobRowPresentation::fundingBadgeText(job).value_or(QString())},
        {QStringLiteral("acceleratorBadge"), JobRowPresentation::acceleratorBadgeText(job).value_or(QString())},
        {QStringLiteral("isNew"), job.isNew(now)},
        {QStringLiteral("jobUrl"), job.jobUrl()},
        {QStringLiteral("opensListing"), LinkGate::allowsAddress(job.jobUrl())},
        {QStringLiteral("accessibilityLabel"), JobRowPresentation::accessibilityLabel(job, now)},
    };
}

} // namespace SearchFocusJobRowData
