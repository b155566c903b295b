/*
 * Loads the two job lanes of the preview and turns the store's contents into cards, chips and
 * subtitles. appear() subscribes to the store and starts the load, which fetches the newest jobs,
 * resolves the dream companies and then fetches jobs of the selected companies, in that order
 * because the second step can add companies that the third reads. The job lists live in AppState,
 * while the loading flag and error message live here; both reach the screen through changed().
 * Since the object, the showing or the onboarding session can end during any wait, the load checks
 * all three before it publishes its results.
 */
#include "onboardinglater/HuntPreviewViewModel.h"

#include "onboardinglater/HuntPreviewJobQuery.h"
#include "onboardinglater/HuntPreviewJobSortPolicy.h"
#include "onboardinglater/NotificationAlertRules.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFormatters.h"
#include "jobs/JobFunction.h"
#include "jobs/LocationRegion.h"
#include "state/AppState.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QSet>

namespace {

QString partialFailureMessage()
{
    return QCoreApplication::translate("HuntPreview", "Some preview jobs could not load. You can still continue.");
}

QVariantMap chip(const QString &icon, const QString &text)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("text"), text}};
}

// A missing URL becomes an empty string, so the map entry is a string either way.
QString urlText(const std::optional<QUrl> &url)
{
    return url ? url->toString() : QString();
}

} // namespace

// The store must not be null, as it is dereferenced in the initialiser list. m_store is bound
// through m_deps, so m_deps has to be declared before it in the class.
HuntPreviewViewModel::HuntPreviewViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_store(*m_deps.store)
{
    // The store's own client stands in when none is given, which lets the loading code dereference
    // m_deps.api without a check.
    if (!m_deps.api)
        m_deps.api = &m_store.apiClient();
}

HuntPreviewViewModel::~HuntPreviewViewModel()
{
    disappear();
}

int HuntPreviewViewModel::appear()
{
    // A second appear() while shown must not connect again, or each store change would be
    // forwarded twice. It still tracks a view, starts a load and opens a new visit.
    if (!m_shown) {
        m_shown = true;
        const auto notify = [this] { emit changed(); };
        m_connections = {
            connect(&m_store, &AppState::onboardingSelectedCompaniesChanged, this, notify),
            connect(&m_store, &AppState::onboardingDreamCompanyNamesChanged, this, notify),
            connect(&m_store, &AppState::onboardingPreviewTopJobsChanged, this, notify),
            connect(&m_store, &AppState::onboardingPreviewFavoriteJobsChanged, this, notify),
            connect(&m_store, &AppState::onboardingPreviewFavoriteJobsFailedChanged, this, notify),
            // A new onboarding session starts the preview over; the old load publishes nothing.
            connect(&m_store, &AppState::onboardingSessionIdChanged, this, [this] { startLoad(); }),
        };
    }
    m_store.trackOnboardingStepViewed(OnboardingStep::HuntPreview);
    startLoad();
    return m_visits.begin();
}

void HuntPreviewViewModel::startLoad()
{
    // The coroutine gets a QPointer instead of a plain this, because the view model can be
    // destroyed while a reply is awaited.
    m_loadTask.start([self = QPointer(this)](CancellationToken token) { return runLoad(self, std::move(token)); });
}

void HuntPreviewViewModel::disappear(int visit)
{
    // When a new page appears before the old one reports that it went, the old page's number is no
    // longer the latest, and its late call must not stop the new page's load.
    if (m_visits.isLatest(visit))
        disappear();
}

