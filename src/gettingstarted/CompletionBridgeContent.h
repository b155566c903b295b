#pragma once

#include "jobs/JobPosting.h"

#include <QList>
#include <QString>

#include <optional>

// What the onboarding completion bridge shows, worked out from the values the onboarding
// left in the application store. Stateless; every text is plain (shown verbatim, never as
// markup).
namespace CompletionBridgeContent {

// The job to preview: the first job at a favourite company when there is one (it wins over
// any top match, whatever the scores), else the first top match; none when both are empty.
std::optional<JobPosting> previewJob(const QList<JobPosting> &favoriteJobs, const QList<JobPosting> &topJobs);

// The distinct job ids across both lists: a job in both counts once.
int previewJobCount(const QList<JobPosting> &favoriteJobs, const QList<JobPosting> &topJobs);

// "Inbox ready to refresh" below one, else "<count> matches loaded" (one included).
QString liveJobsDetail(int previewJobCount);

// "Match scoring is running" while the resume is scored, else "Uploaded and ready" once
// uploaded, else "You can add it later".
QString resumeReadinessDetail(bool resumeIsAnalyzing, bool hasResumeUpload);

// What the alerts the onboarding chose do: job alerts are pushed to the account's other
// devices and this computer shows none, so a choice reads as theirs ("Favorites only, on
// your other devices" when for favourite companies only, else "New matches, on your other
// devices"); without one (the step was skipped) it reads "Not set up: new matches wait in
// New Jobs".
QString alertsDetail(bool alertsChosen, bool notificationsFavoritesOnly);

// "Scoring soon" for a job not scored yet, else "<score>% match" (0 included).
QString matchBadgeText(const std::optional<qint64> &matchScore);

} // namespace CompletionBridgeContent
