/*
 * Drives the voice interview from its introduction to an approved summary, with m_phase as the
 * single record of the current step; the buttons that start work check it first. Waiting work runs
 * as a coroutine in m_voiceAction under a cancellation token, and m_persistInFlight keeps a second
 * save from starting. Control passes from startCall to persist and saveFinishedCall, then to
 * continueWithSummary if a summary arrived in time, or else to finishWithoutSummary. Reports from
 * the call arrive through a queued delegate and fill m_answers along the way. Leaving the screen
 * hands unfinished answers to the completion object before the running action is cancelled.
 */
#include "voiceonboarding/VoiceOnboardingViewModel.h"

#include "core/Clock.h"
#include "net/APIClient.h"
#include "onboarding/OnboardingStep.h"
#include "state/AppState.h"
#include "voice/VoiceCompanyNames.h"
#include "voice/VoiceEndpoints.h"
#include "voice/VoicePreferenceEndpoints.h"
#include "voice/VoiceTransports.h"
#include "voiceonboarding/VoiceFieldFill.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"

#include <QCoroSignal>
#include <QJsonArray>

using namespace std::chrono_literals;

// The call's delegate: hands every report to the view model on a later turn of the event
// loop, so a report never re-enters the call that is delivering it.
class VoiceOnboardingViewModel::Coordinator final : public RealtimeVoiceSessionDelegate
{
public:
    explicit Coordinator(VoiceOnboardingViewModel *owner) : m_owner(owner) {}

    void realtimeSessionDidFillFields(const QJsonObject &fields) override
    {
        // The fields are captured by value, because the reference is no longer good when the
        // queued work runs.
        post([fields](VoiceOnboardingViewModel &vm) { vm.applyFill(fields); });
    }
    void realtimeSessionDidComplete(const std::optional<QString> &summary) override
    {
        post([summary](VoiceOnboardingViewModel &vm) { vm.handleCompletion(summary); });
    }
    void realtimeSessionDidHitDurationCap() override
    {
        post([](VoiceOnboardingViewModel &vm) { vm.handleDurationCap(); });
    }

private:
    template<typename F>
    void post(F &&work)
    {
        // Qt discards the queued call if the view model is destroyed first, and the guarded
        // pointer is tested once more on arrival. By then the phase may have moved on, so a
        // handler can't assume that the call is still live.
        QPointer<VoiceOnboardingViewModel> owner = m_owner;
        QMetaObject::invokeMethod(
            m_owner, [owner, work = std::forward<F>(work)] {
                if (owner)
                    work(*owner);
            },
            Qt::QueuedConnection);
    }

    QPointer<VoiceOnboardingViewModel> m_owner;
};

namespace {

// The first answer of the summary race decides, once, and stops the other leg.
struct SummaryRace
{
    // Empty until the race is decided; once set it doesn't change.
    std::optional<int> kind; // SummaryOutcomeKind
    std::optional<VoiceSummaryResponse> response;
    QString error;
    // Serves as a one-time signal: cancelling it wakes the coroutine waiting in
    // fetchSummaryOutcome.
    CancellationToken decided;
    CancellationToken fetchCancel;
    CancellationToken timerCancel;

    // Called by both legs and by a cancelled flow; the first caller wins. If the reply comes after
    // 3 seconds, Success is stored and the timer cancelled; the interrupted sleep then makes its
    // leg call here with Timeout, which returns at the check.
    void resolve(int outcome, std::optional<VoiceSummaryResponse> reply = std::nullopt, QString message = {})
    {
        if (kind)
            return;
        // The result is stored before anything is cancelled. Cancelling a leg may bring it back
        // into this method at once, and the waiter reads these fields as soon as `decided` wakes
        // it.
        kind = outcome;
        response = std::move(reply);
        error = std::move(message);
        fetchCancel.cancel();
        timerCancel.cancel();
        decided.cancel();
    }
};

QList<VoiceEndpoints::TranscriptLine> transcriptLines(const QList<VoiceCloseoutCheck::Line> &transcript)
{
    QList<VoiceEndpoints::TranscriptLine> lines;
    for (const auto &line : transcript)
        lines.append({line.role, line.text});
    return lines;
}

// The shape that is saved with the answers, such as {"role": "user", "text": "Berlin"};
// transcriptLines makes the one for the summary request.
QList<QMap<QString, QString>> transcriptMaps(const QList<VoiceCloseoutCheck::Line> &transcript)
{
    QList<QMap<QString, QString>> maps;
    for (const auto &line : transcript)
        maps.append({{QStringLiteral("role"), line.role}, {QStringLiteral("text"), line.text}});
    return maps;
}

} // namespace

VoiceOnboardingViewModel::VoiceOnboardingViewModel(QObject *parent)
    : VoiceOnboardingViewModel(Dependencies{}, parent)
{
}

