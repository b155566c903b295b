/*
 * Feeds the completion bridge from the store: getters compute their value on each read, and one
 * changed() signal tells the view to read them all again. Wording and the choice of job are left
 * to CompletionBridgeContent, so this class only supplies arguments and copes with a missing
 * store. Setting a store and showing the bridge may happen in either order; the showing is tracked
 * once both are in place. The two leave actions go to the store only while it has the bridge
 * pending.
 */
#include "gettingstarted/OnboardingCompletionBridgeViewModel.h"

#include "gettingstarted/CompletionBridgeContent.h"
#include "jobs/JobFunction.h"

OnboardingCompletionBridgeViewModel::OnboardingCompletionBridgeViewModel(QObject *parent) : QObject(parent) {}

void OnboardingCompletionBridgeViewModel::setStore(AppState *store)
{
    if (m_store == store)
        return;
    // The old store's connections are dropped first, or it would keep sending changed() for values
    // no longer read.
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    m_store = store;
    // One loop can hold all these signals because they share a signature. A value newly read by a
    // getter needs its signal added here, or the view keeps the old text.
    if (store) {
        // Every value the panels read: they follow the store while shown.
        for (auto signal : {&AppState::onboardingPreviewFavoriteJobsChanged, &AppState::onboardingPreviewTopJobsChanged,
                            &AppState::resumeIsAnalyzingChanged, &AppState::hasResumeUploadChanged,
                            &AppState::preferencesChanged, &AppState::hasChosenOnboardingAlertsChanged})
            m_storeConnections.append(connect(store, signal, this, &OnboardingCompletionBridgeViewModel::changed));
    }
    emit storeChanged();
    emit changed();
    // Covers a bridge shown before its store arrived, when setShown() had nothing to track. A
    // different store set while shown is tracked as another showing.
    if (m_shown)
        trackShowing();
}

void OnboardingCompletionBridgeViewModel::setShown(bool shown)
{
    // Repeated calls with the same value end here, so one showing is not tracked twice.
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
    if (shown)
        trackShowing();
}

void OnboardingCompletionBridgeViewModel::trackShowing()
{
    if (!m_store)
        return;
    // The values are read at this moment; jobs that reach the store later do not change the count
    // already sent.
    m_store->trackOnboardingEvent(QStringLiteral("onboarding_completion_bridge_shown"), std::nullopt,
                                  {{QStringLiteral("preview_job_count"), previewJobCount()},
                                   {QStringLiteral("has_resume_upload"), m_store->hasResumeUpload()},
                                   {QStringLiteral("pending_server_completion"), m_store->hasPendingServerCompletion()}});
}

bool OnboardingCompletionBridgeViewModel::hasPreviewJob() const
{
    // The optional counts as true when it holds a job, so this agrees with previewJob() returning
    // a filled map.
    return m_store
        && CompletionBridgeContent::previewJob(m_store->onboardingPreviewFavoriteJobs(), m_store->onboardingPreviewTopJobs());
}

QVariantMap OnboardingCompletionBridgeViewModel::previewJob() const
{
    if (!m_store)
        return {};
    const std::optional<JobPosting> job =
        CompletionBridgeContent::previewJob(m_store->onboardingPreviewFavoriteJobs(), m_store->onboardingPreviewTopJobs());
    if (!job)
        return {};
    const std::optional<QUrl> logo = job->companyLogoURL();
    // A job without a logo still gets a logoUrl key, with an empty string, so the map has the same
    // keys for every job.
    return {{QStringLiteral("id"), job->id()},
            {QStringLiteral("title"), job->title()},
            {QStringLiteral("companyName"), job->companyName()},
            {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()},
            {QStringLiteral("location"), job->displayLocation()},
            {QStringLiteral("functionName"), JobFunctions::displayName(job->jobFunction())},
            {QStringLiteral("matchBadge"), CompletionBridgeContent::matchBadgeText(job->matchScore())}};
}

int OnboardingCompletionBridgeViewModel::previewJobCount() const
{
    if (!m_store)
        return 0;
    return CompletionBridgeContent::previewJobCount(m_store->onboardingPreviewFavoriteJobs(),
                                                    m_store->onboardingPreviewTopJobs());
}

QString OnboardingCompletionBridgeViewModel::liveJobsDetail() const
{
    // Without a store the count is 0, which gives the "Inbox ready to refresh" text.
    return CompletionBridgeContent::liveJobsDetail(previewJobCount());
}

QString OnboardingCompletionBridgeViewModel::resumeReadinessDetail() const
{
    // A missing store turns both flags false and gives "You can add it later".
    return CompletionBridgeContent::resumeReadinessDetail(m_store && m_store->resumeIsAnalyzing(),
                                                          m_store && m_store->hasResumeUpload());
}

QString OnboardingCompletionBridgeViewModel::alertsDetail() const
{
    return CompletionBridgeContent::alertsDetail(alertsChosen(),
                                                 m_store && m_store->preferences().notificationsFavoritesOnly);
}

bool OnboardingCompletionBridgeViewModel::alertsChosen() const
{
    return m_store && m_store->hasChosenOnboardingAlerts();
}

bool OnboardingCompletionBridgeViewModel::canLeave() const
{
    // Guards both exits: once the bridge is hidden or the store no longer has it pending, a late
    // or repeated click does nothing.
    return m_shown && m_store && m_store->hasPendingOnboardingCompletionBridge();
}

void OnboardingCompletionBridgeViewModel::startBrowsing()
{
    if (canLeave())
        m_store->startBrowsingAfterOnboardingBridge();
}

void OnboardingCompletionBridgeViewModel::takeTour()
{
    if (canLeave())
        m_store->startFeatureTutorialAfterOnboardingBridge();
}
