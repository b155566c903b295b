/*
 * Carries an action from the button to its result. start() cancels the task before it, takes a new
 * number and launches runTask, which sets a watchdog beside operate(); operate() awaits
 * ensureReady, calls the endpoint and hands the reply to an apply method. A call's error travels
 * back to runTask, which reports it and ends the run. Preparations and actions share the one
 * m_task, so starting either cancels the other, and code resumed after a wait must check its
 * guarded pointer and its token or number before touching the model.
 */
#include "connections/ConnectionActionViewModel.h"

#include "connections/OutreachText.h"
#include "connections/TrimmedText.h"
#include "core/Clock.h"
#include "network/OutreachActionEndpoints.h"

// The runs of the four actions: the preparation they share, the watchdog of each run,
// and how each reply fills the model.

void ConnectionActionViewModel::cancelTask()
{
    m_task.cancel();
    // Makes the stopped run stale: if it was number 4, the count is now 5, so the watchdog and
    // endRun of run 4 find a mismatch and do nothing.
    ++m_taskNumber;
    // A run stopped from outside ends silently: no time-out text, the buttons free again.
    if (m_loading) {
        m_loading.reset();
        emit changed();
    }
}

void ConnectionActionViewModel::prime()
{
    cancelTask();
    // The coroutine can still be waiting when the model is destroyed; the QPointer then turns
    // null, which a raw this would not.
    QPointer<ConnectionActionViewModel> self(this);
    m_task.start([self](CancellationToken token) { return primeTask(self, token); });
}

QCoro::Task<> ConnectionActionViewModel::primeTask(QPointer<ConnectionActionViewModel> self, CancellationToken cancel)
{
    if (!self)
        co_return;
    // False keeps a failed preparation quiet: nobody pressed a button, so no general error
    // appears. An action asks again with true.
    auto ready = self->ensureReady(false, cancel);
    co_await ready;
}

void ConnectionActionViewModel::openOutreachSheet()
{
    setShowOutreachSheet(true);
    // This also cancels an action still running. When both ids are known the preparation returns
    // at once without a request.
    prime();
}

QCoro::Task<bool> ConnectionActionViewModel::ensureReady(bool surfaceErrors, CancellationToken cancel)
{
    if (m_planId && m_personId)
        co_return true;
    // Past the first co_await the model may be gone, so from there on members are reached only
    // through self.
    QPointer<ConnectionActionViewModel> self(this);
    // Counted rather than flagged because a cancelled preparation may still be on its way when the
    // next starts: 1, 2, then 1 and 0 as they answer, and isEnsuring holds until 0.
    ++m_ensuresInFlight;
    emit changed();
    auto call = OutreachActionEndpoints::ensureConnectionOutreachPerson(api(), m_jobId, m_connection.sourceTable,
                                                                        m_connection.contactId, cancel);
    const auto reply = co_await call;
    if (!self)
        co_return false;
    // Counted off before the cancellation check; otherwise a cancelled preparation would leave
    // isEnsuring, and with it busy, true for good.
    --self->m_ensuresInFlight;
    emit self->changed();
    if (cancel.isCancelled())
        co_return false;
    static const QString notPrepared = QStringLiteral("Could not prepare this contact.");
    if (!reply.ok()) {
        if (surfaceErrors)
            self->m_generalError = reply.error().errorDescription();
        emit self->changed();
        co_return false;
    }
    const EnsureConnectionPersonResponse &ensured = reply.value();
    // Success without both ids is a failure too, with the fixed text; a refusal shows the
    // service's own error when it has one.
    if (!ensured.success || !ensured.planId || !ensured.personId) {
        if (surfaceErrors)
            self->m_generalError = ensured.success ? notPrepared : TrimmedText::nonEmpty(ensured.error).value_or(notPrepared);
        emit self->changed();
        co_return false;
    }
    // The ids are known once; a preparation that answers after them changes nothing more.
    if (!(self->m_planId && self->m_personId)) {
        self->m_planId = ensured.planId;
        self->m_personId = ensured.personId;
        // A flag absent from the reply counts as false, so canDraft stays closed unless the
        // service confirms the material.
        self->m_hasJobDescription = ensured.hasJobDescription.value_or(false);
        self->m_hasResume = ensured.hasResume.value_or(false);
        self->m_hasProfile = ensured.hasProfile.value_or(false);
        const std::optional<QString> email =
            ensured.contact ? TrimmedText::nonEmpty(ensured.contact->email) : std::nullopt;
        // The contact's stored address only fills a gap and never replaces an address already
        // found.
        if (email && !self->m_foundEmail) {
            self->m_foundEmail = email;
            self->m_emailSource = QStringLiteral("existing");
            self->m_emailUsable = true;
        }
        emit self->changed();
    }
    co_return true;
}

