/*
 * Plays the voice call in QML tests of the voice onboarding flow. makeVoiceOnboardingFlow() builds
 * a store, a completion and the flow, and gives the flow a factory; once that factory is invoked,
 * voiceCall() returns the scripted call it made. The test then drives the call from QML: state,
 * speaking and topic changes leave it as signals, while filled fields and the completion go
 * through the delegate it was given.
 */
#include "harness/QmlTestWorld.h"

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "state/AppState.h"
#include "voiceonboarding/VoiceCall.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"
#include "voiceonboarding/VoiceOnboardingViewModel.h"

#include <QJsonObject>
#include <QQmlEngine>

// A call the QML test scripts: start() goes connecting, then live unless told otherwise;
// the speaking flag, the topic, the transcript, the agent's filled fields, its completion
// and a failure come from the test; every start, end and mute is counted.
class QmlScriptedVoiceCall final : public VoiceCall
{
    Q_OBJECT
    Q_PROPERTY(int starts READ starts NOTIFY scriptChanged)
    Q_PROPERTY(int ends READ ends NOTIFY scriptChanged)
    Q_PROPERTY(QVariantList micMuted READ micMuted NOTIFY scriptChanged)
    Q_PROPERTY(bool goesLive MEMBER m_goesLive NOTIFY scriptChanged)

public:
    using VoiceCall::VoiceCall;

    void start() override
    {
        // Counted before publishing, so a handler of the state change already reads the new count.
        ++m_starts;
        emit scriptChanged();
        publish({State::Kind::Connecting, {}});
        // With goesLive false the call stays in Connecting until the test moves it on, for
        // instance with failWith().
        if (m_goesLive)
            publish({State::Kind::Live, {}});
    }
    void end(EndReason) override
    {
        ++m_ends;
        emit scriptChanged();
        // Each end is counted, but only a connecting or live call becomes Ended: after failWith(),
        // end() raises the count by one and the failed state stays.
        if (m_state.kind == State::Kind::Connecting || m_state.kind == State::Kind::Live)
            publish({State::Kind::Ended, {}});
    }
    void setMicMuted(bool muted) override
    {
        m_micMuted.append(muted);
        emit scriptChanged();
    }
    // A backend session exists once a call has started (its credential minted).
    SessionCloseSnapshot sessionCloseSnapshot() const override
    {
        SessionCloseSnapshot snapshot = m_snapshot;
        // The rest of the snapshot is fixed by setSnapshot(); this flag follows the count, so it
        // is false at 0 starts and true from the first one on.
        snapshot.mintSucceeded = m_starts > 0;
        return snapshot;
    }
    State state() const override { return m_state; }
    bool agentSpeaking() const override { return m_speaking; }
    std::optional<QString> currentTopic() const override { return m_topic; }
    QList<VoiceCloseoutCheck::Line> transcript() const override { return m_lines; }
    void setDelegate(RealtimeVoiceSessionDelegate *delegate) override { m_delegate = delegate; }

    int starts() const { return m_starts; }
    int ends() const { return m_ends; }
    QVariantList micMuted() const
    {
        QVariantList list;
        for (bool muted : m_micMuted)
            list.append(muted);
        return list;
    }

    Q_INVOKABLE void setSpeaking(bool speaking)
    {
        m_speaking = speaking;
        emit agentSpeakingChanged();
    }
    Q_INVOKABLE void setTopic(const QString &topic)
    {
        m_topic = topic;
        emit currentTopicChanged();
    }
    Q_INVOKABLE void clearTopic()
    {
        m_topic.reset();
        emit currentTopicChanged();
    }
    // A line of the transcript ("user" or "assistant").
    Q_INVOKABLE void say(const QString &role, const QString &text) { m_lines.append({role, text}); }
    Q_INVOKABLE void fillFields(const QVariantMap &fields)
    {
        // Before a delegate is set, the fields are dropped, not kept for later.
        if (m_delegate)
            m_delegate->realtimeSessionDidFillFields(QJsonObject::fromVariantMap(fields));
    }
    Q_INVOKABLE void complete(const QString &summary)
    {
        // An empty string from QML stands for no summary, so the delegate gets nullopt and not an
        // empty text.
        if (m_delegate)
            m_delegate->realtimeSessionDidComplete(summary.isEmpty() ? std::nullopt : std::optional<QString>(summary));
    }
    Q_INVOKABLE void failWith(const QString &message) { publish(State::failed(message)); }

    void setSnapshot(SessionCloseSnapshot snapshot) { m_snapshot = std::move(snapshot); }

signals:
    void scriptChanged();

private:
    void publish(State state)
    {
        // Stored before the signal, so a slot that reads state() finds the state it was told of.
        m_state = std::move(state);
        emit stateChanged(m_state);
    }

    State m_state;
    bool m_goesLive = true;
    bool m_speaking = false;
    std::optional<QString> m_topic;
    QList<VoiceCloseoutCheck::Line> m_lines;
    QList<bool> m_micMuted;
    int m_starts = 0;
    int m_ends = 0;
    SessionCloseSnapshot m_snapshot;
    RealtimeVoiceSessionDelegate *m_delegate = nullptr;
};

QObject *QmlTestWorld::makeVoiceOnboardingFlow(bool microphoneAvailable)
{
    // Users go first: the flow points at the completion and the store, and the completion at the
    // store. The old settings follow when they are replaced below.
    m_voiceFlow.reset();
    m_voiceCompletion.reset();
    m_voiceStore.reset();
    // This pointer owns nothing; clearing it makes voiceCall() return null until the new flow asks
    // for a call.
    m_voiceCall = nullptr;
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    m_voiceDefaults.reset(UserDefaults::inMemory());
    AppState::Dependencies storeDeps;
    storeDeps.userDefaults = m_voiceDefaults.get();
    storeDeps.apiClient = m_client.get();
    storeDeps.clock = m_clock.get();
    auto store = std::make_unique<AppState>(storeDeps);
    store->setCurrentAuthenticatedAccountId(7);
    VoiceOnboardingCompletion::Dependencies completionDeps;
    completionDeps.store = store.get();
    completionDeps.api = m_client.get();
    auto completion = std::make_unique<VoiceOnboardingCompletion>(completionDeps);
    VoiceOnboardingViewModel::Dependencies deps;
    deps.store = store.get();
    deps.api = m_client.get();
    deps.clock = m_clock.get();
    deps.completion = completion.get();
    deps.makeCall = [this] {
        auto call = std::make_unique<QmlScriptedVoiceCall>();
        SessionCloseSnapshot snapshot;
        snapshot.backendSessionId = 881;
        call->setSnapshot(snapshot);
        // Ownership leaves with the returned unique_ptr, so the world keeps only a plain pointer
        // to the latest call.
        m_voiceCall = call.get();
        QQmlEngine::setObjectOwnership(call.get(), QQmlEngine::CppOwnership);
        return call;
    };
    deps.microphoneAccess = [microphoneAvailable]() -> QCoro::Task<bool> { co_return microphoneAvailable; };
    auto flow = std::make_unique<VoiceOnboardingViewModel>(deps);
    QQmlEngine::setObjectOwnership(flow.get(), QQmlEngine::CppOwnership);
    // Moving a unique_ptr leaves its object in place, so the raw pointers handed out through the
    // dependencies stay valid.
    m_voiceStore = std::move(store);
    m_voiceCompletion = std::move(completion);
    m_voiceFlow = std::move(flow);
    return m_voiceFlow.get();
}

QObject *QmlTestWorld::voiceCall() const
{
    return m_voiceCall;
}

#include "QmlTestWorldVoice.moc"
