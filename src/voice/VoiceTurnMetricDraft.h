#pragma once

#include <QJsonObject>

#include <optional>

// The timings of one conversational turn, in milliseconds since the call's credential was
// minted, posted once to the backend's observability endpoint. A desktop call is always
// heard through the speaker and has no proximity sensor.
struct VoiceTurnMetricDraft
{
    qint64 sessionId = 0;
    int turnIndex = 1;
    QString routeKind = QStringLiteral("speaker");
    std::optional<bool> proximityNear;
    std::optional<qint64> speechStartedMs;
    std::optional<qint64> speechStoppedMs;
    std::optional<qint64> inputCommittedMs;
    std::optional<qint64> responseCreatedMs;
    std::optional<qint64> outputStartedMs;
    std::optional<qint64> outputStoppedMs;
    bool interrupted = false;

    void refreshRoute()
    {
        routeKind = QStringLiteral("speaker");
        proximityNear.reset();
    }
    QJsonObject payload() const;
    // The route event: "routeKind", "reason", and "msSinceMint" when known.
    static QJsonObject routePayload(const QString &reason, std::optional<qint64> msSinceMint);
};
