/*
 * Decides by allow list which stage name and which metadata of a voice call are passed on.
 * backendStage handles the name and filterMetadata the details, and neither depends on the other.
 * For calls outside onboarding, filterMetadata puts each entry through passes, which looks the key
 * up in the string, boolean and integer tables in turn. What no table knows is dropped without an
 * error, so a new stage, key or value has to be added here before it gets through.
 */
#include "voice/VoiceLifecycleTelemetry.h"

#include <QSet>

#include <cmath>
#include <map>
#include <utility>

namespace VoiceLifecycleTelemetry {

namespace {

// Built on first use and then shared by reference; later calls only read it. The other static
// tables here work the same way.
const QSet<QString> &backendStages()
{
    static const QSet<QString> stages{
        QStringLiteral("mint_returned"),        QStringLiteral("sdp_offer_created"),
        QStringLiteral("sdp_answer_received"),  QStringLiteral("ice_connecting"),
        QStringLiteral("ice_connected"),        QStringLiteral("data_channel_open"),
        QStringLiteral("session_created_received"), QStringLiteral("first_audio_token"),
        QStringLiteral("reconnect_attempted"),  QStringLiteral("reconnect_succeeded"),
        QStringLiteral("reconnect_exhausted"),  QStringLiteral("user_cancelled"),
        QStringLiteral("form_fallback"),        QStringLiteral("session_completed"),
        QStringLiteral("duration_cap"),         QStringLiteral("session_error"),
    };
    return stages;
}

// Returned by value because the set is copied into the string table twice, for "reason" and for
// "finishReason", which therefore accept the same texts.
QSet<QString> reasons()
{
    return {QStringLiteral("audio_drained"),
            QStringLiteral("response_done"),
            QStringLiteral("response_done_audio_start_grace"),
            QStringLiteral("output_buffer_stale_timeout"),
            QStringLiteral("audio_start_grace_elapsed"),
            QStringLiteral("stale_timeout"),
            QStringLiteral("drain_cleared")};
}

// Accepted texts by key, compared whole and case-sensitively. "kind" takes the seven raw values of
// VoiceFailureKinds and also "audioSession", which VoiceFailureKinds::fromRaw does not accept.
const std::map<QString, QSet<QString>> &stringEnums()
{
    static const std::map<QString, QSet<QString>> table{
        {QStringLiteral("kind"),
         {QStringLiteral("rateLimit"), QStringLiteral("upstreamUnavailable"), QStringLiteral("networkUnreachable"),
          QStringLiteral("otherServer"), QStringLiteral("otherClient"), QStringLiteral("midCallDisconnect"),
          QStringLiteral("generic"), QStringLiteral("audioSession")}},
        {QStringLiteral("source"), {QStringLiteral("initial_retry")}},
        {QStringLiteral("type"),
         {QStringLiteral("invalid_request_error"), QStringLiteral("server_error"), QStringLiteral("rate_limit_error"),
          QStringLiteral("authentication_error"), QStringLiteral("permission_error"), QStringLiteral("conflict_error"),
          QStringLiteral("not_found_error")}},
        {QStringLiteral("code"),
         {QStringLiteral("bad_request"), QStringLiteral("invalid_value"), QStringLiteral("missing_required_parameter"),
          QStringLiteral("invalid_request_error"), QStringLiteral("server_error"), QStringLiteral("rate_limit_exceeded")}},
        {QStringLiteral("reason"), reasons()},
        {QStringLiteral("finishReason"), reasons()},
    };
    return table;
}

const QSet<QString> &booleanKeys()
{
    static const QSet<QString> keys{QStringLiteral("pendingFollowUp"), QStringLiteral("initialAgentSpeaking"),
                                    QStringLiteral("initialOutputAudioBufferActive"),
                                    QStringLiteral("initialResponseInProgress"), QStringLiteral("pendingBeforeFinish")};
    return keys;
}

// Lowest and highest accepted value by key, both ends included: an "attempt" of 100 passes and 101
// is dropped, not clamped.
const std::map<QString, std::pair<qint64, qint64>> &integerBounds()
{
    static const std::map<QString, std::pair<qint64, qint64>> table{
        {QStringLiteral("attempt"), {0, 100}},
        {QStringLiteral("delayMs"), {0, 60000}},
        {QStringLiteral("timeoutMs"), {0, 60000}},
        {QStringLiteral("pendingOutputs"), {0, 100}},
        {QStringLiteral("waitedMs"), {0, 3900000}},
        {QStringLiteral("functionCallOutputsSent"), {0, 10000}},
        {QStringLiteral("toolFollowUpResponsesCreated"), {0, 10000}},
        {QStringLiteral("silentToolResponsesRecovered"), {0, 10000}},
    };
    return table;
}

// The first table that knows the key decides alone, so a known key with a value of the wrong type
// fails without a look at the later tables.
bool passes(const QString &key, const QJsonValue &value)
{
    if (const auto it = stringEnums().find(key); it != stringEnums().end())
        return value.isString() && it->second.contains(value.toString());
    if (booleanKeys().contains(key))
        return value.isBool();
    if (const auto it = integerBounds().find(key); it != integerBounds().end()) {
        if (!value.isDouble())
            return false;
        // The number is tested as a double, so that a fraction is seen instead of being cut off:
        // 3.0 equals its truncation and counts as 3, while 2.5 truncates to 2 and fails. The
        // bounds are small enough to convert to double exactly.
        const double d = value.toDouble();
        return d == std::trunc(d) && d >= double(it->second.first) && d <= double(it->second.second);
    }
    return false;
}

} // namespace

std::optional<QString> backendStage(const QString &stage)
{
    if (backendStages().contains(stage))
        return stage;
    // Two client stages go out under a name the backend set already holds, so there a retry of the
    // first connect looks the same as a later reconnect.
    if (stage == u"initial_connect_retry")
        return QStringLiteral("reconnect_attempted");
    if (stage == u"completion_finished")
        return QStringLiteral("session_completed");
    return std::nullopt;
}

std::optional<QJsonObject> filterMetadata(const std::optional<QJsonObject> &metadata, bool onboarding)
{
    if (!metadata)
        return std::nullopt;
    if (onboarding)
        return metadata->isEmpty() ? std::nullopt : metadata;
    QJsonObject kept;
    // Entries are judged one by one, so a bad one does not cost the others: {"attempt": 2,
    // "message": "text"} keeps only "attempt".
    for (auto it = metadata->begin(); it != metadata->end(); ++it)
        if (passes(it.key(), it.value()))
            kept.insert(it.key(), it.value());
    // When nothing survives, the result is the same as for absent metadata, so a caller never gets
    // an empty object from either branch.
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

} // namespace VoiceLifecycleTelemetry
