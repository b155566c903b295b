/*
 * Builds the JSON bodies of the turn metric and the route event; a timing that was never taken is
 * left out of the object, not sent as null or zero.
 */
#include "voice/VoiceTurnMetricDraft.h"

namespace {

void putIfSet(QJsonObject &o, const char *key, const std::optional<qint64> &value)
{
    // Tests presence, not the number, so a reading of 0 ms is still written.
    if (value)
        o.insert(QLatin1String(key), *value);
}

} // namespace

QJsonObject VoiceTurnMetricDraft::payload() const
{
    QJsonObject o{{QStringLiteral("turnIndex"), turnIndex},
                  {QStringLiteral("routeKind"), routeKind},
                  {QStringLiteral("interrupted"), interrupted}};
    // The optional is tested, not the flag inside it, so a known false is sent too.
    if (proximityNear)
        o.insert(QStringLiteral("proximityNear"), *proximityNear);
    putIfSet(o, "speechStartedMs", speechStartedMs);
    putIfSet(o, "speechStoppedMs", speechStoppedMs);
    putIfSet(o, "inputCommittedMs", inputCommittedMs);
    putIfSet(o, "responseCreatedMs", responseCreatedMs);
    putIfSet(o, "outputStartedMs", outputStartedMs);
    putIfSet(o, "outputStoppedMs", outputStoppedMs);
    return o;
}

QJsonObject VoiceTurnMetricDraft::routePayload(const QString &reason, std::optional<qint64> msSinceMint)
{
    QJsonObject o{{QStringLiteral("routeKind"), QStringLiteral("speaker")}, {QStringLiteral("reason"), reason}};
    putIfSet(o, "msSinceMint", msSinceMint);
    return o;
}
