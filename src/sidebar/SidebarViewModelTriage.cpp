// Company totals, the pipeline notice and triage moves of SidebarViewModel.
#include "sidebar/SidebarViewModel.h"

#include "companies/CompanyEndpoints.h"
#include "core/Clock.h"
#include "core/PropertySetter.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobModality.h"
#include "jobs/LocationRegion.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"

void SidebarViewModel::setCompaniesCount(int count)
{
    assignProperty(m_companiesCount, count, this, &SidebarViewModel::companiesCountChanged);
}

void SidebarViewModel::setFavoriteCompaniesCount(int count)
{
    assignProperty(m_favoriteCompaniesCount, count, this, &SidebarViewModel::favoriteCompaniesCountChanged);
}

void SidebarViewModel::setPipelineMigrationNoticePending(bool pending)
{
    assignProperty(m_pipelineMigrationNoticePending, pending, this,
                   &SidebarViewModel::pipelineMigrationNoticePendingChanged);
}

QCoro::Task<> SidebarViewModel::loadCompanyCounts()
{
    return loadCompanyCountsIn(Self(this));
}

QCoro::Task<> SidebarViewModel::loadCompanyCountsIn(Self self)
{
    if (!self)
        co_return;
    // Both generations advance before either request starts, so replies still under way from an
    // earlier call can no longer set a total.
    const quint64 companies = ++self->m_companiesCountGeneration;
    const quint64 favorites = ++self->m_favoriteCompaniesCountGeneration;
    // Both requests run at once; each total is guarded by its own generation.
    auto all = loadCompanyTotal(self, false, companies);
    auto favs = loadCompanyTotal(self, true, favorites);
    co_await all;
    co_await favs;
}

QCoro::Task<> SidebarViewModel::loadCompanyTotal(Self self, bool favorites, quint64 generation)
{
    if (!self)
        co_return;
    // The filters are built before the first suspension, so the request reflects the choices at
    // the time of the call; later changes need a new load.
    const BrowseFilterState &browse = self->m_browseFilters;
    const JobPreferences saved = self->preferences();
    CompanyDiscoveryFilters filters;
    filters.locationFilter = LocationRegions::apiBrowseValue(browse.locationFilters());
    filters.jobModality = JobModalities::rawValue(browse.modality());
    filters.workArrangements = browse.workArrangementsAPIValue();
    // State and province values depend on the saved preferences as well as on the chosen
    // locations, hence both sources are passed.
    filters.usState = saved.usStateFilterAPIValue(browse.locationFilters());
    filters.caProvinces = saved.caProvinceFilterAPIValue(browse.locationFilters());
    auto request = favorites ? CompanyEndpoints::getCachedFavoriteCompaniesCount(self->m_api, filters)
                             : CompanyEndpoints::getCachedCompaniesCount(self->m_api, filters);
    const auto total = co_await request;
    if (!self || !total.ok())
        co_return; // the previous total stays
    if (favorites) {
        // With overlapping loads 3 and 4, the reply to 3 finds the counter at 4 and is ignored,
        // whichever arrives first.
        if (self->m_favoriteCompaniesCountGeneration == generation)
            self->setFavoriteCompaniesCount(total.value());
    } else if (self->m_companiesCountGeneration == generation) {
        self->setCompaniesCount(total.value());
    }
}

QCoro::Task<> SidebarViewModel::loadMigrationNotice(Self self)
{
    if (!self)
        co_return;
    const quint64 generation = ++self->m_migrationNoticeGeneration;
    auto request = JobEndpoints::getPipelineMigrationNotice(self->m_api);
    const auto reply = co_await request;
    if (!self || self->m_migrationNoticeGeneration != generation)
        co_return; // a newer load owns the flag
    // A reply that was under way when the user dismissed the notice may still say it is pending;
    // the session flag keeps it from coming back.
    if (!reply.ok() || self->m_hasDismissedPipelineMigrationNoticeThisSession)
        co_return;
    // A reply without the field leaves the flag as it is.
    if (const auto pending = reply.value().pipelineMigrationNoticePending)
        self->setPipelineMigrationNoticePending(*pending);
}

void SidebarViewModel::acknowledgePipelineMigrationNotice()
{
    // Without a pending notice nothing is sent, so a second call does not acknowledge twice.
    if (!m_pipelineMigrationNoticePending)
        return;
    setPipelineMigrationNoticePending(false);
    m_hasDismissedPipelineMigrationNoticeThisSession = true;
    // Holds the client only, so it completes even if the model goes; the outcome is ignored.
    JobEndpoints::ackPipelineMigrationNotice(m_api);
}

// Records a job's move in the counts, then makes older answers obsolete and pulses the folders
// involved. A confirmTriage or revertTriage with the same operation ID and job settles or undoes
// it later.
void SidebarViewModel::registerTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                                      std::optional<JobUserStatus> source, bool sourceKnown,
                                      std::optional<JobUserStatus> destination, bool isOptimistic)
{
    QSet<SidebarSection> touched;
    const double now = m_clock.monotonicSeconds();
    changeFolderCounts([&](InboxFolderCounts &counts) {
        touched = counts.move(operationID, jobId, source, sourceKnown, destination, isOptimistic, now);
    });
    // A count requested before the move does not include it, so the new generation makes the
    // loader drop that answer instead of overwriting the adjusted number.
    for (SidebarSection folder : std::as_const(touched))
        advanceGeneration(folder);
    // The dropped load is not repeated by itself; clearing the throttle lets the next unforced
    // loadCounts fetch at once. Unlike in confirm and revert, this happens even when no folder was
    // touched.
    invalidateCountsThrottle();
    const SidebarSection to = SidebarSections::jobFolder(destination);
    // With an unknown source only the destination pulses, and a move within one folder pulses it
    // once, not twice.
    if (sourceKnown) {
        const SidebarSection from = SidebarSections::jobFolder(source);
        if (from != to)
            pulse(from);
    }
    pulse(to);
}

// Folders whose counts are affected get a new generation, so answers fetched before the
// confirmation are dropped. If nothing is touched, running loads and the throttle are left alone.
void SidebarViewModel::confirmTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                                     std::optional<JobUserStatus> destination)
{
    QSet<SidebarSection> touched;
    changeFolderCounts([&](InboxFolderCounts &counts) { touched = counts.confirm(operationID, jobId, destination); });
    advanceCountGenerations(touched);
}

// Works like confirmTriage, but takes the move back, with restoredStatus as the status the job
// returns to.
void SidebarViewModel::revertTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                                    std::optional<JobUserStatus> restoredStatus)
{
    QSet<SidebarSection> touched;
    changeFolderCounts([&](InboxFolderCounts &counts) { touched = counts.revert(operationID, jobId, restoredStatus); });
    advanceCountGenerations(touched);
}

// An empty set returns early so that a confirmation or revert without effect does not open the
// throttle for a needless full load.
void SidebarViewModel::advanceCountGenerations(const QSet<SidebarSection> &sections)
{
    if (sections.isEmpty())
        return;
    for (SidebarSection folder : sections)
        advanceGeneration(folder);
    invalidateCountsThrottle();
}

void SidebarViewModel::pulse(SidebarSection section)
{
    // A section seen for the first time starts at zero and becomes 1. The number only grows, so
    // two pulses in a row still differ for whoever compares them; the signal does not say which
    // section changed.
    m_pulseNonce[section] += 1;
    emit pulseNonceChanged();
}
