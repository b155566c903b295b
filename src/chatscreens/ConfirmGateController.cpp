#include "chatscreens/ConfirmGateController.h"

#include "chat/ChatConfirmInvalidation.h"
#include "chat/ChatConversation.h"
#include "core/Clock.h"
#include "core/DateParsing.h"

#include <cmath>

using namespace std::chrono_literals;

ConfirmGateController::ConfirmGateController(ChatConversation &conversation, Clock &clock, QObject *parent)
    : QObject(parent), m_conversation(&conversation), m_clock(clock),
      m_confirmedEffect([](const QString &toolName, const ConfirmationPreview &preview) {
          ChatConfirmInvalidation::invalidateAfterConfirm(toolName, preview);
      })
{
    connect(&conversation, &ChatConversation::stateChanged, this, &ConfirmGateController::followConversation);
    followConversation();
}

ConfirmGateController::~ConfirmGateController() = default;

int ConfirmGateController::secondsRemaining(const QString &expiresAt, const QDateTime &now)
{
    const std::optional<QDateTime> expiry = DateParsing::parse(expiresAt);
    if (!expiry)
        return 0;
    const double seconds = double(now.msecsTo(*expiry)) / 1000.0;
    const double whole = std::ceil(seconds);
    return whole > 0 ? int(std::min(whole, 1e9)) : 0;
}

QString ConfirmGateController::formatRemaining(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

// A new action restarts the count and clears a press still running for the old one; the
// same action keeps the expiry it arrived with.
void ConfirmGateController::followConversation()
{
    const std::optional<PendingConfirmation> &pending =
        m_conversation ? m_conversation->pendingConfirmation() : std::optional<PendingConfirmation>();
    const bool sameAction = pending && m_pending && pending->actionId == m_pending->actionId;
    if (sameAction)
        return;
    m_pending = pending;
    m_countdown.cancel();
    setSubmitting(false);
    emit pendingChanged();
    // The real time left from the first frame, never a flash of the expired face. The
    // expired face depends on the action too: told even when the seconds stay at 0.
    resumeCountdown();
    emit remainingChanged();
}

void ConfirmGateController::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    if (shown)
        resumeCountdown();
    else
        m_countdown.cancel();
}

void ConfirmGateController::resumeCountdown()
{
    tick();
    if (!m_pending || !m_shown || m_remaining == 0) {
        m_countdown.cancel();
        return;
    }
    m_countdown.start([self = QPointer<ConfirmGateController>(this)](CancellationToken token) {
        return countdown(self, token);
    });
}

void ConfirmGateController::tick()
{
    const int remaining = m_pending ? secondsRemaining(m_pending->expiresAt, m_clock.now()) : 0;
    if (remaining == m_remaining)
        return;
    m_remaining = remaining;
    emit remainingChanged();
}

QCoro::Task<> ConfirmGateController::countdown(QPointer<ConfirmGateController> self, CancellationToken token)
{
    // Once the time is up the face stays expired: there is nothing left to count.
    while (self && !token.isCancelled() && self->m_remaining > 0) {
        auto pause = self->m_clock.sleep(1s, token);
        const bool slept = co_await pause;
        if (!slept || !self || token.isCancelled())
            co_return;
        self->tick();
    }
}

void ConfirmGateController::setSubmitting(bool submitting)
{
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
    emit remainingChanged();
}

void ConfirmGateController::confirm()
{
    if (m_submitting || !m_pending || !m_conversation)
        return;
    setSubmitting(true);
    runConfirm(QPointer<ConfirmGateController>(this), m_conversation, *m_pending, m_confirmedEffect);
}

// The effect is held by the task, not read from the bar: an action the server carried out
// reaches the rest of the application even when its bar went away during the call.
QCoro::Task<> ConfirmGateController::runConfirm(QPointer<ConfirmGateController> self,
                                                QPointer<ChatConversation> conversation, PendingConfirmation pending,
                                                ConfirmedEffect effect)
{
    auto confirmTask = conversation->confirm();
    const ChatConfirmOutcome outcome = co_await confirmTask;
    if (outcome == ChatConfirmOutcome::Success && effect)
        effect(pending.toolName, pending.preview);
    if (!self)
        co_return;
    // A newer action may have replaced this one meanwhile; its bar is already idle.
    if (self->m_pending && self->m_pending->actionId == pending.actionId) {
        self->setSubmitting(false);
        self->resumeCountdown();
    }
}