// --- the four actions ---

void ConnectionActionViewModel::runInfo()
{
    // A brief already held is not requested again; the press only clears an old message. A reply
    // without a usable summary leaves no brief, so the next press does start a run.
    if (hasBrief()) {
        setError(ConnectionActionKind::Info, std::nullopt);
        return;
    }
    start(ConnectionActionKind::Info);
}

void ConnectionActionViewModel::runFindEmail()
{
    // An address on the record answers without a call or a preparation, and a run in progress goes
    // on undisturbed.
    if (const auto known = TrimmedText::nonEmpty(m_connection.email)) {
        applyKnownEmail(*known);
        return;
    }
    start(ConnectionActionKind::Email);
}

void ConnectionActionViewModel::runAlumni()
{
    if (!hasLinkedInUrl()) {
        setError(ConnectionActionKind::Alumni, QStringLiteral("LinkedIn URL is required for the Berkeley check."));
        return;
    }
    start(ConnectionActionKind::Alumni);
}

// Readiness is not checked here, because the description, resume and profile flags may arrive only
// with the preparation; operate() checks it afterwards.
void ConnectionActionViewModel::runDraft() { start(ConnectionActionKind::Draft); }

void ConnectionActionViewModel::start(ConnectionActionKind kind)
{
    m_task.cancel();
    dropHeldLimitSurvey();
    // Only this kind's message and the general one are cleared; messages of the other actions
    // stay.
    setError(kind, std::nullopt);
    m_generalError.reset();
    // The kind and number must be in place before the task starts: a run can end without any
    // request, as a draft found not ready does when the ids are known, and endRun needs both to
    // match.
    m_loading = kind;
    const quint64 run = ++m_taskNumber;
    emit changed();
    QPointer<ConnectionActionViewModel> self(this);
    m_task.start([self, kind, run](CancellationToken token) { return runTask(self, kind, run, token); });
}

QCoro::Task<> ConnectionActionViewModel::runTask(QPointer<ConnectionActionViewModel> self, ConnectionActionKind kind,
                                                 quint64 run, CancellationToken cancel)
{
    // The watchdog has a token of its own, so a finished operation can stop the timer without
    // cancelling the run. It starts before operate(), which puts the preparation under the time
    // limit.
    CancellationToken watchdogStop;
    (void)watchdog(self, kind, run, &self->clock(), watchdogStop);
    auto operation = operate(self, kind, cancel);
    const Outcome<APIError> outcome = co_await operation;
    // Stopped before the checks below, so the timer ends even when the model is gone or the run
    // was cancelled.
    watchdogStop.cancel();
    // A cancelled run ends without a word: whoever cancelled it has taken its place.
    if (!self || cancel.isCancelled())
        co_return;
    if (!outcome.ok())
        self->handleActionError(outcome.error(), kind);
    self->endRun(run);
}

QCoro::Task<> ConnectionActionViewModel::watchdog(QPointer<ConnectionActionViewModel> self, ConnectionActionKind kind,
                                                  quint64 run, Clock *clock, CancellationToken cancel)
{
    auto wait = clock->sleep(ConnectionActionKinds::timeLimit(kind), cancel);
    const bool elapsed = co_await wait;
    // Only its own run, still running: a watchdog never ends a newer run or a preparation.
    if (!elapsed || !self || self->m_taskNumber != run || self->m_loading != kind)
        co_return;
    // The run is cancelled first, so that runTask leaves quietly when its call returns and the
    // time-out text stands; endRun then frees the buttons.
    self->m_task.cancel();
    self->setError(kind, ConnectionActionKinds::timeoutText(kind));
    self->endRun(run);
}

