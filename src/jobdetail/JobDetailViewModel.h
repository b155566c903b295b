#pragma once

#include "core/Cancellation.h"
#include "core/TaskHandle.h"
#include "description/JobDescriptionState.h"
#include "jobs/JobAction.h"
#include "jobs/JobDetailResponse.h"
#include "jobs/JobPosting.h"
#include "jobs/JobStatusResponse.h"
#include "net/APIError.h"
#include "tracker/JobLifecycleLoadState.h"
#include "tracker/TrackerTimelineResponse.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AnalyticsService;
class APIClient;
class AppState;
class ApplyConfirmationCoordinator;
class Clock;

// The state behind the job detail pane: the shown job, loaded cached-content-first with an
// always-on refresh, and the user's optimistic status actions on it. Two cache levels make
// switching between recent jobs immediate: this model's own (24 entries, no expiry) and the
// client's shared detail cache. Main thread only.
class JobDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail screen")

    Q_PROPERTY(QVariant jobId READ jobIdValue NOTIFY jobChanged FINAL)
    Q_PROPERTY(bool hasJob READ hasJob NOTIFY jobChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageValue NOTIFY errorMessageChanged FINAL)
    // "loading", "available", "unavailable" or "failed".
    Q_PROPERTY(QString descriptionState READ descriptionStateValue NOTIFY descriptionChanged FINAL)
    // A status action on the shown job was refused; cleared when another job is shown.
    Q_PROPERTY(QString statusActionError READ statusActionError NOTIFY statusActionErrorChanged FINAL)
    Q_PROPERTY(bool didPresentCachedContentDuringLastLoad READ didPresentCachedContentDuringLastLoad
                   NOTIFY didPresentCachedContentDuringLastLoadChanged FINAL)

public:
    struct Dependencies
    {
        // Each none: the shared instance.
        APIClient *apiClient = nullptr;
        ApplyConfirmationCoordinator *applyConfirmation = nullptr;
        AppState *appState = nullptr;
        AnalyticsService *analytics = nullptr;
        Clock *clock = nullptr;
        // Each empty: the client's own call.
        std::function<std::optional<JobDetailResponse>(qint64)> cachedJobFetcher;
        // The list row the job is opened from, when there is one: its card stands in for the
        // job (header, metadata, actions) until the detail answers. Empty: no row.
        std::function<std::optional<JobPosting>(qint64)> listedJob;
        std::function<void(qint64)> jobCacheInvalidator;
        std::function<QCoro::Task<Result<JobDetailResponse, APIError>>(qint64, bool)> jobFetcher;
        std::function<QCoro::Task<Result<JobStatusResponse, APIError>>(qint64, JobAction)> statusUpdater;
    };

    static constexpr int detailCacheLimit = 24;
    static constexpr int lifecycleCacheLimit = 24;
    static constexpr std::chrono::seconds lifecycleCacheTTL{300};
    static QString statusFailureText() { return tr("Failed to update job status"); }

    explicit JobDetailViewModel(QObject *parent = nullptr);
    explicit JobDetailViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~JobDetailViewModel() override;

    const std::optional<JobPosting> &job() const { return m_job; }
    bool hasJob() const { return m_job.has_value(); }
    QVariant jobIdValue() const { return m_job ? QVariant(m_job->id()) : QVariant(); }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageValue() const { return m_errorMessage.value_or(QString()); }
    const JobDescriptionState &description() const { return m_description; }
    QString descriptionStateValue() const;
    bool didPresentCachedContentDuringLastLoad() const { return m_didPresentCached; }
    // The saved job's availability and timeline (idle for an open or dismissed job).
    const JobLifecycleLoadState &lifecycleState() const { return m_lifecycleState; }
    bool lifecycleCacheHolds(qint64 jobId) const { return m_lifecycleCache.contains(jobId); }
    QString statusActionError() const { return m_statusActionError; }
    int detailCacheSize() const { return int(m_detailCache.size()); }
    bool detailCacheHolds(qint64 jobId) const { return m_detailCache.contains(jobId); }

    // Shows cached content at once when there is any (else the list row's card, with the
    // description still loading), then always asks the server. A cancelled or superseded
    // load drops its answer (and still ends isLoading when it is the latest).
    QCoro::Task<> load(qint64 jobId, CancellationToken token = CancellationToken::none());
    // Applies the action optimistically, announces it, asks the server, confirms or reverts.
    // A failure is told on the acted-on job only (an info toast naming it), never written
    // into the state of a job shown meanwhile.
    QCoro::Task<> performAction(JobAction action);
    // Through the link gate; false when there is no job or the address is refused.
    bool openInBrowser();
    void handleLocalStatusChange(qint64 jobId, std::optional<JobUserStatus> status);
    void handleConfirmedStatusChange(qint64 jobId, std::optional<JobUserStatus> status);
    // Keeps the shown job in this model's cache, unless it is a list row's card standing in
    // for a detail that has not come yet.
    void storeCurrentDetailIfAvailable(qint64 jobId);

    // Worth keeping cached content on screen for: the failure is likely to pass.
    static bool isTransientDetailRefreshError(const APIError &error);

