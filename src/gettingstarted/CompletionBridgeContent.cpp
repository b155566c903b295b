/*
 * Picks the preview job and words the status lines of the completion bridge from plain arguments,
 * keeping no state, so each text can be worked out again whenever a value changes.
 */
#include "gettingstarted/CompletionBridgeContent.h"

#include <QCoreApplication>
#include <QSet>

namespace CompletionBridgeContent {

namespace {

// The context string is part of the translation lookup; changing it would leave existing
// translations unfound.
QString tr(const char *text)
{
    return QCoreApplication::translate("CompletionBridge", text);
}

} // namespace

std::optional<JobPosting> previewJob(const QList<JobPosting> &favoriteJobs, const QList<JobPosting> &topJobs)
{
    if (!favoriteJobs.isEmpty())
        return favoriteJobs.constFirst();
    if (!topJobs.isEmpty())
        return topJobs.constFirst();
    return std::nullopt;
}

int previewJobCount(const QList<JobPosting> &favoriteJobs, const QList<JobPosting> &topJobs)
{
    // Lists with ids 1, 2 and 2, 3 give 3, not 4.
    QSet<qint64> ids;
    for (const QList<JobPosting> *list : {&favoriteJobs, &topJobs}) {
        for (const JobPosting &job : *list)
            ids.insert(job.id());
    }
    return int(ids.size());
}

QString liveJobsDetail(int previewJobCount)
{
    if (previewJobCount < 1)
        return tr("Inbox ready to refresh");
    // No singular form: one job also reads "1 matches loaded".
    return tr("%1 matches loaded").arg(previewJobCount);
}

QString resumeReadinessDetail(bool resumeIsAnalyzing, bool hasResumeUpload)
{
    // Tested before the upload flag: when both are true, the running analysis is what gets shown.
    if (resumeIsAnalyzing)
        return tr("Match scoring is running");
    if (hasResumeUpload)
        return tr("Uploaded and ready");
    return tr("You can add it later");
}

QString alertsDetail(bool alertsChosen, bool notificationsFavoritesOnly)
{
    if (!alertsChosen)
        return tr("Not set up: new matches wait in New Jobs");
    return notificationsFavoritesOnly ? tr("Favorites only, on your other devices") : tr("New matches, on your other devices");
}

QString matchBadgeText(const std::optional<qint64> &matchScore)
{
    if (!matchScore)
        return tr("Scoring soon");
    // Only %1 is a placeholder; the percent sign after it stays, so 87 gives "87% match".
    return tr("%1% match").arg(*matchScore);
}

} // namespace CompletionBridgeContent
