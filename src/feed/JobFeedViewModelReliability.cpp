/*
 * Reports how loads end: outcomes go to analytics by surface, and a load cancelled while still
 * current goes to diagnostics as a failed timing. The stale-drop map outlives single calls, and
 * times are monotonic seconds.
 */
#include "feed/JobFeedViewModel.h"

#include "analytics/AnalyticsService.h"
#include "analytics/InternalDiagnosticsService.h"
#include "core/Clock.h"

#include <QNetworkReply>

#include <cmath>

// How often a folder load or reconciliation ends well, fails or is thrown away as stale.

void JobFeedViewModel::trackReliabilityOutcome(InboxReliabilityOutcome outcome, InboxReliabilitySurface surface)
{
    if (outcome == InboxReliabilityOutcome::StaleDropped) {
        // Stale drops come in bursts when the user moves quickly: one event a minute per surface.
        const double now = m_clock.monotonicSeconds();
        const auto last = m_lastStaleReliabilityOutcomeAt.constFind(surface);
        if (last != m_lastStaleReliabilityOutcomeAt.constEnd() && now - *last < 60.0)
            return;
        // Suppressed drops leave this time alone, so they don't stretch the minute: drops at 0, 30
        // and 61 seconds send the first and the third.
        m_lastStaleReliabilityOutcomeAt.insert(surface, now);
    }
    m_analytics.trackInboxReliabilityOutcome(outcome, surface);
}

bool JobFeedViewModel::recordUnexpectedCancellationIfNeeded(quint64 generation, quint64 mutationGeneration,
                                                            double startedAt)
{
    // With the model gone, a newer load begun or the rows changed, a cancellation is expected and
    // goes unrecorded.
    if (m_lifetime.isCancelled() || m_loadGeneration != generation || m_mutationGeneration != mutationGeneration)
        return false;
    const InternalPerfRoute route =
        isBestMatchSubsetMode() ? InternalPerfRoute::JobsBestMatch : InternalPerfRoute::JobsFeed;
    m_diagnostics.record(route, elapsedMilliseconds(startedAt), false);
    return true;
}

int JobFeedViewModel::elapsedMilliseconds(double startedAt) const
{
    const double ms = std::round((m_clock.monotonicSeconds() - startedAt) * 1000.0);
    // Negative spans also become 0; 0.0126 seconds rounds to 13.
    return ms < 1.0 ? 0 : int(ms);
}

bool JobFeedViewModel::isCancellation(const APIError &error)
{
    return error.is(APIError::Kind::Transport) && error.networkError() == QNetworkReply::OperationCanceledError;
}
