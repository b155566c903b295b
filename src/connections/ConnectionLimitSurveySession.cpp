/*
 * Walks one survey from refusal to reward. setActions copies the refusal out of the model, and the
 * title, prompt, usage line and scale are computed from that copy. choose and setFeedback gather
 * the answer, send starts the submit coroutine, and its outcome lands in either m_reward or
 * m_submitError. The reward texts combine m_reward with the refusal's own bonus count. m_submitted
 * marks the survey as finished, and notNow reads it to decide whether a decline may still be
 * passed on.
 */
#include "connections/ConnectionLimitSurveySession.h"

#include "connections/TrimmedText.h"

#include <algorithm>

ConnectionLimitSurveySession::ConnectionLimitSurveySession(QObject *parent)
    : QObject(parent)
{
}

ConnectionLimitSurveySession::~ConnectionLimitSurveySession() = default;

qint64 ConnectionLimitSurveySession::usedCount(const ConnectionActionMonthlyLimit &limit)
{
    // With a limit of 50 and no used count this gives 50, so the line reads "50 of 50"; with both
    // missing it reads "20 of 20".
    return limit.monthlyUsed.value_or(limit.monthlyLimit.value_or(20));
}

qint64 ConnectionLimitSurveySession::allowance(const ConnectionActionMonthlyLimit &limit)
{
    return limit.monthlyLimit.value_or(20);
}

QList<int> ConnectionLimitSurveySession::scale(const ConnectionActionMonthlyLimit &limit)
{
    const std::optional<int> min = limit.survey ? limit.survey->scaleMin : std::nullopt;
    const std::optional<int> max = limit.survey ? limit.survey->scaleMax : std::nullopt;
    // The lower end is settled first because it bounds the upper one: std::clamp is undefined when
    // its low bound exceeds its high bound. A survey asking for 0 to 15 gives 1 to 10, and one
    // asking for 7 to 3 gives the single value 7.
    const int lowest = std::clamp(min.value_or(1), 1, 10);
    const int highest = std::clamp(max.value_or(10), lowest, 10);
    QList<int> values;
    for (int v = lowest; v <= highest; ++v)
        values.append(v);
    return values;
}

qint64 ConnectionLimitSurveySession::rewardActionCount(const ConnectionActionMonthlyLimit &limit,
                                                       const std::optional<ConnectionActionLimitFeedbackResponse> &reward)
{
    if (!reward || reward->granted != true)
        return 0;
    // A granted reply with an explicit count of 0 stays 0; the fallbacks serve only a missing
    // count.
    return reward->bonusActions.value_or(limit.bonusActionsAvailable.value_or(20));
}

void ConnectionLimitSurveySession::setActions(ConnectionActionViewModel *actions)
{
    // Setting the same model again does not read its refusal again.
    if (m_actions == actions)
        return;
    m_actions = actions;
    m_limit = actions ? actions->monthlyLimitSurvey() : std::nullopt;
    emit limitChanged();
}

QString ConnectionLimitSurveySession::title() const { return m_limit ? m_limit->title() : QString(); }
QString ConnectionLimitSurveySession::prompt() const { return m_limit ? m_limit->prompt() : QString(); }

QString ConnectionLimitSurveySession::usageText() const
{
    if (!m_limit)
        return {};
    return QStringLiteral("You used %1 of %2 beta actions this month.").arg(usedCount(*m_limit)).arg(allowance(*m_limit));
}

QVariantList ConnectionLimitSurveySession::scaleValue() const
{
    QVariantList values;
    if (m_limit)
        for (int v : scale(*m_limit))
            values.append(v);
    return values;
}

void ConnectionLimitSurveySession::setFeedback(const QString &feedback)
{
    if (m_feedback == feedback)
        return;
    m_feedback = feedback;
    emit changed();
}

qint64 ConnectionLimitSurveySession::rewardCount() const
{
    return m_limit ? rewardActionCount(*m_limit, m_reward) : 0;
}

