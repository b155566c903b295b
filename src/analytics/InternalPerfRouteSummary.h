#pragma once

#include <QDateTime>
#include <QString>

// The latency summary of one measured route.
struct InternalPerfRouteSummary
{
    // The route's raw value.
    QString id;
    QString title;
    int sampleCount = 0;
    // Succeeded samples in percent, to one decimal place.
    double successRatePct = 0;
    int lastLatencyMs = 0;
    int avgLatencyMs = 0;
    int p50LatencyMs = 0;
    int p95LatencyMs = 0;
    int slowestLatencyMs = 0;
    QDateTime lastUpdatedAt;

    bool operator==(const InternalPerfRouteSummary &) const = default;
};