void HuntPreviewViewModel::disappear()
{
    // Makes a repeated call harmless, such as the destructor's after the page has already left.
    if (!m_shown)
        return;
    m_shown = false;
    m_loadTask.cancel();
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void HuntPreviewViewModel::continueToNext()
{
    // The event is recorded before onNext runs, so its counts describe the screen the user left,
    // whatever the callback changes.
    m_store.trackOnboardingEvent(QStringLiteral("onboarding_hunt_preview_continue"), OnboardingStep::HuntPreview,
                                 {{QStringLiteral("top_job_count"), int(m_store.onboardingPreviewTopJobs().size())},
                                  {QStringLiteral("favorite_job_count"),
                                   int(m_store.onboardingPreviewFavoriteJobs().size())},
                                  {QStringLiteral("favorite_jobs_failed"), m_store.onboardingPreviewFavoriteJobsFailed()},
                                  {QStringLiteral("had_error"), m_errorMessage.has_value()}});
    if (m_deps.onNext)
        m_deps.onNext();
}

// Asked afresh by each loading step and by the chips, so an edit made during a load can reach its
// later requests.
JobPreferences HuntPreviewViewModel::preferences() const
{
    return m_deps.preferences ? m_deps.preferences() : m_store.preferences();
}

// --- loading ---

QCoro::Task<> HuntPreviewViewModel::runLoad(QPointer<HuntPreviewViewModel> self, CancellationToken token)
{
    // Taken before the first wait, as the final check compares it with the session current by
    // then.
    const QString sessionId = self->m_store.onboardingSessionId();
    self->m_isLoading = true;
    self->m_errorMessage.reset();
    self->m_store.setOnboardingPreviewFavoriteJobsFailed(false);
    emit self->changed();

    const JobPreferences preferences = self->preferences();
    auto request = JobEndpoints::getJobs(*self->m_deps.api, HuntPreviewJobQuery::jobs(preferences, laneSize), true);
    const auto reply = co_await request;
    if (!self)
        co_return;
    QList<JobPosting> topJobs;
    // A failure here does not end the load: the favourite lane is still fetched, and this lane is
    // published empty.
    const bool topJobsFailed = !reply;
    if (reply) {
        const QDateTime now = self->m_store.clock().now();
        topJobs = HuntPreviewJobSortPolicy::topJobs(
            JobPosting::fromListings(reply.value().jobs.value_or(QList<APIJobPosting>()), now), laneSize);
    }

    // Uses self before any check of its own, so the null check above has to come first. The same
    // holds for the fetch below.
    auto dream = resolveDreamCompaniesIfNeeded(self, token);
    co_await dream;
    if (!self)
        co_return;
    auto favorites = fetchFavoriteCompanyJobs(self, token);
    const FavoriteJobs favoriteJobs = co_await favorites;
    // Nothing of a cancelled load or an earlier session may reach the store, so this check stands
    // directly before the writes, with no wait between them.
    if (!self || token.isCancelled() || self->m_store.onboardingSessionId() != sessionId)
        co_return;

    self->m_store.setOnboardingPreviewTopJobs(topJobs);
    self->m_store.setOnboardingPreviewFavoriteJobs(favoriteJobs.jobs);
    self->m_store.setOnboardingPreviewFavoriteJobsFailed(favoriteJobs.didFail);
    if (topJobsFailed || favoriteJobs.didFail)
        self->m_errorMessage = partialFailureMessage();
    self->m_isLoading = false;
    // The store's signals announce the lists, but not the loading flag or the error message, which
    // were set after those writes.
    emit self->changed();
}

QList<CompanyListItem> HuntPreviewViewModel::uniqueSelectedCompanies() const
{
    QList<CompanyListItem> unique;
    QSet<qint64> seen;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies()) {
        // The first entry of an id wins and the order is kept: ids 7, 9, 7 give 7, 9.
        if (seen.contains(company.id))
            continue;
        seen.insert(company.id);
        unique.append(company);
    }
    return unique;
}

QCoro::Task<HuntPreviewViewModel::FavoriteJobs> HuntPreviewViewModel::fetchFavoriteCompanyJobs(
    QPointer<HuntPreviewViewModel> self, CancellationToken token)
{
    // Duplicates go before the cut, so a company listed twice neither takes two places nor is
    // requested twice.
    const QList<CompanyListItem> companies = self->uniqueSelectedCompanies().mid(0, maxFavoriteCompanies);
    const JobPreferences preferences = self->preferences();
    QSet<qint64> collectedIds;
    QList<JobPosting> collected;
    bool didFail = false;
    for (const CompanyListItem &company : companies) {
        // The empty result is never shown, since runLoad makes the same checks before publishing.
        if (!self || token.isCancelled())
            co_return FavoriteJobs{{}, didFail};
        // One job per company, so a single busy employer cannot fill the lane.
        auto request = JobEndpoints::getJobs(*self->m_deps.api,
                                             HuntPreviewJobQuery::jobs(preferences, 1, company.id), true);
        const auto reply = co_await request;
        if (!self)
            co_return FavoriteJobs{{}, didFail};
        // One failed company does not discard the others. If the second of three fails, the jobs
        // of the first and third are kept and didFail is true.
        if (!reply) {
            didFail = true;
            continue;
        }
        const QDateTime now = self->m_store.clock().now();
        for (JobPosting &job : JobPosting::fromListings(reply.value().jobs.value_or(QList<APIJobPosting>()), now)) {
            if (collectedIds.contains(job.id()))
                continue;
            // The id must be read before the job is moved into the list on the next line.
            collectedIds.insert(job.id());
            collected.append(std::move(job));
        }
    }
    // The jobs were gathered in company order, so they are sorted newest first before the lane is
    // cut to size.
    co_return FavoriteJobs{HuntPreviewJobSortPolicy::topJobs(collected, laneSize), didFail};
}

// --- screen texts ---

