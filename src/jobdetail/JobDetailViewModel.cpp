/*
 * Puts a job on screen from the quickest source at hand, then replaces it with the server's
 * answer. A load tries this model's cache, the client's shared copy and the list row in that
 * order, and blanks the pane when none has the job. The fetch that follows ends in applyDetail, in
 * showDetailFailure or in leaving cached content alone. Two counters decide what a late answer may
 * do: one tells whether its load is still the latest, the other whether the status changed locally
 * meanwhile. Observable state goes through the setters, so listeners hear of real changes only.
 */
#include "jobdetail/JobDetailViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "state/JobDetailReads.h"

#include <QNetworkReply>

#include <algorithm>

JobDetailViewModel::JobDetailViewModel(QObject *parent)
    : JobDetailViewModel(Dependencies{}, parent)
{
}

JobDetailViewModel::JobDetailViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
}

JobDetailViewModel::~JobDetailViewModel() = default;

APIClient &JobDetailViewModel::api() const
{
    // An injected dependency is a plain pointer that the model does not own and reads again on
    // each call, so it must outlive the model. The accessors below work the same way.
    return m_dependencies.apiClient ? *m_dependencies.apiClient : APIClient::shared();
}

AnalyticsService &JobDetailViewModel::analytics() const
{
    return m_dependencies.analytics ? *m_dependencies.analytics : AnalyticsService::shared();
}

ApplyConfirmationCoordinator &JobDetailViewModel::prompts() const
{
    return m_dependencies.applyConfirmation ? *m_dependencies.applyConfirmation : ApplyConfirmationCoordinator::shared();
}

AppState &JobDetailViewModel::appState() const
{
    return m_dependencies.appState ? *m_dependencies.appState : AppState::shared();
}

QDateTime JobDetailViewModel::now() const
{
    return (m_dependencies.clock ? *m_dependencies.clock : Clock::shared()).now();
}

