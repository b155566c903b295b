/*
 * Turns two server records, how a company query was understood and the offer to record an unknown
 * company, from JSON into typed values. Both parsers fetch their members first and check them
 * together, so a caller gets a complete record or nullopt, never a half-filled one. The helpers
 * map wire strings to enum values by exact, case-sensitive comparison.
 */
#include "companies/CompanySearchResolution.h"

#include "core/Json.h"

#include <QJsonValue>

namespace {

// A value that is not a string reads as the empty string, which equals none of the names and so
// gives nullopt.
std::optional<CompanySearchResolutionKind> kindFrom(const QJsonValue &value)
{
    const QString raw = value.toString();
    if (raw == u"exact")
        return CompanySearchResolutionKind::Exact;
    if (raw == u"corrected")
        return CompanySearchResolutionKind::Corrected;
    if (raw == u"missing")
        return CompanySearchResolutionKind::Missing;
    return std::nullopt;
}

// The wire string "none" gives the None strategy, a real answer; nullopt means the value is
// unknown or not a string.
std::optional<CompanySearchResolutionStrategy> strategyFrom(const QJsonValue &value)
{
    static const QList<std::pair<QString, CompanySearchResolutionStrategy>> table{
        {QStringLiteral("name"), CompanySearchResolutionStrategy::Name},
        {QStringLiteral("domain"), CompanySearchResolutionStrategy::Domain},
        {QStringLiteral("alias"), CompanySearchResolutionStrategy::Alias},
        {QStringLiteral("correction"), CompanySearchResolutionStrategy::Correction},
        {QStringLiteral("none"), CompanySearchResolutionStrategy::None},
    };
    for (const auto &[raw, strategy] : table)
        if (value.isString() && value.toString() == raw)
            return strategy;
    return std::nullopt;
}

} // namespace

std::optional<CompanySearchResolution> CompanySearchResolution::fromJson(const QJsonObject &object)
{
    const auto kind = kindFrom(Json::member(object, QStringLiteral("kind")));
    const QJsonValue engine = Json::member(object, QStringLiteral("engine"));
    const auto strategy = strategyFrom(Json::member(object, QStringLiteral("strategy")));
    const QJsonValue confidence = Json::member(object, QStringLiteral("confidence"));
    if (!kind || !engine.isString() || !strategy)
        return std::nullopt;
    // Confidence is the one optional member: absent or null leaves it empty, but a string such as
    // "0.9" rejects the whole record.
    if (!confidence.isUndefined() && !confidence.isNull() && !confidence.isDouble())
        return std::nullopt;
    CompanySearchResolution out{*kind, engine.toString(), *strategy, std::nullopt};
    if (confidence.isDouble())
        out.confidence = confidence.toDouble();
    return out;
}

// Inverse of kindFrom, so the two sets of strings must change together.
QString CompanySearchResolution::kindName(CompanySearchResolutionKind kind)
{
    switch (kind) {
    case CompanySearchResolutionKind::Exact: return QStringLiteral("exact");
    case CompanySearchResolutionKind::Corrected: return QStringLiteral("corrected");
    case CompanySearchResolutionKind::Missing: return QStringLiteral("missing");
    }
    return {};
}

std::optional<CompanySearchRequestAction> CompanySearchRequestAction::fromJson(const QJsonObject &object)
{
    const QJsonValue available = Json::member(object, QStringLiteral("available"));
    const QJsonValue name = Json::member(object, QStringLiteral("companyName"));
    const QJsonValue endpoint = Json::member(object, QStringLiteral("endpoint"));
    if (!available.isBool() || !name.isString() || !endpoint.isString())
        return std::nullopt;
    return CompanySearchRequestAction{available.toBool(), name.toString(), endpoint.toString()};
}