QVariantList HuntPreviewViewModel::preferenceChips() const
{
    const JobPreferences p = preferences();
    QVariantList chips{
        chip(QStringLiteral("briefcase.fill"), p.onboardingRoleSummary()),
        chip(QStringLiteral("location.fill"),
             LocationRegions::browseDisplaySummary(LocationRegions::browseDefaults(p.locationFilterStorage))),
        chip(QStringLiteral("sparkles"), p.onboardingModalitySummary()),
    };
    if (p.needsSponsorship)
        chips.append(chip(QStringLiteral("doc.text.fill"),
                          QCoreApplication::translate("HuntPreview", "Sponsorship disclosures flagged")));
    return chips;
}

QVariantList HuntPreviewViewModel::companyChips() const
{
    QVariantList chips;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies()) {
        chips.append(QVariantMap{{QStringLiteral("id"), company.id},
                                 {QStringLiteral("name"), company.name},
                                 {QStringLiteral("logoUrl"), urlText(company.logoURL())},
                                 {QStringLiteral("fallbackLogoUrl"), urlText(company.fallbackLogoURL())}});
    }
    return chips;
}

QStringList HuntPreviewViewModel::dreamNameChips() const
{
    // Selected companies take the row; the spoken names show only without them.
    if (!m_store.onboardingSelectedCompanies().isEmpty())
        return {};
    return m_store.onboardingDreamCompanyNames();
}

QVariantList HuntPreviewViewModel::jobCards(const QList<JobPosting> &jobs) const
{
    // One instant serves all cards, so their date texts agree with each other.
    const QDateTime now = m_store.clock().now();
    QVariantList cards;
    for (const JobPosting &job : jobs) {
        // The formatted label can come out empty; the job's own display location then fills the
        // chip.
        QString location = JobFormatters::formatLocationLabel(job.location());
        if (location.isEmpty())
            location = job.displayLocation();
        QVariantList chips{chip(QStringLiteral("location.fill"), location),
                           chip(JobFunctions::icon(job.jobFunction()), JobFunctions::displayName(job.jobFunction()))};
        if (const auto salary = JobFormatters::formatSalaryRange(job.salaryRange()))
            chips.append(chip(QStringLiteral("banknote.fill"), *salary));
        // Salary and score chips appear only when there is a value, so a card has two to four
        // chips; a score of 87 reads "87% match".
        if (job.matchScore())
            chips.append(chip(QStringLiteral("sparkles"), QString::number(*job.matchScore()) + QStringLiteral("% match")));
        cards.append(QVariantMap{{QStringLiteral("id"), job.id()},
                                 {QStringLiteral("title"), job.title()},
                                 {QStringLiteral("companyName"), job.companyName()},
                                 {QStringLiteral("logoUrl"), urlText(job.companyLogoURL())},
                                 {QStringLiteral("dateText"), job.dateActivityText(now)},
                                 {QStringLiteral("chips"), chips}});
    }
    return cards;
}

QVariantList HuntPreviewViewModel::topJobCards() const
{
    return jobCards(m_store.onboardingPreviewTopJobs());
}

QVariantList HuntPreviewViewModel::favoriteJobCards() const
{
    return jobCards(m_store.onboardingPreviewFavoriteJobs());
}

QString HuntPreviewViewModel::topMatchesSubtitle() const
{
    // An empty list gives the same text whether the load is running, failed or found nothing.
    if (!m_store.onboardingPreviewTopJobs().isEmpty())
        return QCoreApplication::translate("HuntPreview", "Fresh roles matching your filters");
    return QCoreApplication::translate("HuntPreview", "No live matches loaded yet. Pellora will keep watching.");
}

QString HuntPreviewViewModel::favoriteCompanyLabel() const
{
    // Selected companies come first, then the spoken names. Unlike in dreamNameChips(), the spoken
    // names count here even when companies are selected.
    QStringList names;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies())
        names.append(company.name);
    names.append(m_store.onboardingDreamCompanyNames());
    return NotificationAlertRules::notificationFavoriteContextLabel(names);
}

QString HuntPreviewViewModel::favoriteMatchesSubtitle() const
{
    const bool hasCompanies =
        !m_store.onboardingSelectedCompanies().isEmpty() || !m_store.onboardingDreamCompanyNames().isEmpty();
    if (!hasCompanies)
        return QCoreApplication::translate("HuntPreview", "Add favorite companies later to personalize this lane.");
    const bool hasJobs = !m_store.onboardingPreviewFavoriteJobs().isEmpty();
    // A failure decides the text only when no job arrived. With one company failed and one job
    // loaded, the subtitle still announces the latest roles.
    if (m_store.onboardingPreviewFavoriteJobsFailed() && !hasJobs)
        return QCoreApplication::translate("HuntPreview", "Could not load roles from your selected companies yet.");
    if (hasJobs)
        return QStringLiteral("Latest roles from ") + favoriteCompanyLabel();
    return QStringLiteral("No new roles from ") + favoriteCompanyLabel() + QStringLiteral(" yet.");
}