void ConnectionActionViewModel::endRun(quint64 run)
{
    // A late end must not touch a newer run: run 7 ending while the number is 8 changes nothing.
    // Ending does not raise the number, so the empty m_loading is what tells the watchdog that its
    // run is over.
    if (m_taskNumber != run)
        return;
    m_task.cancel();
    if (m_loading) {
        m_loading.reset();
        emit changed();
    }
}

QCoro::Task<Outcome<APIError>> ConnectionActionViewModel::operate(QPointer<ConnectionActionViewModel> self,
                                                                  ConnectionActionKind kind, CancellationToken cancel)
{
    // Tells runTask there is nothing to report, either because the reply was applied or because
    // the reason is already stored in the model. Only a failed endpoint call returns an error.
    const Outcome<APIError> quietEnd{Done{}};
    if (!self)
        co_return quietEnd;
    auto ready = self->ensureReady(true, cancel);
    const bool prepared = co_await ready;
    if (!self || !prepared)
        co_return quietEnd;
    // Checked after the preparation, which sets the flags canDraft reads, and before the call, so
    // an unready draft sends no request.
    if (kind == ConnectionActionKind::Draft && !self->canDraft()) {
        self->applyDraftNotReady();
        co_return quietEnd;
    }
    if (!self->m_planId || !self->m_personId)
        co_return quietEnd;
    APIClient &client = self->api();
    const qint64 plan = *self->m_planId;
    const qint64 person = *self->m_personId;
    switch (kind) {
    case ConnectionActionKind::Info: {
        auto call = OutreachActionEndpoints::getConnectionInfo(client, plan, person, true, cancel);
        const auto reply = co_await call;
        if (!reply.ok())
            co_return reply.error();
        // The reply may arrive after the model is gone or the run was cancelled; it is then
        // dropped rather than shown over newer state. The other three cases do the same.
        if (self && !cancel.isCancelled())
            self->applyInfo(reply.value());
        break;
    }
    case ConnectionActionKind::Email: {
        auto call = OutreachActionEndpoints::findConnectionEmail(client, plan, person, true, cancel);
        const auto reply = co_await call;
        if (!reply.ok())
            co_return reply.error();
        if (self && !cancel.isCancelled())
            self->applyEmail(reply.value());
        break;
    }
    case ConnectionActionKind::Alumni: {
        auto call = OutreachActionEndpoints::checkConnectionBerkeleyHaasAlumni(client, plan, person, true, cancel);
        const auto reply = co_await call;
        if (!reply.ok())
            co_return reply.error();
        if (self && !cancel.isCancelled())
            self->applyAlumni(reply.value());
        break;
    }
    case ConnectionActionKind::Draft: {
        // Read after the preparation, so consent given while it ran still counts; a change once
        // the call is under way does not affect it.
        const bool limited = self->m_allowLimitedDraft;
        auto call = OutreachActionEndpoints::draftConnectionOutreach(client, plan, person, limited, true, cancel);
        const auto reply = co_await call;
        if (!reply.ok())
            co_return reply.error();
        if (self && !cancel.isCancelled())
            self->applyDraft(reply.value());
        break;
    }
    }
    co_return quietEnd;
}

// --- replies ---

void ConnectionActionViewModel::applyInfo(const ConnectionInfoResponse &reply)
{
    if (reply.success) {
        // A successful reply with a blank summary leaves no brief but still stores its references,
        // and the message says none was found. A refusal changes only the message and leaves brief
        // and links as they were.
        m_infoSummary = TrimmedText::nonEmpty(reply.summary);
        m_infoReferences = reply.references.value_or(QList<ConnectionActionReference>());
        m_infoError = m_infoSummary ? std::nullopt : std::optional(QStringLiteral("No reliable profile brief was found."));
    } else {
        m_infoError = TrimmedText::nonEmpty(reply.error).value_or(QStringLiteral("Get info failed."));
    }
    emit changed();
}

