/*
 * Keeps a bounded run of timing samples per route and computes statistics from them on request.
 * record() appends to the route's list and trims it, while summaries() walks the lists, reduces
 * each to one row and sorts the rows. Both rely on samples staying in recording order, and both
 * changes to the map end in samplesChanged(), which keeps bound readers current.
 */
#include "analytics/InternalDiagnosticsService.h"

#include "core/Clock.h"

#include <algorithm>
#include <cmath>

// A clock passed in is not owned and must outlive the service.
InternalDiagnosticsService::InternalDiagnosticsService(const Clock *clock, QObject *parent)
    : QObject(parent), m_clock(clock ? clock : &Clock::shared())
{
}

InternalDiagnosticsService &InternalDiagnosticsService::shared()
{
    static InternalDiagnosticsService *service = new InternalDiagnosticsService; // lives as long as the process
    return *service;
}

void InternalDiagnosticsService::record(InternalPerfRoute route, int durationMs, bool succeeded)
{
    QList<Sample> &samples = m_samplesByRoute[InternalPerfRoutes::rawValue(route)];
    samples.append(Sample{std::max(durationMs, 0), succeeded, m_clock->now()});
    // Trims from the front, where the oldest samples are: the 61st sample removes one and leaves
    // 60.
    if (samples.size() > maxSamplesPerRoute)
        samples.remove(0, samples.size() - maxSamplesPerRoute);
    emit samplesChanged();
}

void InternalDiagnosticsService::clear()
{
    // Drops the route entries themselves, not just their samples, because hasData() tests whether
    // the map is empty.
    m_samplesByRoute.clear();
    emit samplesChanged();
}

QList<InternalPerfRouteSummary> InternalDiagnosticsService::summaries() const
{
    QList<InternalPerfRouteSummary> result;
    for (auto it = m_samplesByRoute.cbegin(); it != m_samplesByRoute.cend(); ++it) {
        if (!it.value().isEmpty())
            result.append(summary(it.key(), it.value()));
    }
    std::stable_sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
        if (a.lastUpdatedAt != b.lastUpdatedAt)
            return a.lastUpdatedAt > b.lastUpdatedAt;
        return a.title < b.title;
    });
    return result;
}

InternalPerfRouteSummary InternalDiagnosticsService::summary(const QString &key, const QList<Sample> &samples)
{
    // Must not be zero, since the code below divides by it and reads the last sample; summaries()
    // skips empty lists for this reason.
    const qsizetype n = samples.size();
    QList<int> durations;
    durations.reserve(n);
    // 64 bits wide so that adding up many int durations can't overflow.
    qint64 total = 0;
    qsizetype succeeded = 0;
    for (const Sample &sample : samples) {
        durations.append(sample.durationMs);
        total += sample.durationMs;
        succeeded += sample.succeeded ? 1 : 0;
    }
    const double rate = double(succeeded) / double(n) * 100.0;
    const auto route = InternalPerfRoutes::fromRawValue(key);

    InternalPerfRouteSummary out;
    out.id = key;
    out.title = route ? InternalPerfRoutes::title(*route) : key;
    out.sampleCount = int(n);
    // Scaling by ten before rounding keeps one decimal: 2 successes out of 3 give 66.67, then 667,
    // then 66.7.
    out.successRatePct = std::round(rate * 10.0) / 10.0;
    out.lastLatencyMs = samples.last().durationMs;
    out.avgLatencyMs = int(std::round(double(total) / double(n)));
    out.p50LatencyMs = percentile(durations, 50);
    out.p95LatencyMs = percentile(durations, 95);
    out.slowestLatencyMs = *std::max_element(durations.cbegin(), durations.cend());
    out.lastUpdatedAt = samples.last().timestamp;
    return out;
}

// Nearest rank taken from below, without interpolation.
int InternalDiagnosticsService::percentile(QList<int> values, int p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto last = values.size() - 1;
    // The cast truncates. With 60 samples the last index is 59, so p95 gives 56.05 and picks index
    // 56, and p50 gives 29.5 and picks index 29. With two samples both percentiles pick the
    // smaller one.
    const auto position = qsizetype(double(last) * (double(p) / 100.0));
    return values.at(std::clamp<qsizetype>(position, 0, last));
}
