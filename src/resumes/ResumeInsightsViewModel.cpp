/*
 * Loads the analysis as a coroutine and holds it, or the reason there is none, for the screen. A
 * load raises the loading state, awaits the request, stores the outcome and then signals once
 * more. The scalar properties are worked out from the held analysis at each read, while the two
 * list models are refilled in show(), so both always follow the same analysis.
 */
#include "resumes/ResumeInsightsViewModel.h"

#include "core/Clock.h"
#include "net/APIClient.h"
#include "resumes/ResumeEndpoints.h"
#include "resumes/ResumeInsightsPresentation.h"

#include <QPointer>

ResumeInsightsViewModel::ResumeInsightsViewModel(QObject *parent) : ResumeInsightsViewModel(Dependencies{}, parent) {}

ResumeInsightsViewModel::ResumeInsightsViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_skillGaps(new KeyedListModel<QVariantMap, QString>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("skill")).toString(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
    , m_topJobs(new KeyedListModel<QVariantMap, qint64>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("jobId")).toLongLong(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
{
}

QString ResumeInsightsViewModel::analyzedText() const
{
    // The wording is relative to the time of this read, so it moves on only when the property is
    // read again.
    const Clock &clock = m_deps.clock ? *m_deps.clock : Clock::shared();
    return ResumeInsightsPresentation::analyzedText(m_insights ? m_insights->parsedAt : std::nullopt, clock.now());
}

QVariantMap ResumeInsightsViewModel::scoreStats() const
{
    return m_insights ? ResumeInsightsPresentation::scoreStats(m_insights->scoreStats) : QVariantMap();
}

QVariantMap ResumeInsightsViewModel::extraction() const
{
    return m_insights ? ResumeInsightsPresentation::extraction(m_insights->structured) : QVariantMap();
}

void ResumeInsightsViewModel::show(std::optional<ResumeInsights> insights)
{
    // Both models are refilled even without an analysis, so an empty reply clears the rows of an
    // earlier one.
    m_insights = std::move(insights);
    QList<QVariantMap> gaps;
    QList<QVariantMap> jobs;
    if (m_insights) {
        for (const QVariant &row : ResumeInsightsPresentation::skillGapRows(m_insights->skillGaps))
            gaps.append(row.toMap());
        for (const ScoredJob &job : m_insights->topJobs)
            jobs.append(ResumeInsightsPresentation::scoredJob(job));
    }
    m_skillGaps->setRows(gaps);
    m_topJobs->setRows(jobs);
}

QCoro::Task<> ResumeInsightsViewModel::loadInsights()
{
    // The view model may be destroyed during the await; this guard lets the coroutine stop before
    // it touches a member.
    QPointer<ResumeInsightsViewModel> self(this);
    m_isLoading = true;
    m_error.reset();
    emit changed();
    auto call = ResumeEndpoints::getResumeInsights(m_deps.api ? *m_deps.api : APIClient::shared());
    const auto reply = co_await call;
    if (!self)
        co_return;
    if (!reply.ok()) {
        // An earlier analysis is kept, though the error is what shows.
        m_error = reply.error().errorDescription();
    } else {
        // An analysis that is present is shown whatever the success flag says.
        show(reply.value().insights);
        if (!m_insights)
            m_error = noInsightsMessage();
    }
    m_isLoading = false;
    emit changed();
}

void ResumeInsightsViewModel::load()
{
    // Dropping the task does not stop the load: a QCoro task starts at once and its coroutine runs
    // on without the handle.
    auto task = loadInsights();
    Q_UNUSED(task);
}