VoiceOnboardingViewModel::VoiceOnboardingViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // Null or empty dependencies are replaced by the shared ones, so a caller can supply just the
    // ones it wants to control.
    if (!m_deps.store)
        m_deps.store = &AppState::shared();
    if (!m_deps.api)
        m_deps.api = &APIClient::shared();
    if (!m_deps.clock)
        m_deps.clock = &Clock::shared();
    if (!m_deps.completion)
        m_deps.completion = &VoiceOnboardingCompletion::shared();
    if (!m_deps.transport)
        m_deps.transport = &VoiceTransports::standard();
    // The transport is copied into this function and the microphone one below, so it has to be
    // settled before either is made.
    if (!m_deps.makeCall)
        m_deps.makeCall = [transport = m_deps.transport] {
            RealtimeVoiceSession::Dependencies sessionDeps;
            sessionDeps.transport = transport;
            return VoiceCall::live(std::move(sessionDeps));
        };
    if (!m_deps.microphoneAccess)
        m_deps.microphoneAccess = [transport = m_deps.transport] { return VoiceTransports::microphoneAccess(transport); };
    m_call = m_deps.makeCall();
    m_coordinator = std::make_unique<Coordinator>(this);
    // Queued: the call publishes its state from inside its own work.
    connect(m_call.get(), &VoiceCall::stateChanged, this, &VoiceOnboardingViewModel::handleCallState,
            Qt::QueuedConnection);
    // Nothing is copied from the call here: the title and subtitle getters read it afresh when
    // asked, and these signals just announce that their result may differ.
    connect(m_call.get(), &VoiceCall::agentSpeakingChanged, this, &VoiceOnboardingViewModel::callChanged);
    connect(m_call.get(), &VoiceCall::currentTopicChanged, this, &VoiceOnboardingViewModel::callChanged);
}

VoiceOnboardingViewModel::~VoiceOnboardingViewModel()
{
    // A view model destroyed while still shown takes the same way out as a closed screen, so the
    // answers of an unfinished flow are handed over here too.
    if (m_visible)
        disappeared();
    // Detached by hand, because the coordinator is destroyed with this object's members and the
    // call must not report to it after that.
    m_call->setDelegate(nullptr);
}

QString VoiceOnboardingViewModel::missingSupportFailure(const QString &missing)
{
    return QStringLiteral("Voice onboarding needs GStreamer's WebRTC support, and %1 is not installed. "
                          "Install it, or tap through instead.")
        .arg(missing);
}

// --- published values ---

QString VoiceOnboardingViewModel::phaseKey() const
{
    // There is no default case, so a compiler that checks switches can point out a phase added
    // without a key. The empty string below is reached only by a value outside the enum.
    switch (m_phase) {
    case Phase::Intro: return QStringLiteral("intro");
    case Phase::Connecting: return QStringLiteral("connecting");
    case Phase::Calling: return QStringLiteral("calling");
    case Phase::Saving: return QStringLiteral("saving");
    case Phase::WritingSummary: return QStringLiteral("writingSummary");
    case Phase::Summary: return QStringLiteral("summary");
    case Phase::Failed: return QStringLiteral("failed");
    }
    return {};
}

QString VoiceOnboardingViewModel::loadingTitle() const
{
    // Phases without a loading screen give an empty text, here and in the subtitle.
    switch (m_phase) {
    case Phase::Connecting: return QStringLiteral("Connecting to Pellora");
    case Phase::Saving: return QStringLiteral("Setting up your hunt");
    case Phase::WritingSummary: return QStringLiteral("Writing your summary");
    default: return {};
    }
}

QString VoiceOnboardingViewModel::loadingSubtitle() const
{
    switch (m_phase) {
    case Phase::Connecting: return QStringLiteral("Setting up a private realtime voice session.");
    case Phase::Saving: return QStringLiteral("Applying your voice answers and opening live roles.");
    case Phase::WritingSummary: return QStringLiteral("Turning the call into your search profile and next steps.");
    default: return {};
    }
}

bool VoiceOnboardingViewModel::agentSpeaking() const
{
    return m_call->agentSpeaking();
}

QString VoiceOnboardingViewModel::callTitle() const
{
    return agentSpeaking() ? QStringLiteral("Pellora is speaking") : QStringLiteral("Pellora is listening");
}

QString VoiceOnboardingViewModel::callSubtitle() const
{
    if (const auto topic = m_call->currentTopic())
        return QStringLiteral("Topic: ") + *topic;
    return QStringLiteral("Answer naturally. You can end the call once Pellora has enough context.");
}

QString VoiceOnboardingViewModel::summaryNarrative() const
{
    return m_summary ? m_summary->narrative : QString();
}

QString VoiceOnboardingViewModel::summaryRoles() const
{
    // Taken from the review selections, not from the summary, so that it shows what
    // continueSummary would send.
    return VoiceSummaryDefaultSelections::functionsDisplay(m_reviewSelections.jobFunctions);
}

QString VoiceOnboardingViewModel::summaryLocation() const
{
    return VoiceSummaryDefaultSelections::locationDisplayName(m_reviewSelections.locationSlug);
}

bool VoiceOnboardingViewModel::summarySponsorship() const
{
    return m_summary && m_summary->sponsorshipNeeded;
}

QStringList VoiceOnboardingViewModel::summaryCompanies() const
{
    return m_summary ? VoiceSummaryDefaultSelections::normalizedDreamCompanies(reviewDreamCompanies()) : QStringList{};
}