QString JobDetailViewModel::descriptionStateValue() const
{
    switch (m_description.kind()) {
    case JobDescriptionState::Kind::Loading:
        return QStringLiteral("loading");
    case JobDescriptionState::Kind::Available:
        return QStringLiteral("available");
    case JobDescriptionState::Kind::Unavailable:
        return QStringLiteral("unavailable");
    case JobDescriptionState::Kind::Failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("loading");
}

// --- observable state: an equal value is stored without a notification ---

void JobDetailViewModel::setJob(std::optional<JobPosting> job)
{
    if (m_job == job)
        return;
    // It counts as another job when either side is empty or the ids differ. Job 7 with a new
    // status is still job 7 and keeps its refusal text; going from 7 to 9, or to no job, clears
    // it.
    const bool otherJob = !job || !m_job || job->id() != m_job->id();
    m_job = std::move(job);
    // Done after the move, so that a listener to statusActionErrorChanged already finds the new
    // job in m_job.
    if (otherJob)
        setStatusActionError({});
    emit jobChanged();
}

void JobDetailViewModel::setDescription(JobDescriptionState description)
{
    if (m_description == description)
        return;
    m_description = std::move(description);
    emit descriptionChanged();
}

void JobDetailViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void JobDetailViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void JobDetailViewModel::setStatusActionError(const QString &text)
{
    if (m_statusActionError == text)
        return;
    m_statusActionError = text;
    emit statusActionErrorChanged();
}

void JobDetailViewModel::setDidPresentCached(bool value)
{
    if (m_didPresentCached == value)
        return;
    m_didPresentCached = value;
    emit didPresentCachedContentDuringLastLoadChanged();
}

// --- loading ---

QCoro::Task<> JobDetailViewModel::load(qint64 jobId, CancellationToken token)
{
    // Supersedes a load still under way. If load(5) takes generation 1 and load(8) then takes 2,
    // the answer for 5 finds 2 where it expects 1 and is dropped.
    const qint64 generation = ++m_detailFetchGeneration;
    // Compared again after the await: a difference means the status changed locally while the
    // server was preparing its answer, which may then be out of date.
    const qint64 statusGeneration = m_statusMutationGeneration;
    setErrorMessage(std::nullopt);

    // The shared copy is consulted only when this model's own cache misses. Neither hit raises
    // isLoading, so the refresh runs behind the content.
    const bool showedCached = applyCachedContentIfAvailable(jobId) || applySharedCachedContent(jobId);
    if (showedCached) {
        setDidPresentCached(true);
        // A second preparation for the same job and status starts no second fetch.
        if (m_job)
            prepareLifecycle(*m_job, false);
    } else if (applyListedRow(jobId)) {
        // The row is content on screen, shown at once; but it is no detail, so a failed
        // fetch still shows the failure instead of keeping a job without its description.
        setLoading(true);
    } else {
        // With nothing to show, the previous job has to go at once, or it would stay on screen
        // while another one loads.
        m_showingStandIn = false;
        setDidPresentCached(false);
        setJob(std::nullopt);
        setDescription(JobDescriptionState::loading());
        clearLifecycleState(std::nullopt);
        setLoading(true);
    }

    // The model may be destroyed during the await, so after resuming no member may be touched
    // before this pointer is checked.
    QPointer<JobDetailViewModel> self(this);
    // The opened job is read fresh; the reads ahead pass over it while this one is on its way.
    const JobDetailReads::Claim claim(api(), jobId);
    auto fetch = m_dependencies.jobFetcher ? m_dependencies.jobFetcher(jobId, true)
                                           : JobEndpoints::getJob(api(), jobId, true);
    const Result<JobDetailResponse, APIError> result = co_await fetch;
    if (!self)
        co_return;
    const bool current = !token.isCancelled() && m_detailFetchGeneration == generation;
    if (current) {
        if (result.ok()) {
            const JobDetailResponse &response = result.value();
            // An answer without success or without a job takes away even cached content; only the
            // transient errors below spare it.
            if (response.success && response.job)
                applyDetail(*response.job, jobId, m_statusMutationGeneration != statusGeneration);
            else
                showDetailFailure(jobId, std::nullopt);
        } else if (!(showedCached && isTransientDetailRefreshError(result.error()))) {
            // With cached content shown, a 503 leaves it alone but a 404 lands here. With only a
            // list row shown both land here, because showedCached is false for a row.
            showDetailFailure(jobId, result.error());
        }
    }
    // A superseded load must not lower the flag, which by now belongs to its successor.
    // Cancellation is left out of this test, or a cancelled latest load would leave the pane
    // loading forever.
    if (m_detailFetchGeneration == generation)
        setLoading(false);
}

bool JobDetailViewModel::applyCachedContentIfAvailable(qint64 jobId)
{
    const auto entry = m_detailCache.constFind(jobId);
    if (entry == m_detailCache.constEnd())
        return false;
    // Taken as a copy because the setters below emit signals, and a listener that changed the
    // cache would invalidate the iterator.
    const CachedDetail cached = *entry;
    m_showingStandIn = false;
    // Before the job, so that whoever hears of the new job knows it came from the cache.
    setDidPresentCached(true);
    setJob(cached.job);
    setDescription(cached.description);
    return true;
}

bool JobDetailViewModel::applyListedRow(qint64 jobId)
{
    std::optional<JobPosting> row = m_dependencies.listedJob ? m_dependencies.listedJob(jobId) : std::nullopt;
    if (!row || row->id() != jobId)
        return false;
    // Never stored, not even by a status action on it: the caches hold details only, and a
    // card taken for one would later stand for the job with a description that never comes.
    m_showingStandIn = true;
    clearLifecycleState(std::nullopt);
    setDescription(JobDescriptionState::loading());
    setDidPresentCached(true);
    setJob(std::move(row));
    return true;
}

bool JobDetailViewModel::applySharedCachedContent(qint64 jobId)
{
    const std::optional<JobDetailResponse> response = m_dependencies.cachedJobFetcher
        ? m_dependencies.cachedJobFetcher(jobId)
        : JobEndpoints::cachedJobDetailForDisplay(api(), jobId);
    // A shared entry without success or without a job counts as a miss, and load goes on to the
    // list row.
    if (!response || !response->success || !response->job)
        return false;
    JobPosting job(*response->job, now());
    JobDescriptionState description = JobDescriptionState::resolve(response->job->description, response->job->descriptionHtml);
    m_showingStandIn = false;
    setDidPresentCached(true);
    setJob(job);
    setDescription(description);
    // Copied into this model's cache, so the next visit finds it at the first level. Its timestamp
    // is the moment of copying, not the age of the response.
    storeDetail(job, description, jobId);
    prepareLifecycle(job, false);
    return true;
}

void JobDetailViewModel::applyDetail(const APIJobDetail &detail, qint64 jobId, bool preservingLocalStatus)
{
    JobPosting job(detail, now());
    if (preservingLocalStatus && m_job && m_job->id() == jobId) {
        // When the statuses differ, the local one wins and takes its three dates along, since the
        // server's dates would describe the status being overruled. When they agree, the server's
        // dates stay.
        if (m_job->userStatus() != job.userStatus()) {
            job.setUserStatus(m_job->userStatus());
            job.setApplyStartedAt(m_job->applyStartedAt());
            job.setAppliedConfirmedAt(m_job->appliedConfirmedAt());
            job.setStatusUpdatedAt(m_job->statusUpdatedAt());
        }
        // The client's copy may still carry the status from before the local change.
        invalidateClientCopy(jobId);
    }
    JobDescriptionState description = JobDescriptionState::resolve(detail.description, detail.descriptionHtml);
    m_showingStandIn = false;
    setJob(job);
    setDescription(description);
    // The merged job is what gets stored, so a preserved local status also survives in the cache.
    storeDetail(job, description, jobId);
    prepareLifecycle(job, false);
}

void JobDetailViewModel::showDetailFailure(qint64 jobId, const std::optional<APIError> &error)
{
    forgetJob(jobId);
    m_showingStandIn = false;
    setJob(std::nullopt);
    clearLifecycleState(std::nullopt);
    setDescription(JobDescriptionState::failed());
    // A missing error, as when the server answers without a job, gets the general text.
    const bool undecodable = error && error->is(APIError::Kind::DecodingError);
    setErrorMessage(undecodable ? tr("Some job data couldn't be loaded") : tr("Failed to load job details"));
}

void JobDetailViewModel::storeDetail(const JobPosting &job, const JobDescriptionState &description, qint64 jobId)
{
    // Inserting under a known id replaces the entry and renews its timestamp, which decides the
    // order of eviction. Merely showing a cached job does not renew it.
    m_detailCache.insert(jobId, CachedDetail{job, description, now()});
    trimOldest(m_detailCache, detailCacheLimit);
}

void JobDetailViewModel::storeCurrentDetailIfAvailable(qint64 jobId)
{
    if (m_job && m_job->id() == jobId && !m_showingStandIn)
        storeDetail(*m_job, m_description, jobId);
}

// Drops the oldest entries (by their timestamp) beyond `limit`.
template<typename Entry>
void JobDetailViewModel::trimOldest(QHash<qint64, Entry> &cache, qsizetype limit)
{
    if (cache.size() <= limit)
        return;
    // The keys are gathered before anything is removed, so no entry disappears under a running
    // iterator.
    QList<std::pair<QDateTime, qint64>> byAge;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        byAge.append({it->timestamp, it.key()});
    std::stable_sort(byAge.begin(), byAge.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // With 25 entries and a limit of 24 the excess is 1, and the entry at index 0, the oldest,
    // goes. Entries with equal times leave in hash order, which is arbitrary.
    const qsizetype excess = cache.size() - limit;
    for (qsizetype i = 0; i < excess; ++i)
        cache.remove(byAge.at(i).second);
}

// The template's body is in this source file, so other translation units can link only against the
// instantiations made here. A further entry type needs its own line.
template void JobDetailViewModel::trimOldest(QHash<qint64, JobDetailViewModel::CachedDetail> &, qsizetype);
template void JobDetailViewModel::trimOldest(QHash<qint64, JobDetailViewModel::CachedLifecycle> &, qsizetype);

void JobDetailViewModel::forgetJob(qint64 jobId)
{
    m_detailCache.remove(jobId);
    invalidateClientCopy(jobId);
}

void JobDetailViewModel::invalidateClientCopy(qint64 jobId)
{
    if (m_dependencies.jobCacheInvalidator)
        m_dependencies.jobCacheInvalidator(jobId);
    else
        JobEndpoints::invalidateCachedJobDetail(api(), jobId);
}

bool JobDetailViewModel::isTransientDetailRefreshError(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::Maintenance:
        return true;
    case APIError::Kind::ServerError:
    case APIError::Kind::ServerErrorDetailed:
        // A 408, 429 or 503 is likely to pass. A 401 or 404 is not, so the cached job gives way to
        // the failure.
        return error.statusCode() == 408 || error.statusCode() == 429 || error.statusCode() >= 500;
    case APIError::Kind::Transport:
        // Network failures outside this list, such as a failed TLS handshake or a cancelled
        // request, count as lasting.
        switch (QNetworkReply::NetworkError(error.networkError())) {
        case QNetworkReply::TimeoutError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return true;
        default:
            return false;
        }
    // A decoding failure ends here too, so it replaces cached content with its own message.
    default:
        return false;
    }
}