QString ConnectionLimitSurveySession::rewardTitle() const
{
    // A stored reward can still count 0, when the reply succeeded without granting anything. The
    // title, message and button then switch to their plain thanks wording together.
    const qint64 count = rewardCount();
    return count <= 0 ? QStringLiteral("Feedback sent") : QStringLiteral("%1 more beta actions unlocked").arg(count);
}

QString ConnectionLimitSurveySession::rewardMessage() const
{
    return rewardCount() <= 0 ? QStringLiteral("Thanks. You already used this month's beta extension, and your "
                                               "feedback still helps decide what we keep.")
                              : QStringLiteral("Thanks. Your feedback helps decide whether this feature becomes a "
                                               "permanent part of Pellora.");
}

QString ConnectionLimitSurveySession::rewardButtonTitle() const
{
    const qint64 count = rewardCount();
    return count <= 0 ? QStringLiteral("Done") : QStringLiteral("Use %1 more actions").arg(count);
}

void ConnectionLimitSurveySession::choose(int value)
{
    // Only values of the current scale are accepted, so a stored rating lies within 1 to 10 and 0
    // is free to mean none. The rating is also frozen during sending.
    if (m_isSubmitting || !m_limit || !scale(*m_limit).contains(value) || m_rating == value)
        return;
    m_rating = value;
    emit changed();
}

void ConnectionLimitSurveySession::send()
{
    // A stored reward blocks a second send. A failed attempt stores none, so the same rating can
    // be sent again.
    if (!m_rating || m_isSubmitting || m_reward)
        return;
    // Set before submit is called, because a QCoro task runs at once up to its first suspension
    // and may even finish there; set afterwards, the flag could stay on for good.
    m_isSubmitting = true;
    m_submitError.reset();
    emit changed();
    (void)submit(QPointer(this), m_actions, *m_rating, TrimmedText::nonEmpty(m_feedback));
}

// Static, with guarded pointers and values as parameters, because the session may be deleted
// during the wait. The comment travels as its own copy, so typing meanwhile does not alter what is
// sent.
QCoro::Task<> ConnectionLimitSurveySession::submit(QPointer<ConnectionLimitSurveySession> self,
                                                   QPointer<ConnectionActionViewModel> actions, qint64 rating,
                                                   std::optional<QString> feedback)
{
    std::optional<ConnectionActionViewModel::SurveyReply> outcome;
    if (actions) {
        auto call = actions->submitLimitSurvey(rating, std::move(feedback));
        outcome = co_await call;
    }
    // A sheet gone meanwhile drops the answer with its state.
    if (!self)
        co_return;
    self->m_isSubmitting = false;
    // The order of these tests matters: value() is read only after ok(), and its content only once
    // it is known to be there. A vanished model and a successful reply without content both end in
    // the retry text.
    if (!outcome || (outcome->ok() && !outcome->value())) {
        self->m_submitError = retryText();
    } else if (!outcome->ok()) {
        self->m_submitError = outcome->error().errorDescription();
    } else if (outcome->value()->success) {
        self->m_submitted = true;
        self->m_reward = outcome->value();
    } else {
        self->m_submitError = TrimmedText::nonEmpty(outcome->value()->error).value_or(retryText());
    }
    emit self->changed();
}

void ConnectionLimitSurveySession::notNow()
{
    // Once finished or while sending, a decline is ignored. The flag set below also makes a second
    // press do nothing.
    if (m_submitted || m_isSubmitting)
        return;
    m_submitted = true;
    if (m_actions)
        m_actions->dismissLimitSurvey();
}

void ConnectionLimitSurveySession::useReward()
{
    m_submitted = true;
    if (m_actions)
        m_actions->continueAfterLimitSurvey();
}

// Escape, or the sheet's row going: the refusal it showed is cleared first, as closing a
// presentation clears what it presents, so the decline that would follow finds nothing to
// record. Only "Not now" records one.
void ConnectionLimitSurveySession::closed()
{
    // Marks the survey finished, so a later notNow returns early. A send in progress is not
    // cancelled here; its reply is still taken if the session lives that long.
    m_submitted = true;
    if (m_actions)
        m_actions->limitSurveyClosed();
}