// Joins the summary's companies with those captured during the call. summaryCompanies normalises
// this list for display and approval, while a flow abandoned on the review hands it over as it is.
QStringList VoiceOnboardingViewModel::reviewDreamCompanies() const
{
    return m_summary ? VoiceCompanyNames::summaryReviewDreamCompanies(*m_summary, m_capturedDreamCompanyNames)
                     : QStringList{};
}

void VoiceOnboardingViewModel::setPhase(Phase phase)
{
    // Worked out before m_phase is overwritten. It is false for the very first introduction, which
    // involves no change of phase; appeared arms that one.
    const bool introShownAgain = phase == Phase::Intro && m_phase != Phase::Intro;
    // Leaving the introduction stops its timer, which could otherwise arm the buttons under a
    // later phase.
    if (phase != Phase::Intro)
        m_introArming.cancel();
    m_phase = phase;
    if (phase == Phase::Summary && m_summary) {
        // The review starts from the summary's defaults each time it is shown.
        m_reviewSelections = VoiceSummaryDefaultSelections::of(*m_summary);
    }
    // Announced after the selections are refilled, so a listener reading them on phaseChanged gets
    // the new ones.
    emit phaseChanged();
    if (introShownAgain && m_visible)
        armIntro();
}

void VoiceOnboardingViewModel::fail(const QString &message)
{
    // Set ahead of the phase, because listeners to phaseChanged read the message at that moment.
    m_failureMessage = message;
    setPhase(Phase::Failed);
}

// --- appearance ---

void VoiceOnboardingViewModel::appeared()
{
    // Appearing twice without disappearing in between must not count a second view or restart the
    // timer.
    if (m_visible)
        return;
    m_visible = true;
    // Attached on appearance, not in the constructor: the screen has to have appeared before the
    // call reports here.
    m_call->setDelegate(m_coordinator.get());
    m_deps.store->trackOnboardingStepViewed(OnboardingStep::VoiceIntro);
    if (m_phase == Phase::Intro)
        armIntro();
}

void VoiceOnboardingViewModel::armIntro()
{
    // Disarmed first, so that startCallPressed and useFormPressed ignore a press until
    // introArmingMs has passed. A click meant for the previous screen then can't start a call.
    m_introActionsArmed = false;
    emit introActionsArmedChanged();
    QPointer<VoiceOnboardingViewModel> self = this;
    Clock *clock = m_deps.clock;
    m_introArming.start([self, clock](CancellationToken token) -> QCoro::Task<> {
        auto wait = clock->sleep(std::chrono::milliseconds(introArmingMs), token);
        const bool elapsed = co_await wait;
        // A sleep that was cut short returns false. The token and the pointer cover a cancellation
        // or a destruction that happened around the moment the time ran out.
        if (!elapsed || token.isCancelled() || !self)
            co_return;
        self->m_introActionsArmed = true;
        emit self->introActionsArmedChanged();
    });
}

// The phase decides which answers are handed over: on the review the summary with its defaults,
// during an approved save the approved answers, and while the summary is being written the call's
// own. A phase without a branch hands over nothing.
void VoiceOnboardingViewModel::abandonIfNeeded()
{
    // Closing the screen after a finished step is no abandonment.
    if (m_stepCompleted)
        return;
    // The completion starts nothing while an earlier one runs; the abandonment is recorded
    // either way.
    VoiceOnboardingCompletion &completion = *m_deps.completion;
    const auto sessionId = m_currentSummarySessionId;
    if (m_phase == Phase::Summary && m_summary) {
        trackSummaryOutcome(QStringLiteral("abandoned"), sessionId);
        // Built from the summary again instead of from m_reviewSelections: changes made on the
        // review but never confirmed with Continue are not taken as approved.
        const VoiceSummaryDefaultSelections defaults = VoiceSummaryDefaultSelections::of(*m_summary);
        const QStringList review = reviewDreamCompanies();
        // Folded into a copy, so m_answers keeps what the call itself gave.
        VoiceOnboardingAnswers answers = m_answers;
        VoiceSummaryDefaultSelections::applyApprovedSummary(answers, *m_summary, defaults.jobFunctionSlugs(),
                                                            defaults.locationSlug, review);
        completion.completeAbandoned(answers, review, true, sessionId);
    } else if (m_phase == Phase::Saving && m_approvedSummarySaveAnswers) {
        // continueWithSummary stored these answers just before its save went out, companies
        // included, so nothing has to be derived again.
        trackSummaryOutcome(QStringLiteral("abandoned"), sessionId);
        completion.completeAbandoned(*m_approvedSummarySaveAnswers,
                                     VoiceFieldFill::dreamCompanies(*m_approvedSummarySaveAnswers), true, sessionId);
    } else if (m_phase == Phase::WritingSummary && m_finalSaveLeft) {
        // The finishing save is on its way already: its answer completes the flow.
        trackSummaryOutcome(QStringLiteral("abandoned"), sessionId);
        *m_finalSaveLeft = true;
        // finishWithoutSummary holds its own reference to the flag, so it still sees the mark
        // after this one is released.
        m_finalSaveLeft.reset();
    } else if (m_phase == Phase::WritingSummary) {
        trackSummaryOutcome(QStringLiteral("abandoned"), sessionId);
        // Companies can have reached the answers or the captured list; both are joined and
        // normalised before they are handed over.
        const QStringList names = VoiceCompanyNames::normalizedDreamCompanyNames(
            VoiceFieldFill::dreamCompanies(m_answers) + m_capturedDreamCompanyNames);
        completion.completeAbandoned(m_answers, names, false, sessionId);
    }
}

