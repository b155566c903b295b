#include "tracker/StatusBadgeRules.h"

#include "tracker/StatusBadgeStyle.h"

namespace {

QVariantMap badgeStyleMap(const StatusBadgeStyle &style)
{
    return {{QStringLiteral("text"), style.text}, {QStringLiteral("colorName"), style.colorName}};
}

} // namespace

QVariantMap StatusBadgeRules::forStatus(const QString &status) const
{
    const auto parsed = JobUserStatuses::fromRawValue(status);
    return parsed ? badgeStyleMap(StatusBadgeStyle::forStatus(*parsed)) : QVariantMap();
}

QVariantMap StatusBadgeRules::forStage(const QString &stage) const
{
    return badgeStyleMap(StatusBadgeStyle::forStage(stage));
}
