/*
 * Decides when a check-later job deserves a question, remembers which status changes were already
 * asked about, and once per run applies that rule to the user's check-later listing. The hydration
 * lists the folder, schedules a follow-up for jobs not yet due, and passes due ones to
 * hydrateDueJob, which reads the job again and applies the same rule before prompting. Baseline
 * and records live in UserDefaults as seconds since 1970, while the rule itself works on QDateTime
 * values. Each wait on the network is followed by a session check before anything is changed.
 */
#include "jobs/JobEndpoints.h"
#include "core/PayloadValues.h"
#include "state/ApplyConfirmationCoordinator.h"

#include "jobs/JobPosting.h"
#include "net/APIClient.h"
#include "jobs/JobFeedFilters.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"

#include <algorithm>
#include <cmath>

// The check-later nudges: the rule shared with the follow-ups, the stored baseline and
// records, and the once-per-run look at the user's check-later jobs.

namespace {

double secondsSince1970(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime dateFromSeconds(double seconds)
{
    // Rounded because the product can fall just short of a whole number: 1.005 * 1000.0 comes out
    // slightly under 1005, and truncating would give 1004 ms.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

// The first page of the Check Later folder, unfiltered, newest first.
JobFeedFilters checkLaterFolder()
{
    JobFeedFilters filters;
    filters.sponsorship = SponsorshipFilterMode::All;
    filters.locationFilter = QStringLiteral("all");
    filters.jobModality = QStringLiteral("all");
    filters.jobFunctions = QStringList();
    filters.favoriteCompaniesOnly = false;
    filters.status = QStringLiteral("check_later");
    filters.sort = QStringLiteral("newest");
    filters.limit = 30;
    filters.offset = 0;
    return filters;
}

} // namespace

// Depends on its arguments alone, so the follow-ups and the hydration reach the same verdict from
// the same times. With a delay of one hour, a status set 20 minutes ago gives a schedule of 40
// minutes, or 2'400'000'000'000 ns.
NudgeDecision ApplyConfirmationCoordinator::nudgeDecision(const std::optional<QDateTime> &statusUpdatedAt,
                                                          const QDateTime &now, const QDateTime &baseline,
                                                          quint64 delayNanoseconds,
                                                          const std::optional<QDateTime> &alreadyNudgedAt)
{
    if (!statusUpdatedAt)
        return NudgeDecision::skip();
    // A status set at or before the baseline predates the nudges and is never asked about.
    if (!(baseline < *statusUpdatedAt))
        return NudgeDecision::skip();
    const qint64 toleranceMs = qint64(nudgeDedupeToleranceSeconds * 1000.0);
    // With a record of 12:00:00.000, a status time up to and including 12:00:01.000 counts as the
    // same change; 12:00:01.001 is a new one and may be asked about.
    if (alreadyNudgedAt && !(alreadyNudgedAt->addMSecs(toleranceMs) < *statusUpdatedAt))
        return NudgeDecision::skip();
    // A status from the future (clock skew) counts as just set.
    const double elapsedSeconds = std::max(0.0, double(statusUpdatedAt->msecsTo(now)) / 1000.0);
    const double elapsedNanoseconds = elapsedSeconds * 1'000'000'000.0;
    const double delay = double(delayNanoseconds);
    // Answering the due case here keeps the subtraction below positive, which the conversion to
    // quint64 needs. A delay of 0 is always due.
    if (elapsedNanoseconds >= delay)
        return NudgeDecision::promptNow();
    return NudgeDecision::schedule(quint64(delay - elapsedNanoseconds));
}

QDateTime ApplyConfirmationCoordinator::ensureNudgeBaseline(const QDateTime &now)
{
    const QVariant stored = defaults().value(nudgeBaselineKey());
    if (PayloadValues::isFiniteNumber(stored))
        return dateFromSeconds(stored.toDouble());
    // The first call draws the line: stored at 12:00, it silences a job moved at 11:30 but not one
    // moved at 12:05.
    defaults().setValue(nudgeBaselineKey(), secondsSince1970(now));
    return now;
}

void ApplyConfirmationCoordinator::primeNudgeBaseline()
{
    // Only the storing matters here; status changes made after this call lie past the baseline and
    // can be asked about.
    ensureNudgeBaseline(clock().now());
}

QVariantMap ApplyConfirmationCoordinator::nudgedJobsMap() const
{
    const QVariant stored = defaults().value(nudgedJobsKey());
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = stored.toMap();
    // One bad value voids the whole map, so the next recordNudged stores a map holding just its
    // own entry.
    for (const QVariant &value : map) {
        if (!PayloadValues::isFiniteNumber(value))
            return {};
    }
    return map;
}

std::optional<QDateTime> ApplyConfirmationCoordinator::alreadyNudgedAt(qint64 jobId) const
{
    const QVariantMap map = nudgedJobsMap();
    const auto it = map.constFind(QString::number(jobId));
    if (it == map.constEnd())
        return std::nullopt;
    return dateFromSeconds(it->toDouble());
}

void ApplyConfirmationCoordinator::recordNudged(qint64 jobId, const std::optional<QDateTime> &at)
{
    if (!at)
        return;
    QVariantMap map = nudgedJobsMap();
    // One record per job: a later status change overwrites the earlier one.
    map.insert(QString::number(jobId), secondsSince1970(*at));
    if (map.size() > maximumNudgeRecords) {
        // The records of the latest status changes stay.
        QList<std::pair<QString, double>> entries;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries.append({it.key(), it->toDouble()});
        // Newest status first, then the first 400 are kept. Of 401 records the one with the oldest
        // status change goes, which can be the one just added. Equal times keep the map's key
        // order, where "10" sorts before "9".
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        map.clear();
        for (qsizetype i = 0; i < maximumNudgeRecords; ++i)
            map.insert(entries.at(i).first, entries.at(i).second);
    }
    defaults().setValue(nudgedJobsKey(), map);
}

QCoro::Task<> ApplyConfirmationCoordinator::hydratePendingCheckLaterPromptsIfNeeded()
{
    // Once per run, whatever happens next: a run that finds nobody signed in is spent too.
    if (m_hasHydratedPendingPrompts)
        co_return;
    // Set before the first wait, so a second call made while the listing is loading returns at
    // once.
    m_hasHydratedPendingPrompts = true;
    if (!api().isAuthenticated())
        co_return;

    // One instant serves the whole pass, so a job is not judged later merely because earlier reads
    // were slow.
    const QDateTime now = clock().now();
    const QDateTime baseline = ensureNudgeBaseline(now);
    const quint64 generation = currentSessionGeneration();
    const quint64 signOuts = m_signOutCount;
    QPointer<ApplyConfirmationCoordinator> self(this);

    auto request = JobEndpoints::getJobs(api(), checkLaterFolder(), true, false);
    const auto reply = co_await request;
    if (!self || self->isSessionStale(generation, signOuts) || !reply.ok() || !reply.value().jobs)
        co_return;

    int prompts = 0;
    for (const APIJobPosting &listing : *reply.value().jobs) {
        const JobPosting job(listing, now);
        if (job.userStatus() != JobUserStatus::CheckLater)
            continue;
        const NudgeDecision decision = nudgeDecision(job.statusUpdatedAt(), now, baseline,
                                                     self->followUpDelayNanoseconds(), self->alreadyNudgedAt(job.id()));
        if (decision.kind() == NudgeDecision::Kind::Skip)
            continue;
        if (decision.kind() == NudgeDecision::Kind::Schedule) {
            // Replaces any follow-up the job already has and does not count towards the prompt
            // limit.
            self->scheduleFollowUp(job.id(), decision.remainingNanoseconds());
            continue;
        }
        // Due jobs past the limit are left for the next run: nothing is recorded for them.
        if (prompts >= maximumNudgesPerRun)
            continue;
        auto due = self->hydrateDueJob(job, now, baseline);
        const bool prompted = co_await due;
        if (!self || self->isSessionStale(generation, signOuts))
            co_return;
        // Only prompted jobs use up the limit: if the second of four due jobs has left check
        // later, the first, third and fourth are asked about.
        if (prompted)
            ++prompts;
    }
}

// Taken by value so the coroutine owns its copies while it is suspended.
QCoro::Task<bool> ApplyConfirmationCoordinator::hydrateDueJob(JobPosting listed, QDateTime now, QDateTime baseline)
{
    const quint64 generation = currentSessionGeneration();
    const quint64 signOuts = m_signOutCount;
    QPointer<ApplyConfirmationCoordinator> self(this);
    auto fetch = JobEndpoints::getJob(api(), listed.id(), true);
    const auto reply = co_await fetch;
    if (!self || self->isSessionStale(generation, signOuts))
        co_return false;
    // Without a fresh detail the listing still makes a prompt, without a snippet.
    if (!reply.ok() || !reply.value().job) {
        self->raisePrompt(listed, std::nullopt);
        co_return true;
    }
    const APIJobDetail &detail = *reply.value().job;
    if (detail.userStatus != QStringLiteral("check_later"))
        co_return false;
    const JobPosting job(detail, now);
    // Judged again on the fresh status time. A job listed as due but put back into check later 10
    // minutes ago gets a follow-up in 50 minutes, given a one-hour delay.
    const NudgeDecision decision = nudgeDecision(job.statusUpdatedAt(), now, baseline,
                                                 self->followUpDelayNanoseconds(), self->alreadyNudgedAt(job.id()));
    if (decision.kind() == NudgeDecision::Kind::Skip)
        co_return false;
    if (decision.kind() == NudgeDecision::Kind::Schedule) {
        self->scheduleFollowUp(job.id(), decision.remainingNanoseconds());
        co_return false;
    }
    self->raisePrompt(job, detail);
    co_return true;
}

bool ApplyConfirmationCoordinator::isSessionStale(quint64 generation, quint64 signOuts) const
{
    // Either difference is enough: values taken as 5 and 2 are stale at 5 and 3, when a sign-out
    // was counted but the generation still matches.
    return currentSessionGeneration() != generation || m_signOutCount != signOuts;
}