void VoiceOnboardingViewModel::completeStep(bool autoAppliedSummary)
{
    // Set before the signal, because a slot may close the screen at once, and abandonIfNeeded
    // would then treat the finished flow as left.
    m_stepCompleted = true;
    emit completed(autoAppliedSummary);
}

void VoiceOnboardingViewModel::disappeared()
{
    if (!m_visible)
        return;
    m_visible = false;
    // The order below matters: abandonIfNeeded reads the phase and the flag of a running save, and
    // cancelling the action may resume coroutines that change them. The call is ended last, after
    // its session has been reported for closing.
    m_introArming.cancel();
    abandonIfNeeded();
    m_voiceAction.cancel();
    closeRealtimeSessionIfNeeded(m_call->sessionCloseSnapshot());
    m_call->end(VoiceCall::EndReason::UserEnded);
}

// --- controls ---

void VoiceOnboardingViewModel::replaceVoiceActionTask(VoiceAction action)
{
    // Starting an action cancels the token of the previous one. That doesn't halt its coroutine,
    // which goes on until it next looks at the token; this is why the steps below test it after
    // their waits.
    m_voiceAction.start(std::move(action));
}

void VoiceOnboardingViewModel::startCallPressed()
{
    // Until armIntro's delay has passed, a press does nothing, even though the introduction is
    // already on screen.
    if (!m_introActionsArmed || m_phase != Phase::Intro)
        return;
    replaceVoiceActionTask([this](CancellationToken token) { return startCall(token); });
}

void VoiceOnboardingViewModel::useFormPressed()
{
    if (!m_introActionsArmed || m_phase != Phase::Intro)
        return;
    emit useForm();
}

void VoiceOnboardingViewModel::toggleMute()
{
    // Remembered here as well as passed on, so that handleCallState can mute a new connection of
    // the same call.
    m_isMuted = !m_isMuted;
    emit isMutedChanged();
    m_call->setMicMuted(m_isMuted);
}

// A press that cannot act must not replace (and so cancel) the action that is running: a
// second "End call" or "Continue" while the first one saves would strand the flow.
void VoiceOnboardingViewModel::endCallPressed()
{
    if (m_phase != Phase::Calling || m_persistInFlight)
        return;
    replaceVoiceActionTask([this](CancellationToken token) { return persist(VoiceCall::EndReason::UserEnded, token); });
}

void VoiceOnboardingViewModel::tryAgain()
{
    // Starts over with a fresh call, and startCall discards the held save. retrySave is the way
    // that keeps the answers.
    if (m_phase != Phase::Failed)
        return;
    replaceVoiceActionTask([this](CancellationToken token) { return startCall(token); });
}

// Each save step runs under the phase it has after a call: a leaving flow is then finished
// in the background exactly as it would have been the first time.
void VoiceOnboardingViewModel::retrySave()
{
    if (!canRetrySave() || m_persistInFlight)
        return;
    // Copied out before the member is cleared, since the action captures it. If the retry fails as
    // well, the save step stores a new one.
    const HeldSave held = *m_heldSave;
    m_heldSave.reset();
    // A held first save goes through the whole tail again, summary included. A held final save
    // needs just the completing request, because m_answers still holds the call's answers.
    if (held.step == HeldSave::Step::First) {
        setPhase(Phase::Saving);
        replaceVoiceActionTask([this, held](CancellationToken token) {
            return saveFinishedCall(held.transcript, held.sessionId, token);
        });
    } else {
        setPhase(Phase::WritingSummary);
        replaceVoiceActionTask([this, held](CancellationToken token) {
            return finishWithoutSummary(held.capturedDreamCompanies, token);
        });
    }
}

void VoiceOnboardingViewModel::tapThrough()
{
    emit useForm();
}

void VoiceOnboardingViewModel::continueSummary()
{
    if (!m_summary || m_phase != Phase::Summary || m_persistInFlight)
        return;
    // The response and the choices are copied at the press, so what is saved is what the user saw
    // then, even if the review's values change while the action runs.
    const VoiceSummaryResponse response = *m_summary;
    const QStringList functions = m_reviewSelections.jobFunctionSlugs();
    const QString location = m_reviewSelections.locationSlug;
    const QStringList companies = summaryCompanies();
    replaceVoiceActionTask([this, response, functions, location, companies](CancellationToken token) {
        return continueWithSummary(response, functions, location, companies, m_currentSummarySessionId, token);
    });
}

// --- the call's reports ---

