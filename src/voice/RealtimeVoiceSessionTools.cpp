// Onboarding's tool calls: recognising them once, acting on them, and answering each with
// a function-call output over the data channel, with the follow-up response and a bounded
// retry while the channel refuses.
#include "voice/RealtimeVoiceSession.h"

#include "core/Clock.h"

#include <QJsonDocument>

namespace {

std::optional<QString> nonEmptyString(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    const QString trimmed = v.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> nonEmptyCallId(const QJsonObject &o)
{
    if (auto id = nonEmptyString(o, "call_id"))
        return id;
    return nonEmptyString(o, "callId");
}

QJsonObject successOutput() { return QJsonObject{{QStringLiteral("ok"), true}}; }

} // namespace

QJsonObject RealtimeVoiceSession::missingCompletionCloseoutToolOutput()
{
    return QJsonObject{
        {QStringLiteral("ok"), false},
        {QStringLiteral("reason"), QStringLiteral("spoken_recap_or_closer_missing")},
        {QStringLiteral("required"),
         QStringLiteral("Before calling complete_onboarding, say a compact recap with Companies, explain Pellora will save "
                        "the call summary and use it for live jobs or opportunities, then end with a warm closeout such "
                        "as 'Talk soon.' Call complete_onboarding again only after speaking that closeout.")}};
}

std::optional<QJsonObject> RealtimeVoiceSession::functionCallItem(const QJsonObject &event)
{
    const QJsonValue item = event.value(QStringLiteral("item"));
    if (item.isObject() && nonEmptyString(item.toObject(), "type") == QStringLiteral("function_call"))
        return item.toObject();
    if (nonEmptyString(event, "type") == QStringLiteral("function_call"))
        return event;
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> RealtimeVoiceSession::functionCallNameRegistration(const QJsonObject &event)
{
    const auto item = functionCallItem(event);
    if (!item)
        return std::nullopt;
    const auto callId = nonEmptyCallId(*item);
    const auto name = nonEmptyString(*item, "name");
    if (!callId || !name)
        return std::nullopt;
    return std::make_pair(*callId, *name);
}

std::optional<QString> RealtimeVoiceSession::functionCallName(const QJsonObject &event, const QHash<QString, QString> &known)
{
    if (auto name = nonEmptyString(event, "name"))
        return name;
    if (const auto callId = nonEmptyCallId(event); callId && known.contains(*callId))
        return known.value(*callId);
    if (const auto item = functionCallItem(event))
        return nonEmptyString(*item, "name");
    return std::nullopt;
}

QJsonObject RealtimeVoiceSession::functionCallArguments(const QJsonObject &event)
{
    QJsonValue raw;
    if (event.contains(QStringLiteral("arguments")))
        raw = event.value(QStringLiteral("arguments"));
    else if (const auto item = functionCallItem(event))
        raw = item->value(QStringLiteral("arguments"));
    if (raw.isObject())
        return raw.toObject();
    if (raw.isString()) {
        const QJsonDocument document = QJsonDocument::fromJson(raw.toString().toUtf8());
        if (document.isObject())
            return document.object();
    }
    return {};
}

RealtimeVoiceSession::FollowUpAction RealtimeVoiceSession::functionOutputFollowUpAction(bool sentFollowUpEligibleOutput,
                                                                                        bool hasUnsentOutputs,
                                                                                        bool completionPending,
                                                                                        bool activeResponseInProgress)
{
    if (!sentFollowUpEligibleOutput)
        return FollowUpAction::None;
    if (completionPending)
        return FollowUpAction::SkipDuringCompletion;
    if (hasUnsentOutputs)
        return FollowUpAction::DeferUntilPendingOutputsDrain;
    if (activeResponseInProgress)
        return FollowUpAction::DeferUntilActiveResponseCompletes;
    return FollowUpAction::Send;
}

void RealtimeVoiceSession::handleCompletedFunctionCalls(const QJsonObject &response)
{
    const QJsonValue output = response.value(QStringLiteral("output"));
    if (!output.isArray())
        return;
    const QJsonArray items = output.toArray();
    for (const QJsonValue &element : items)
        if (!element.isObject())
            return;
    for (const QJsonValue &element : items) {
        const QJsonObject wrapper{{QStringLiteral("item"), element}};
        const auto item = functionCallItem(wrapper);
        if (!item || !nonEmptyCallId(*item) || !nonEmptyString(*item, "name"))
            continue;
        if (const auto registration = functionCallNameRegistration(wrapper))
            m_functionCallNamesByCallId.insert(registration->first, registration->second);
        handleToolCall(element.toObject());
    }
}

void RealtimeVoiceSession::handleToolCall(const QJsonObject &event)
{
    if (!shouldProcessOnboardingTools())
        return;
    QString callId;
    if (event.value(QStringLiteral("call_id")).isString())
        callId = event.value(QStringLiteral("call_id")).toString();
    else if (event.value(QStringLiteral("callId")).isString())
        callId = event.value(QStringLiteral("callId")).toString();
    const auto name = functionCallName(event, m_functionCallNamesByCallId);
    if (!name)
        return;
    if (!callId.isEmpty()) {
        if (m_processedFunctionCallIds.contains(callId))
            return;
        m_processedFunctionCallIds.insert(callId);
    }
    ++m_toolCallCount;
    const QJsonObject arguments = functionCallArguments(event);

    if (*name == u"fill_fields") {
        if (m_delegate)
            m_delegate->realtimeSessionDidFillFields(arguments);
        enqueueFunctionOutput(callId, successOutput(), true);
    } else if (*name == u"set_topic") {
        const QJsonValue topic = arguments.value(QStringLiteral("name"));
        if (topic.isString()) {
            const QString trimmed = topic.toString().trimmed();
            m_currentTopic = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
            emit currentTopicChanged();
        }
        enqueueFunctionOutput(callId, successOutput(), true);
    } else if (*name == u"complete_onboarding") {
        if (VoiceCloseoutCheck::isPresent(m_transcript)) {
            enqueueFunctionOutput(callId, successOutput(), false);
            const QJsonValue summary = arguments.value(QStringLiteral("summary"));
            deferCompletionUntilAudioDrains(summary.isString() ? std::optional<QString>(summary.toString()) : std::nullopt);
        } else {
            enqueueFunctionOutput(callId, missingCompletionCloseoutToolOutput(), true);
        }
    }
}

void RealtimeVoiceSession::enqueueFunctionOutput(const QString &callId, const QJsonObject &output,
                                                 bool createFollowUpResponse)
{
    if (callId.isEmpty())
        return;
    const QString text = QString::fromUtf8(QJsonDocument(output).toJson(QJsonDocument::Compact));
    m_pendingFunctionOutputs.append({callId, text, createFollowUpResponse});
    flushPendingFunctionOutputs(false);
}

bool RealtimeVoiceSession::flushPendingFunctionOutputs(bool responseWasSilent)
{
    bool expected = m_pendingToolFollowUpResponse;
    for (const auto &output : std::as_const(m_pendingFunctionOutputs))
        expected = expected || output.createFollowUpResponse;
    if (m_pendingFunctionOutputs.isEmpty() && !m_pendingToolFollowUpResponse)
        return false;
    if (!channelOpen()) {
        armPendingFunctionOutputRetry(responseWasSilent);
        return expected;
    }
    const QList<PendingFunctionOutput> taken = std::exchange(m_pendingFunctionOutputs, {});
    bool eligible = m_pendingToolFollowUpResponse;
    m_pendingToolFollowUpResponse = false;
    QList<PendingFunctionOutput> unsent;
    for (const auto &output : taken) {
        const auto text = makeFunctionCallOutputText(output.callId, output.output);
        if (text && sendOnChannel(*text)) {
            ++m_functionCallOutputsSent;
            eligible = eligible || output.createFollowUpResponse;
        } else {
            unsent.append(output);
        }
    }
    if (!unsent.isEmpty()) {
        m_pendingToolFollowUpResponse = eligible && !m_completionPending;
        m_pendingFunctionOutputs = unsent + m_pendingFunctionOutputs;
        armPendingFunctionOutputRetry(responseWasSilent);
        return expected;
    }
    m_pendingFunctionOutputRetryTask.cancel();
    m_pendingFunctionOutputRetryAttempt = 0;
    switch (functionOutputFollowUpAction(eligible, false, m_completionPending, m_activeResponseInProgress)) {
    case FollowUpAction::None:
    case FollowUpAction::SkipDuringCompletion:
        return false;
    case FollowUpAction::DeferUntilPendingOutputsDrain:
    case FollowUpAction::DeferUntilActiveResponseCompletes:
        m_pendingToolFollowUpResponse = true;
        return true;
    case FollowUpAction::Send:
        break;
    }
    if (sendOnChannel(makeResponseCreateText())) {
        ++m_toolFollowUpResponsesCreated;
        if (responseWasSilent)
            ++m_silentToolResponsesRecovered;
        return true;
    }
    m_pendingToolFollowUpResponse = true;
    armPendingFunctionOutputRetry(responseWasSilent);
    return true;
}

void RealtimeVoiceSession::armPendingFunctionOutputRetry(bool responseWasSilent)
{
    if (m_pendingFunctionOutputRetryTask.isActive())
        return;
    if (m_pendingFunctionOutputRetryAttempt >= pendingFunctionOutputMaxRetryAttempts) {
        trackClientOnlyLifecycleStage(QStringLiteral("function_output_flush_failed"),
                                      QJsonObject{{QStringLiteral("pendingOutputs"), int(m_pendingFunctionOutputs.size())},
                                                  {QStringLiteral("pendingFollowUp"), m_pendingToolFollowUpResponse}},
                                      m_backendSessionId, msSinceMint());
        m_pendingFunctionOutputs.clear();
        m_pendingToolFollowUpResponse = false;
        m_pendingFunctionOutputRetryTask.cancel();
        m_pendingFunctionOutputRetryAttempt = 0;
        if (m_state.kind != State::Kind::Ended && m_state.kind != State::Kind::Failed)
            failSession(QStringLiteral("The voice connection stalled while applying your answers. Try again or use the form."),
                        VoiceFailureKind::MidCallDisconnect, 0, QStringLiteral("function output flush retry budget exhausted"));
        return;
    }
    ++m_pendingFunctionOutputRetryAttempt;
    QPointer<RealtimeVoiceSession> self(this);
    m_pendingFunctionOutputRetryTask.start([self, responseWasSilent](CancellationToken token) -> QCoro::Task<> {
        auto pause = self->m_clock.sleep(std::chrono::milliseconds(pendingFunctionOutputRetryMs), token);
        const bool slept = co_await pause;
        if (!slept || !self)
            co_return;
        self->m_pendingFunctionOutputRetryTask.cancel();
        self->flushPendingFunctionOutputs(responseWasSilent);
    });
}

void RealtimeVoiceSession::resetPendingFunctionOutputState(bool resetTelemetry)
{
    m_pendingFunctionOutputs.clear();
    m_pendingToolFollowUpResponse = false;
    m_pendingFunctionOutputRetryTask.cancel();
    m_pendingFunctionOutputRetryAttempt = 0;
    if (resetTelemetry) {
        m_functionCallOutputsSent = 0;
        m_toolFollowUpResponsesCreated = 0;
        m_silentToolResponsesRecovered = 0;
    }
}
