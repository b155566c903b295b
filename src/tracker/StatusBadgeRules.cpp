/*
 * Hands QML the text and colour name of a badge as a map, leaving the choice of both to
 * StatusBadgeStyle.
 */
#include "tracker/StatusBadgeRules.h"

#include "tracker/StatusBadgeStyle.h"

namespace {

QVariantMap mapOf(const StatusBadgeStyle &style)
{
    return {{QStringLiteral("text"), style.text}, {QStringLiteral("colorName"), style.colorName}};
}

} // namespace

QVariantMap StatusBadgeRules::forStatus(const QString &status) const
{
    const auto parsed = JobUserStatuses::fromRawValue(status);
    return parsed ? mapOf(StatusBadgeStyle::forStatus(*parsed)) : QVariantMap();
}

QVariantMap StatusBadgeRules::forStage(const QString &stage) const
{
    // Nothing is parsed here, so an unknown stage still gives both keys.
    return mapOf(StatusBadgeStyle::forStage(stage));
}