void VoiceOnboardingViewModel::handleCallState(const VoiceCall::State &state)
{
    using Kind = VoiceCall::State::Kind;
    switch (state.kind) {
    // An ended call changes no phase here: whoever ended it, such as persist or disappeared, has
    // already chosen what comes next.
    case Kind::Idle:
    case Kind::Ended:
        return;
    case Kind::Connecting:
        setPhase(Phase::Connecting);
        return;
    case Kind::Live:
        // A first connection that failed is retried on a new connection, whose microphone
        // starts open: the mute the screen shows is put on it again.
        if (m_isMuted)
            m_call->setMicMuted(true);
        setPhase(Phase::Calling);
        return;
    case Kind::Failed:
        // A call can fail after the backend has opened its session, so the session is reported for
        // closing before the failure is shown.
        closeRealtimeSessionIfNeeded(m_call->sessionCloseSnapshot());
        fail(state.message);
        return;
    }
}

void VoiceOnboardingViewModel::handleCompletion(const std::optional<QString> &summary)
{
    // An empty summary doesn't erase a narrative captured earlier.
    if (summary && !summary->isEmpty())
        m_answers.candidateNarrative = *summary;
    // If the user has already pressed "End call", the phase is Saving by the time this report
    // arrives: the narrative is still taken, but no second save starts.
    if (m_phase == Phase::Calling && !m_persistInFlight)
        replaceVoiceActionTask([this](CancellationToken token) { return persist(VoiceCall::EndReason::Completed, token); });
}

void VoiceOnboardingViewModel::handleDurationCap()
{
    closeRealtimeSessionIfNeeded(m_call->sessionCloseSnapshot());
    fail(timeLimitFailure);
}

void VoiceOnboardingViewModel::applyFill(const QJsonObject &arguments)
{
    // Names go through rememberDreamCompanyNames, which also brings the store up to date; the
    // remaining fields are then merged into m_answers.
    const QStringList names = VoiceFieldFill::dreamCompanyNames(arguments);
    if (!names.isEmpty())
        rememberDreamCompanyNames(names, false);
    VoiceFieldFill::apply(m_answers, arguments, JobModalities::rawValue(m_deps.store->preferences().jobModality));
}

void VoiceOnboardingViewModel::rememberDreamCompanyNames(const QStringList &names, bool replacingExisting)
{
    // With one company captured and a second one just named, adding normalises both together,
    // while replacing normalises the new one alone. Fills during the call add; the finished
    // transcript replaces.
    const QStringList base = replacingExisting ? QStringList{} : m_capturedDreamCompanyNames;
    const QStringList merged = VoiceCompanyNames::normalizedDreamCompanyNames(base + names);
    // An unchanged list stops here, so repeated fills don't write to the store again.
    if (merged == m_capturedDreamCompanyNames)
        return;
    m_capturedDreamCompanyNames = merged;
    // The member, the store and the answers hold the same list; a change to one has to be made in
    // the others too.
    m_deps.store->setOnboardingDreamCompanyNames(merged);
    VoiceFieldFill::setDreamCompanies(m_answers, merged);
}

bool VoiceOnboardingViewModel::shouldPersistCurrentCall() const
{
    // A captured answer is enough. Failing that, the user must have said something: a transcript
    // with just the agent's greeting, or with user lines of blanks, is not worth saving.
    if (VoiceFieldFill::hasCapturedVoiceAnswers(m_answers, m_capturedDreamCompanyNames))
        return true;
    const auto transcript = m_call->transcript();
    return std::any_of(transcript.cbegin(), transcript.cend(), [](const VoiceCloseoutCheck::Line &line) {
        return line.role == u"user" && !line.text.trimmed().isEmpty();
    });
}

// --- closing and reporting ---

void VoiceOnboardingViewModel::closeRealtimeSessionIfNeeded(const SessionCloseSnapshot &snapshot)
{
    // Several ways out of a call lead here, sometimes more than one for the same call. The flag
    // lets the first through, and startCall clears it for the next session. If none was minted,
    // there is nothing to close.
    if (!snapshot.mintSucceeded || m_closeSessionQueued)
        return;
    m_closeSessionQueued = true;
    QPointer<AppState> store = m_deps.store;
    // A coroutine lambda without captures: captures would live in the closure, which is gone once
    // this method returns, while parameters are kept in the coroutine's frame. It doesn't touch
    // the view model either, so the report can finish after the screen is closed.
    auto report = [](APIClient &api, SessionCloseSnapshot snapshot, QPointer<AppState> store) -> QCoro::Task<> {
        auto closing = VoiceEndpoints::closeRealtimeSession(api, snapshot, 2);
        const bool closed = co_await closing;
        if (!closed && store)
            store->trackOnboardingEvent(QStringLiteral("onboarding_voice_session_close_failed"),
                                        OnboardingStep::VoiceIntro, QVariantMap{{"source", "macos_voice_view"}});
    };
    auto task = report(*m_deps.api, snapshot, store);
    Q_UNUSED(task);
}

void VoiceOnboardingViewModel::trackSummaryOutcome(const QString &outcome, std::optional<qint64> sessionId,
                                                   const QString &error)
{
    VoiceOnboardingCompletion::trackSummaryOutcome(*m_deps.store, outcome, sessionId, error);
}

