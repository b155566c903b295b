/*
 * Keeps the rows shown for Best Match separate from the larger candidate list they are cut from. A
 * full load fills m_bestMatchCandidates, and applyBestMatchCandidates derives the rows and total
 * from it. When search or favorites narrow the folder, loadScopedBestMatchCount brings a separate
 * count and cuts again, so page and count may arrive in either order. The last two methods keep
 * the candidates in step with local status changes.
 */
#include "feed/JobFeedViewModel.h"

#include "core/Clock.h"
#include "jobs/BestMatchPolicy.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedQueryPolicy.h"

// The Best Match folder: the New folder by match, cut to a bounded subset of the best
// candidates, sized by an exact count when one is known.

void JobFeedViewModel::applyBestMatchCandidates()
{
    const std::optional<qint64> exact = usesScopedBestMatchCount() ? m_scopedBestMatchExactCount
                                                                   : m_exactSelectedFolderCount;
    QList<JobPosting> rows;
    if (!exact) {
        m_bestMatchCountResolution = BestMatchCountResolution::DegradedCountUnavailable;
        // With no count, the size comes from the candidates in hand and the total stays unset.
        rows = m_bestMatchCandidates.mid(0, int(BestMatchPolicy::subsetCount(m_bestMatchCandidates.size())));
        m_total.reset();
    } else {
        m_bestMatchCountResolution = BestMatchCountResolution::Exact;
        const qint64 size = BestMatchPolicy::subsetCount(*exact);
        // The total may exceed the rows: if subsetCount gives 50 and 30 candidates are held, 30
        // rows show with a total of 50.
        rows = m_bestMatchCandidates.mid(0, int(std::min<qint64>(size, m_bestMatchCandidates.size())));
        m_total = size;
    }
    if (rows != m_jobs)
        replaceJobs(std::move(rows), true);
    // Emitted even when the rows are unchanged, because the total or the resolution may have
    // changed.
    emit pagingChanged();
}

QCoro::Task<> JobFeedViewModel::loadScopedBestMatchCount(Self self, ScopedCountRequest request,
                                                         CancellationToken token)
{
    JobFeedFilters filters = request.filters;
    filters.region.reset();
    filters.companyId.reset();
    filters.search = request.search;
    filters.favoriteCompaniesOnly = request.favoriteCompaniesOnly;
    auto countTask = JobEndpoints::getJobsCount(self->m_api, JobStatusFilter::New, filters);
    const auto counted = co_await countTask;
    if (request.revealRequestID && self) {
        auto reveal = self->m_arriveAtReveal(*request.revealRequestID, ResourceRevealKind::Count);
        co_await reveal;
    }
    // The count applies only if the load, mode, favorites flag and trimmed search are still those
    // it was asked for.
    if (!self || token.isCancelled() || self->m_loadGeneration != request.generation
        || !self->isBestMatchSubsetMode() || self->m_favoriteCompaniesOnly != request.favoriteCompaniesOnly
        || self->m_searchText.trimmed() != request.search.value_or(QString()))
        co_return;
    if (self->m_mutationGeneration != request.mutationGeneration) {
        // A local edit landed meanwhile: the count cannot be corrected, so reload.
        self->oweReload();
        co_return;
    }
    // A failed count becomes nullopt, which leads to the degraded cut; a negative one becomes 0.
    self->m_scopedBestMatchExactCount =
        counted.ok() ? std::optional<qint64>(std::max<qint64>(counted.value(), 0)) : std::nullopt;
    // With no candidates yet, the count just waits in its field for applyJobsResponse to use.
    if (!self->m_bestMatchCandidates.isEmpty()) {
        self->applyBestMatchCandidates();
        self->bumpJobsVersion();
    }
}

// Returns true when the job was a candidate, whether it was updated or dropped for no longer
// matching the folder. The shown rows are not recut here.
bool JobFeedViewModel::synchronizeBestMatchCandidateStatus(qint64 jobId, std::optional<JobUserStatus> newStatus)
{
    if (!isBestMatchSubsetMode())
        return false;
    for (int i = 0; i < m_bestMatchCandidates.size(); ++i) {
        if (m_bestMatchCandidates.at(i).id() != jobId)
            continue;
        if (!JobFeedQueryPolicy::matches(newStatus, m_statusFilter)) {
            m_bestMatchCandidates.removeAt(i);
        } else {
            m_bestMatchCandidates[i].setUserStatus(newStatus);
            m_bestMatchCandidates[i].setStatusUpdatedAt(m_clock.now());
        }
        return true;
    }
    return false;
}

void JobFeedViewModel::removeBestMatchCandidate(qint64 jobId)
{
    if (!isBestMatchSubsetMode())
        return;
    m_bestMatchCandidates.removeIf([jobId](const JobPosting &job) { return job.id() == jobId; });
}
