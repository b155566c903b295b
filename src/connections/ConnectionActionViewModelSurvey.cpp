#include "connections/ConnectionActionViewModel.h"

#include "analytics/AnalyticsService.h"
#include "connections/TrimmedText.h"
#include "core/GraphemeCount.h"
#include "network/OutreachActionEndpoints.h"

// The survey offered when the month's allowance of paid actions is used up: entered by a
// refused run, answered or declined through the survey sheet.

namespace {

const QString shownEvent = QStringLiteral("connection_action_limit_survey_shown");
const QString submittedEvent = QStringLiteral("connection_action_limit_survey_submitted");
const QString dismissedEvent = QStringLiteral("connection_action_limit_survey_dismissed");

} // namespace

QVariantMap ConnectionActionViewModel::limitSurveyProperties(const ConnectionActionMonthlyLimit &limit,
                                                             std::optional<ConnectionActionKind> fallbackAction)
{
    return {
        {QStringLiteral("feature"), QStringLiteral("job_outreach_connection_actions")},
        {QStringLiteral("action_type"), limit.actionType.value_or(ConnectionActionKinds::actionType(fallbackAction))},
        {QStringLiteral("monthly_limit"), limit.monthlyLimit.value_or(0)},
        {QStringLiteral("base_monthly_limit"), limit.baseMonthlyLimit.value_or(limit.monthlyLimit.value_or(0))},
        {QStringLiteral("bonus_actions"), limit.bonusActions.value_or(0)},
        {QStringLiteral("bonus_actions_available"), limit.bonusActionsAvailable.value_or(0)},
        {QStringLiteral("monthly_used"), limit.monthlyUsed.value_or(0)},
        {QStringLiteral("reset_at"), limit.resetAt.value_or(QString())},
    };
}

void ConnectionActionViewModel::enterLimitSurvey(const ConnectionActionMonthlyLimit &limit, ConnectionActionKind kind)
{
    m_limitSurvey = limit;
    m_limitSurveyKind = kind;
    // A refusal that lands out of sight (its run went on while the job was away) opens no
    // sheet, then or later: the row's limit line tells of it on the return.
    m_limitSurveyHeld = !m_onScreen;
    emit limitSurveyChanged();
    setError(kind, limitReachedText());
    analytics().track(shownEvent, limitSurveyProperties(limit, kind));
}

QCoro::Task<ConnectionActionViewModel::SurveyReply> ConnectionActionViewModel::submitLimitSurvey(
    qint64 rating, std::optional<QString> feedback)
{
    if (!m_limitSurvey)
        co_return SurveyReply(std::nullopt);
    QPointer<ConnectionActionViewModel> self(this);
    const ConnectionActionMonthlyLimit limit = *m_limitSurvey;
    const QString actionType = limit.actionType.value_or(ConnectionActionKinds::actionType(m_limitSurveyKind));
    QVariantMap properties = limitSurveyProperties(limit, m_limitSurveyKind);
    properties.insert(QStringLiteral("rating"), rating);
    const std::optional<QString> trimmed = TrimmedText::nonEmpty(feedback);
    if (trimmed) {
        properties.insert(QStringLiteral("feedback_length"), qint64(graphemeCount(*trimmed)));
        properties.insert(QStringLiteral("feedback"), *trimmed);
    }
    AnalyticsService *events = &analytics();
    auto call = OutreachActionEndpoints::submitConnectionActionLimitFeedback(api(), actionType, rating, trimmed);
    auto reply = co_await call;
    if (!reply.ok())
        co_return SurveyReply(reply.error());
    properties.insert(QStringLiteral("bonus_actions"), reply.value().bonusActions.value_or(0));
    properties.insert(QStringLiteral("bonus_granted"), reply.value().granted.value_or(false));
    // The answer reached the service: it is recorded even when the person's row has gone.
    if (self)
        self->analytics().track(submittedEvent, properties);
    else
        events->track(submittedEvent, properties);
    co_return SurveyReply(std::optional(std::move(reply).value()));
}

void ConnectionActionViewModel::dismissLimitSurvey()
{
    if (!m_limitSurvey)
        return;
    analytics().track(dismissedEvent, limitSurveyProperties(*m_limitSurvey, m_limitSurveyKind));
    m_limitSurvey.reset();
    m_limitSurveyKind.reset();
    emit limitSurveyChanged();
}

void ConnectionActionViewModel::continueAfterLimitSurvey()
{
    if (!m_limitSurvey && !m_limitSurveyKind)
        return;
    m_limitSurvey.reset();
    m_limitSurveyKind.reset();
    emit limitSurveyChanged();
}

void ConnectionActionViewModel::limitSurveyClosed()
{
    // A held survey's sheet went with its row, not by the user's hand.
    if (!m_limitSurvey || m_limitSurveyHeld)
        return;
    m_limitSurvey.reset();
    emit limitSurveyChanged();
}

// The next action the user starts answers for itself: its own refusal, if the service
// gives one, opens a fresh sheet at once.
void ConnectionActionViewModel::dropHeldLimitSurvey()
{
    if (!limitSurveyHeld())
        return;
    m_limitSurvey.reset();
    m_limitSurveyKind.reset();
    m_limitSurveyHeld = false;
    emit limitSurveyChanged();
}