// --- voice actions ---

QCoro::Task<> VoiceOnboardingViewModel::startCall(CancellationToken token)
{
    // Failed is accepted as well, for a call started with tryAgain.
    if (m_phase != Phase::Intro && m_phase != Phase::Failed)
        co_return;
    QPointer<VoiceOnboardingViewModel> self = this;
    // A new call is asked for: the last call's answers held for a retried save go.
    m_heldSave.reset();
    setPhase(Phase::Connecting);
    // Without GStreamer's WebRTC parts no call can connect: the backend opens no session for
    // it, and the person learns what to install rather than to check a microphone.
    if (const QString missing = m_deps.transport->missingCallSupport(); !missing.isEmpty()) {
        fail(missingSupportFailure(missing));
        co_return;
    }
    auto asking = m_deps.microphoneAccess();
    // The wait may last as long as a permission prompt stays open, so the view model may be gone
    // and the start cancelled by the time it ends.
    const bool granted = co_await asking;
    if (!self)
        co_return;
    if (!granted) {
        if (!token.isCancelled())
            fail(microphoneFailure);
        co_return;
    }
    if (token.isCancelled()) {
        // A start given up before the call began goes back to the introduction instead of
        // hanging on "connecting".
        if (m_phase == Phase::Connecting)
            setPhase(Phase::Intro);
        co_return;
    }
    // The last call's state is cleared after the microphone is granted and before the call starts.
    // m_closeSessionQueued has to be among it, or the new session would never be reported for
    // closing.
    m_persistInFlight = false;
    m_closeSessionQueued = false;
    m_stepCompleted = false;
    // The new call starts with an open microphone, so the button must not go on showing a mute
    // from the last one.
    if (m_isMuted) {
        m_isMuted = false;
        emit isMutedChanged();
    }
    m_answers = VoiceOnboardingAnswers{};
    m_capturedDreamCompanyNames.clear();
    m_currentSummarySessionId.reset();
    m_approvedSummarySaveAnswers.reset();
    m_deps.store->setOnboardingDreamCompanyNames({});
    // Comes last, because reports from the call write into the answers emptied above.
    m_call->start();
}

QCoro::Task<> VoiceOnboardingViewModel::persist(VoiceCall::EndReason reason, CancellationToken token)
{
    if (m_phase != Phase::Calling || m_persistInFlight || token.isCancelled())
        co_return;
    // Set before the first step that can wait, so that "End call" and the agent's own completion
    // can't both save the same call.
    m_persistInFlight = true;
    // Too little was said to save: the session is closed and the call ended, whatever `reason` was
    // passed, and the user is told instead of an empty profile being sent.
    if (!shouldPersistCurrentCall()) {
        closeRealtimeSessionIfNeeded(m_call->sessionCloseSnapshot());
        m_call->end(VoiceCall::EndReason::UserEnded);
        m_persistInFlight = false;
        fail(notEnoughContextFailure);
        co_return;
    }
    // The phase leaves Calling before the call is ended, so a completion reported from here on
    // finds Saving and starts nothing.
    setPhase(Phase::Saving);
    m_call->end(reason);
    // Kept for its backend session id, which ties the summary request and the outcome events to
    // this call.
    const SessionCloseSnapshot snapshot = m_call->sessionCloseSnapshot();
    closeRealtimeSessionIfNeeded(snapshot);

    const QList<VoiceCloseoutCheck::Line> transcript = m_call->transcript();
    // The finished transcript is taken over the names captured bit by bit during the call and
    // replaces them. If it yields none, the captured names stay.
    const QStringList heard = VoiceCompanyNames::dreamCompanyNames(transcript);
    if (!heard.isEmpty())
        rememberDreamCompanyNames(heard, true);
    // Must be in the answers before the save below, which sends them.
    m_answers.transcript = transcriptMaps(transcript);
    auto saving = saveFinishedCall(transcript, snapshot.backendSessionId, token);
    co_await saving;
}

