#include "companies/BulkCompanyResolutionResult.h"

#include <QJsonArray>

namespace {

// The member under its camelCase name or its snake_case spelling.
QJsonValue bulkMember(const QJsonObject &object, const QString &camel)
{
    if (object.contains(camel))
        return object.value(camel);
    QString snake;
    for (QChar c : camel)
        snake += c.isUpper() ? QStringLiteral("_") + c.toLower() : QString(c);
    return object.value(snake);
}

bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

CompanySearchResolutionKind bulkKind(const QString &raw)
{
    if (raw == u"exact")
        return CompanySearchResolutionKind::Exact;
    if (raw == u"corrected")
        return CompanySearchResolutionKind::Corrected;
    return CompanySearchResolutionKind::Missing;
}

CompanySearchResolutionStrategy bulkStrategy(const QString &raw)
{
    if (raw == u"name")
        return CompanySearchResolutionStrategy::Name;
    if (raw == u"domain")
        return CompanySearchResolutionStrategy::Domain;
    if (raw == u"alias")
        return CompanySearchResolutionStrategy::Alias;
    if (raw == u"correction")
        return CompanySearchResolutionStrategy::Correction;
    return CompanySearchResolutionStrategy::None;
}

} // namespace

std::optional<BulkCompanyResolutionResult> BulkCompanyResolutionResult::fromJson(const QJsonObject &object)
{
    const QJsonValue index = bulkMember(object, QStringLiteral("inputIndex"));
    const QJsonValue input = bulkMember(object, QStringLiteral("input"));
    const QJsonValue canonical = bulkMember(object, QStringLiteral("canonicalInput"));
    const QJsonValue kind = bulkMember(object, QStringLiteral("kind"));
    const QJsonValue strategy = bulkMember(object, QStringLiteral("strategy"));
    const QJsonValue confidence = bulkMember(object, QStringLiteral("confidence"));
    const QJsonValue company = bulkMember(object, QStringLiteral("company"));
    const QJsonValue similar = bulkMember(object, QStringLiteral("similarCompanies"));
    if (!index.isDouble() || index.toDouble() != double(qint64(index.toDouble())) || !input.isString()
        || !kind.isString() || !strategy.isString())
        return std::nullopt;
    if ((!isAbsent(canonical) && !canonical.isString()) || (!isAbsent(confidence) && !confidence.isDouble())
        || (!isAbsent(company) && !company.isObject()) || (!isAbsent(similar) && !similar.isArray()))
        return std::nullopt;
    BulkCompanyResolutionResult result;
    result.inputIndex = qint64(index.toDouble());
    result.input = input.toString();
    result.canonicalInput = canonical.isString() ? canonical.toString() : result.input;
    result.kind = bulkKind(kind.toString());
    result.strategy = bulkStrategy(strategy.toString());
    if (confidence.isDouble())
        result.confidence = confidence.toDouble();
    if (company.isObject()) {
        result.company = BulkCompanyIdentity::fromJson(company.toObject());
        if (!result.company)
            return std::nullopt;
    }
    for (const QJsonValue &element : similar.toArray()) {
        const auto identity = element.isObject() ? BulkCompanyIdentity::fromJson(element.toObject()) : std::nullopt;
        if (!identity)
            return std::nullopt;
        result.similarCompanies.append(*identity);
    }
    return result;
}
