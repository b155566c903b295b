/*
 * Stores the quota figures of a reached limit and derives the heading and prompt from them,
 * preferring the survey's trimmed text over fixed wording.
 */
#include "net/ConnectionActionMonthlyLimit.h"

// Since the default comparison includes id, two limits built from equal arguments compare unequal,
// while a copy equals its source.
ConnectionActionMonthlyLimit::ConnectionActionMonthlyLimit(
    std::optional<QString> message, std::optional<QString> actionType, std::optional<int> monthlyLimit,
    std::optional<int> baseMonthlyLimit, std::optional<int> bonusActions,
    std::optional<int> bonusActionsAvailable, std::optional<int> monthlyUsed,
    std::optional<QString> resetAt, std::optional<ConnectionActionLimitSurvey> survey)
    : id(QUuid::createUuid()), message(std::move(message)), actionType(std::move(actionType)),
      monthlyLimit(monthlyLimit), baseMonthlyLimit(baseMonthlyLimit), bonusActions(bonusActions),
      bonusActionsAvailable(bonusActionsAvailable), monthlyUsed(monthlyUsed), resetAt(std::move(resetAt)),
      survey(std::move(survey))
{}

QString ConnectionActionMonthlyLimit::title() const
{
    // A missing survey, a missing title and a blank title all end as an empty string, so one test
    // covers the fallback.
    const QString trimmed = survey && survey->title ? survey->title->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("You reached this month's beta limit") : trimmed;
}

QString ConnectionActionMonthlyLimit::prompt() const
{
    const QString trimmed = survey && survey->prompt ? survey->prompt->trimmed() : QString();
    if (!trimmed.isEmpty())
        return trimmed;
    // An absent count offers "unlock 20 more"; a count of 0 or less promises no actions and asks
    // for help deciding instead.
    const int available = bonusActionsAvailable.value_or(20);
    const QString opening = QStringLiteral(
        "This is a new feature we just launched, and we are happy you like it. Share a quick 1-10 rating to ");
    if (available < 1)
        return opening + QStringLiteral("help us decide whether to keep it.");
    return opening + QStringLiteral("unlock %1 more beta actions for this feature this month.").arg(available);
}