// The finished call's answers saved unfinished, then its summary asked for; without one,
// the answers finish the step.
QCoro::Task<> VoiceOnboardingViewModel::saveFinishedCall(QList<VoiceCloseoutCheck::Line> transcript,
                                                         std::optional<qint64> sessionId, CancellationToken token)
{
    QPointer<VoiceOnboardingViewModel> self = this;
    // Set here again, because retrySave enters at this point without passing through persist.
    m_persistInFlight = true;
    // `false` leaves the onboarding open on the server; a later save with `true` completes it,
    // from the approved summary or from finishWithoutSummary.
    auto firstSave =
        VoicePreferenceEndpoints::saveVoicePreferences(*m_deps.api, m_answers, false, VoiceFieldFill::clientVersionV3);
    const auto saved = co_await firstSave;
    if (!self)
        co_return;
    m_persistInFlight = false;
    if (!saved.ok()) {
        if (!token.isCancelled()) {
            // Keeps what this step was called with, so that retrySave can repeat it without a new
            // call. After a cancellation nothing is held or shown, since the screen was left or
            // another action took over.
            m_heldSave = HeldSave{HeldSave::Step::First, transcript, sessionId, {}};
            fail(QStringLiteral("Could not save the voice profile: ") + saved.error().errorDescription());
        }
        co_return;
    }
    if (token.isCancelled())
        co_return;
    // From here on a flow that is left counts as abandoned while its summary is written.
    // abandonIfNeeded reads both this phase and the session id set next, so they belong before the
    // wait.
    setPhase(Phase::WritingSummary);
    m_currentSummarySessionId = sessionId;
    // The companies as they stand now; finishWithoutSummary gets them if no summary comes.
    const QStringList captured = m_capturedDreamCompanyNames;

    auto fetching = fetchSummaryOutcome(transcript, sessionId, token);
    const SummaryOutcome outcome = co_await fetching;
    if (!self)
        co_return;
    // A success without a response is not shown as a review; it continues below like a missing
    // summary.
    if (outcome.kind == SummaryOutcomeKind::Success && outcome.response) {
        if (token.isCancelled())
            co_return;
        trackSummaryOutcome(QStringLiteral("fetch_succeeded"), sessionId);
        m_summaryErrorMessage.reset();
        // Stored before the phase changes, because setPhase fills the review's selections from it.
        m_summary = outcome.response;
        setPhase(Phase::Summary);
        co_return;
    }
    // A flow left while its summary was written stopped the race itself: that is recorded
    // as abandoned, not as a slow or failed summary.
    if (token.isCancelled())
        co_return;
    if (outcome.kind == SummaryOutcomeKind::Failed)
        trackSummaryOutcome(QStringLiteral("fetch_failed"), sessionId, outcome.error);
    else
        trackSummaryOutcome(QStringLiteral("timed_out"), sessionId);
    auto finishing = finishWithoutSummary(captured, token);
    co_await finishing;
}

// No summary: the call's own answers finish the voice onboarding.
QCoro::Task<> VoiceOnboardingViewModel::finishWithoutSummary(QStringList capturedDreamCompanies, CancellationToken token)
{
    QPointer<VoiceOnboardingViewModel> self = this;
    m_persistInFlight = true;
    // Left while this save is on its way, the flow is finished in the background from its
    // answer (a second save of the same answers could only race it); what that needs is
    // taken now, since the screen may be gone by then.
    auto left = std::make_shared<bool>(false);
    m_finalSaveLeft = left;
    QPointer<VoiceOnboardingCompletion> completion = m_deps.completion;
    const OnboardingOwner owner = OnboardingOwner::of(*m_deps.store);
    // One copy serves both the request and a background finish, so the answers handed over are
    // those that were sent.
    const VoiceOnboardingAnswers answers = m_answers;
    const std::optional<qint64> sessionId = m_currentSummarySessionId;
    auto finalSave =
        VoicePreferenceEndpoints::saveVoicePreferences(*m_deps.api, answers, true, VoiceFieldFill::clientVersionV3);
    const auto finished = co_await finalSave;
    // Tested before `self`: with the screen gone, the completion object still has to learn how the
    // save ended. It gets the owner and session id taken before the request.
    if (*left) {
        if (completion)
            completion->completeAfterLeftSave(owner, answers, capturedDreamCompanies, sessionId,
                                              finished.ok() ? std::nullopt : std::optional(finished.error()));
        if (self)
            m_persistInFlight = false;
        co_return;
    }
    if (!self)
        co_return;
    // The save has been answered and the flag isn't read again, so abandonIfNeeded must no longer
    // take the save for one that is on its way.
    m_finalSaveLeft.reset();
    if (!finished.ok()) {
        m_persistInFlight = false;
        if (!token.isCancelled()) {
            // Holds no transcript: the summary has already been given up, and a retry repeats just
            // this save with the same companies.
            m_heldSave = HeldSave{HeldSave::Step::Final, {}, m_currentSummarySessionId, capturedDreamCompanies};
            fail(QStringLiteral("Could not finish the voice profile: ") + finished.error().errorDescription());
        }
        co_return;
    }
    if (token.isCancelled()) {
        m_persistInFlight = false;
        co_return;
    }
    // Local preferences follow once the server has accepted the answers. The in-flight flag stays
    // set until the companies are dealt with.
    auto seeding = m_deps.completion->seedLocalPreferences(m_answers, capturedDreamCompanies);
    co_await seeding;
    if (!self)
        co_return;
    m_persistInFlight = false;
    // `false` tells the listener that the step was finished without a summary.
    if (!token.isCancelled())
        completeStep(false);
}

