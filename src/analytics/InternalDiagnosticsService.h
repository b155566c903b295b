#pragma once

#include "analytics/InternalPerfRoute.h"
#include "analytics/InternalPerfRouteSummary.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>

class Clock;

// A short in-memory history of how long the main list loads take and whether they
// succeeded, per route, summarised for an internal readout. Nothing is stored or sent.
// Main thread only.
class InternalDiagnosticsService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasData READ hasData NOTIFY samplesChanged FINAL)
public:
    explicit InternalDiagnosticsService(const Clock *clock = nullptr, QObject *parent = nullptr);

    static InternalDiagnosticsService &shared();

    static constexpr int maxSamplesPerRoute = 60;

    // A negative duration is kept as 0; the oldest samples go beyond 60 per route.
    void record(InternalPerfRoute route, int durationMs, bool succeeded);
    // One per route that holds samples, newest first (ties by title).
    QList<InternalPerfRouteSummary> summaries() const;
    bool hasData() const { return !m_samplesByRoute.isEmpty(); }
    void clear();

signals:
    void samplesChanged();

private:
    struct Sample
    {
        int durationMs = 0;
        bool succeeded = false;
        QDateTime timestamp;
    };

    static InternalPerfRouteSummary summary(const QString &key, const QList<Sample> &samples);
    static int percentile(QList<int> values, int p);

    const Clock *m_clock;
    QMap<QString, QList<Sample>> m_samplesByRoute;
};