signals:
    void jobChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void descriptionChanged();
    void didPresentCachedContentDuringLastLoadChanged();
    void lifecycleStateChanged();
    void statusActionErrorChanged();

private:
    struct CachedDetail
    {
        JobPosting job;
        JobDescriptionState description;
        QDateTime timestamp;
    };

    bool applyCachedContentIfAvailable(qint64 jobId);
    bool applySharedCachedContent(qint64 jobId);
    bool applyListedRow(qint64 jobId);
    void applyDetail(const APIJobDetail &detail, qint64 jobId, bool preservingLocalStatus);
    void showDetailFailure(qint64 jobId, const std::optional<APIError> &error);
    void storeDetail(const JobPosting &job, const JobDescriptionState &description, qint64 jobId);
    template<typename Entry>
    static void trimOldest(QHash<qint64, Entry> &cache, qsizetype limit);
    // Drops the job from this model's cache and the client's, so the next visit asks again.
    void forgetJob(qint64 jobId);
    void invalidateClientCopy(qint64 jobId);

    void applyStatusResponse(const JobStatusResponse &response, std::optional<JobUserStatus> fallbackStatus,
                             std::optional<JobUserStatus> previousStatus, qint64 jobId);
    void restoreStatusAfterFailedAction(qint64 jobId, std::optional<JobUserStatus> previousStatus);
    // The pane's own share of an answered action; ActionSettlement does the rest.
    struct ActionSettlement;
    void settleSucceededAction(qint64 jobId, const JobStatusResponse &response,
                               std::optional<JobUserStatus> optimistic, std::optional<JobUserStatus> previous);
    void settleFailedAction(qint64 jobId, std::optional<JobUserStatus> previous);
    void setShownStatus(std::optional<JobUserStatus> status);

    // The lifecycle of the shown job: from a fresh cache entry of the same status, or fetched
    // (at most one fetch current; a forced preparation always fetches).
    struct CachedLifecycle
    {
        JobLifecycle lifecycle;
        std::optional<JobUserStatus> userStatus;
        QDateTime timestamp;
    };
    struct LifecycleFetchContext
    {
        qint64 jobId = 0;
        std::optional<JobUserStatus> userStatus;
        bool operator==(const LifecycleFetchContext &) const = default;
    };
    void prepareLifecycle(const JobPosting &job, bool forceRefresh);
    void clearLifecycleState(std::optional<qint64> removeCacheForJobId);
    void startLifecycleFetch(LifecycleFetchContext context);
    QCoro::Task<> fetchLifecycle(LifecycleFetchContext context, qint64 generation, CancellationToken token);
    bool shouldCommitLifecycleResponse(const LifecycleFetchContext &context, qint64 generation) const;
    std::optional<JobLifecycle> cachedLifecycle(qint64 jobId) const;
    void storeLifecycle(const JobLifecycle &lifecycle, qint64 jobId, std::optional<JobUserStatus> userStatus);
    void setLifecycleState(JobLifecycleLoadState state);

    void setJob(std::optional<JobPosting> job);
    void setDescription(JobDescriptionState description);
    void setLoading(bool loading);
    void setErrorMessage(std::optional<QString> message);
    void setDidPresentCached(bool value);
    void setStatusActionError(const QString &text);

    APIClient &api() const;
    AnalyticsService &analytics() const;
    ApplyConfirmationCoordinator &prompts() const;
    AppState &appState() const;
    QDateTime now() const;

    Dependencies m_dependencies;
    std::optional<JobPosting> m_job;
    JobDescriptionState m_description = JobDescriptionState::loading();
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_didPresentCached = false;
    // The shown job is its list row's card, not a detail (see applyListedRow).
    bool m_showingStandIn = false;
    QString m_statusActionError;
    QHash<qint64, CachedDetail> m_detailCache;
    JobLifecycleLoadState m_lifecycleState;
    QHash<qint64, CachedLifecycle> m_lifecycleCache;
    std::optional<LifecycleFetchContext> m_lifecycleFetchContext;
    TaskHandle m_lifecycleTask;
    qint64 m_lifecycleFetchGeneration = 0;
    qint64 m_detailFetchGeneration = 0;
    qint64 m_statusMutationGeneration = 0;
};
