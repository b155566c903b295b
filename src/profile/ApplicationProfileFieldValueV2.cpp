/*
 * Builds a field's answer from defaults or from JSON, and writes it back to JSON. The state,
 * sensitivity and scope are required when read and written unconditionally, so the output carries
 * the keys that fromJson() insists on. The other four members are optional in both directions.
 */
#include "profile/ApplicationProfileFieldValueV2.h"

#include "net/APIResponses.h"

ApplicationProfileFieldValueV2 ApplicationProfileFieldValueV2::unanswered()
{
    // Leaves the value, source, scope value and confirmation empty. The "standard" sensitivity
    // keeps the answer out of the rule for sensitive storage.
    ApplicationProfileFieldValueV2 out;
    out.state = QStringLiteral("unknown");
    out.sensitivity = QStringLiteral("standard");
    out.scope = QStringLiteral("global");
    return out;
}

std::optional<ApplicationProfileFieldValueV2> ApplicationProfileFieldValueV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileFieldValueV2 out;
    out.state = r.required<QString>(u"state");
    // Any JSON value is an answer, so the value never fails the record.
    if (const std::optional<QJsonValue> value = r.optional<QJsonValue>(u"value"))
        out.value = ApplyJSONValue::fromJson(*value);
    out.sensitivity = r.required<QString>(u"sensitivity");
    out.source = r.optional<QString>(u"source");
    out.scope = r.required<QString>(u"scope");
    out.scopeValue = r.optional<QString>(u"scopeValue");
    out.confirmedAt = r.optional<QString>(u"confirmedAt");
    if (!r.ok())
        return std::nullopt;
    return out;
}

QJsonObject ApplicationProfileFieldValueV2::toJson() const
{
    QJsonObject out{{QStringLiteral("state"), state},
                    {QStringLiteral("sensitivity"), sensitivity},
                    {QStringLiteral("scope"), scope}};
    // From here on, an empty member leaves its key out of the object and is not written as null.
    if (value)
        out.insert(QStringLiteral("value"), value->foundationValue());
    if (source)
        out.insert(QStringLiteral("source"), *source);
    if (scopeValue)
        out.insert(QStringLiteral("scopeValue"), *scopeValue);
    if (confirmedAt)
        out.insert(QStringLiteral("confirmedAt"), *confirmedAt);
    return out;
}