void ConnectionActionViewModel::applyKnownEmail(const QString &address)
{
    m_foundEmail = address;
    m_emailSource = QStringLiteral("existing");
    // Every e-mail field is overwritten, so no confidence, provider attempt or warning from an
    // earlier lookup stays beside the known address.
    m_emailConfidence.reset();
    m_emailVerificationStatus = QStringLiteral("known");
    m_emailAcceptAll = false;
    m_emailUsable = true;
    m_emailProviderAttempts.clear();
    m_emailError.reset();
    emit changed();
}

void ConnectionActionViewModel::applyEmail(const ConnectionFindEmailResponse &reply)
{
    // A refusal keeps the address and its details from before. A success replaces them all, even
    // when it brings no address; the message then depends on the status.
    if (!reply.success) {
        setError(ConnectionActionKind::Email,
                 OutreachText::friendlyVendorError(TrimmedText::nonEmpty(reply.error), QStringLiteral("No email found yet.")));
        return;
    }
    m_foundEmail = TrimmedText::nonEmpty(reply.email);
    m_emailSource = reply.source;
    m_emailConfidence = reply.confidence;
    m_emailVerificationStatus = reply.verificationStatus;
    m_emailAcceptAll = reply.acceptAll.value_or(false);
    m_emailUsable = reply.usable;
    m_emailProviderAttempts = reply.providerAttempts.value_or(QList<ConnectionEmailProviderAttempt>());
    if (m_foundEmail)
        m_emailError.reset();
    else if (reply.status == QStringLiteral("privacy_blocked"))
        m_emailError = QStringLiteral("This lookup is blocked by privacy rules.");
    else
        m_emailError = QStringLiteral("No verified work email found yet.");
    emit changed();
}

void ConnectionActionViewModel::applyAlumni(const ConnectionAlumniResponse &reply)
{
    const std::optional<QString> answer = TrimmedText::nonEmpty(reply.answer);
    // Only the exact words count. A successful "Yes" without the exclamation mark gives no answer
    // and no evidence but sets m_alumniUnknown; a failed check clears all three and sets the
    // message.
    const bool definite = answer == QStringLiteral("Yes!") || answer == QStringLiteral("No");
    m_alumniAnswer = reply.success && definite ? answer : std::nullopt;
    m_alumniEvidence = reply.success && definite ? OutreachText::alumniEvidence(reply.rawAnswer) : std::nullopt;
    m_alumniUnknown = reply.success && !definite;
    m_alumniError = reply.success ? std::nullopt
                                  : std::optional(TrimmedText::nonEmpty(reply.error).value_or(QStringLiteral("Berkeley check failed.")));
    emit changed();
}

void ConnectionActionViewModel::applyDraftNotReady()
{
    // Reached when canDraft is false. With description and brief both present, what is missing
    // must be the resume, profile or consent, so the first text names the way on.
    m_draftError = m_hasJobDescription && hasBrief()
                       ? QStringLiteral("Open Resume/Profile or continue with a limited draft.")
                       : QStringLiteral("Job and contact research must be ready before drafting.");
    emit changed();
}

void ConnectionActionViewModel::applyDraft(const ConnectionDraftResponse &reply)
{
    if (reply.success) {
        // A success replaces the draft, and a blank body leaves none and sets a message. A failure
        // sets only the message, so an earlier draft stays readable.
        m_draftBody = reply.draft ? TrimmedText::nonEmpty(reply.draft->body) : std::nullopt;
        m_draftLimitedProfile = reply.limitedProfile.value_or(false);
        m_draftUsedContactResearch = reply.usedContactResearch.value_or(false);
        m_draftError = m_draftBody ? std::nullopt : std::optional(QStringLiteral("No draft was returned."));
    } else {
        m_draftError = TrimmedText::nonEmpty(reply.error).value_or(QStringLiteral("Draft failed."));
    }
    emit changed();
}
