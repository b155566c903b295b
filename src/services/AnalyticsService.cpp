/*
 * Passes events to a replaceable sink after adding common properties, and remembers which account
 * is identified. The identity is kept beside the events and is not merged into them.
 */
#include "services/AnalyticsService.h"

#include "app/ApplicationInfo.h"
#include "services/ClientPlatform.h"

AnalyticsService &AnalyticsService::shared()
{
    static AnalyticsService service;
    return service;
}

QVariantMap AnalyticsService::enriched(QVariantMap properties) const
{
    const QString version = ApplicationInfo::version();
    const QString build = ApplicationInfo::build();
    // Inserting replaces a property of the same name, so the common values win over what the
    // caller passed.
    properties.insert(QStringLiteral("app_version"), version.isEmpty() ? QStringLiteral("unknown") : version);
    properties.insert(QStringLiteral("build_number"), build.isEmpty() ? QStringLiteral("unknown") : build);
    properties.insert(QStringLiteral("platform"), ClientPlatform::platform());
    properties.insert(QStringLiteral("analytics_schema_version"), 2);
    return properties;
}

void AnalyticsService::track(const QString &event, const QVariantMap &properties)
{
    // Without a sink the event is dropped and not queued.
    if (m_sink)
        m_sink(event, enriched(properties));
}

void AnalyticsService::identify(const QString &distinctId, const QVariantMap &properties)
{
    // A blank id is ignored and leaves an earlier identity in place; only reset clears it, and
    // that keeps the sink.
    const QString id = distinctId.trimmed();
    if (id.isEmpty())
        return;
    m_identified = true;
    m_distinctId = id;
    m_personProperties = properties;
}

void AnalyticsService::reset()
{
    m_identified = false;
    m_distinctId.clear();
    m_personProperties.clear();
}

bool AnalyticsService::isPreAuthEvent(const QString &event)
{
    static const QStringList allowed{"app_launched", "app_first_launch", "auth_sign_in_start",
                                     "auth_sign_in_failed", "auth_invitation_required",
                                     "auth_access_check_unavailable"};
    return allowed.contains(event);
}