QCoro::Task<VoiceOnboardingViewModel::SummaryOutcome>
VoiceOnboardingViewModel::fetchSummaryOutcome(QList<VoiceCloseoutCheck::Line> transcript,
                                              std::optional<qint64> sessionId, CancellationToken token)
{
    // Shared by this coroutine and both legs, since the losing leg may still be winding down after
    // the result has been returned.
    auto race = std::make_shared<SummaryRace>();
    // Leaving the flow stops both legs at once.
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, race->decided.notifier(),
                     [weak = std::weak_ptr<SummaryRace>(race)] {
                         // The connection belongs to a notifier of the race itself, so a strong
                         // pointer here would have the race keep itself alive. A cancelled flow is
                         // recorded as Timeout; the caller tells the two apart by its token.
                         if (auto r = weak.lock())
                             r->resolve(int(SummaryOutcomeKind::Timeout));
                     });
    // Gets what it needs as parameters, because captures wouldn't outlast this method. Its token
    // lets a timeout call off the request.
    auto fetchLeg = [](APIClient &api, std::shared_ptr<SummaryRace> race, QList<VoiceEndpoints::TranscriptLine> lines,
                       std::optional<qint64> sessionId) -> QCoro::Task<> {
        auto call = VoiceEndpoints::fetchVoiceSummary(api, lines, sessionId, race->fetchCancel);
        auto reply = co_await call;
        if (reply.ok())
            race->resolve(int(SummaryOutcomeKind::Success), reply.value());
        else
            race->resolve(int(SummaryOutcomeKind::Failed), std::nullopt, reply.error().errorDescription());
    };
    auto timerLeg = [](Clock &clock, std::shared_ptr<SummaryRace> race) -> QCoro::Task<> {
        auto wait = clock.sleep(std::chrono::milliseconds(summaryWaitMs), race->timerCancel);
        co_await wait;
        // Also reached when the sleep is cut short, but the timer is cancelled only from within
        // resolve, so the race is decided by then and this call changes nothing.
        race->resolve(int(SummaryOutcomeKind::Timeout));
    };
    // The connection above hears only cancellations still to come; a token cancelled earlier has
    // to be settled here.
    if (token.isCancelled())
        race->resolve(int(SummaryOutcomeKind::Timeout));
    auto fetching = fetchLeg(*m_deps.api, race, transcriptLines(transcript), sessionId);
    auto timing = timerLeg(*m_deps.clock, race);
    Q_UNUSED(fetching);
    Q_UNUSED(timing);
    // The legs start running when called and may have decided the race already. The signal would
    // then be past, and waiting for it would never end.
    if (!race->kind) {
        auto decided = qCoro(const_cast<CancellationNotifier *>(race->decided.notifier()), &CancellationNotifier::cancelled);
        co_await decided;
    }
    // `kind` is set on both ways here. No member is read after the wait, so the view model may be
    // gone by now; the caller checks for that.
    SummaryOutcome outcome;
    outcome.kind = SummaryOutcomeKind(*race->kind);
    outcome.response = race->response;
    outcome.error = race->error;
    co_return outcome;
}

QCoro::Task<> VoiceOnboardingViewModel::continueWithSummary(VoiceSummaryResponse response, QStringList jobFunctions,
                                                            QString locationSlug, QStringList dreamCompanies,
                                                            std::optional<qint64> sessionId, CancellationToken token)
{
    if (m_phase != Phase::Summary || m_persistInFlight || token.isCancelled())
        co_return;
    QPointer<VoiceOnboardingViewModel> self = this;
    // The flag, the phase and the approved answers are all set before the first wait. Together the
    // last two are how abandonIfNeeded recognises an approved save that was left.
    m_persistInFlight = true;
    m_summaryErrorMessage.reset();
    setPhase(Phase::Saving);
    const QStringList approved = VoiceCompanyNames::normalizedDreamCompanyNames(dreamCompanies);
    // Approved values go into a copy. If the save fails, m_answers is unchanged, and the next
    // attempt starts from the call's answers instead of from a half-approved mixture.
    VoiceOnboardingAnswers updated = m_answers;
    jobFunctions.sort();
    VoiceSummaryDefaultSelections::applyApprovedSummary(updated, response, jobFunctions, locationSlug, approved);
    m_approvedSummarySaveAnswers = updated;

    auto save = VoicePreferenceEndpoints::saveVoicePreferences(*m_deps.api, updated, true, VoiceFieldFill::clientVersionV3);
    const auto saved = co_await save;
    if (!self)
        co_return;
    if (!saved.ok()) {
        m_persistInFlight = false;
        if (token.isCancelled())
            co_return;
        trackSummaryOutcome(QStringLiteral("summary_save_failed"), sessionId, saved.error().errorDescription());
        // Both the message and the summary are put back before the phase changes, since the review
        // is rebuilt from them when it is shown again.
        m_summaryErrorMessage = approvedSaveFailure;
        m_summary = response;
        setPhase(Phase::Summary);
        co_return;
    }
    // Taken over once the server has accepted them.
    m_answers = updated;
    // Seeds with the same normalised companies that were just saved.
    auto seeding = m_deps.completion->seedLocalPreferences(updated, approved);
    co_await seeding;
    if (!self)
        co_return;
    m_persistInFlight = false;
    // Left during the seeding: abandonIfNeeded has recorded that already, so no success is
    // reported on top of it.
    if (token.isCancelled())
        co_return;
    trackSummaryOutcome(QStringLiteral("succeeded"), sessionId);
    // Forgotten before the step is declared complete, as there is no approved save left to finish
    // in the background.
    m_approvedSummarySaveAnswers.reset();
    completeStep(true);
}
