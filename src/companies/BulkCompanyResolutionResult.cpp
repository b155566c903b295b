/*
 * Decodes one row of the bulk reply in two stages: first the types of all members are checked,
 * then the values are copied and the nested companies decoded. A failure at either stage refuses
 * the row, and the reply decoder then refuses the whole reply.
 */
#include "companies/BulkCompanyResolutionResult.h"

#include "core/Json.h"

#include <QJsonArray>

namespace {

bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

// The match is case-sensitive, so "Exact" reads as Missing, and the review then offers the name as
// a request.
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
    const QJsonValue index = Json::member(object, QStringLiteral("inputIndex"));
    const QJsonValue input = Json::member(object, QStringLiteral("input"));
    const QJsonValue canonical = Json::member(object, QStringLiteral("canonicalInput"));
    const QJsonValue kind = Json::member(object, QStringLiteral("kind"));
    const QJsonValue strategy = Json::member(object, QStringLiteral("strategy"));
    const QJsonValue confidence = Json::member(object, QStringLiteral("confidence"));
    const QJsonValue company = Json::member(object, QStringLiteral("company"));
    const QJsonValue similar = Json::member(object, QStringLiteral("similarCompanies"));
    // The index must be a whole number, since it becomes the review item's id: 3.0 passes and 3.5
    // is refused.
    if (!index.isDouble() || index.toDouble() != double(qint64(index.toDouble())) || !input.isString()
        || !kind.isString() || !strategy.isString())
        return std::nullopt;
    // Optional here means absent or null. A member that is present with another type refuses the
    // row rather than being dropped.
    if ((!isAbsent(canonical) && !canonical.isString()) || (!isAbsent(confidence) && !confidence.isDouble())
        || (!isAbsent(company) && !company.isObject()) || (!isAbsent(similar) && !similar.isArray()))
        return std::nullopt;
    BulkCompanyResolutionResult result;
    result.inputIndex = qint64(index.toDouble());
    result.input = input.toString();
    // Without a canonical form the input itself stands in, so readers need not handle a missing
    // one.
    result.canonicalInput = canonical.isString() ? canonical.toString() : result.input;
    result.kind = bulkKind(kind.toString());
    result.strategy = bulkStrategy(strategy.toString());
    if (confidence.isDouble())
        result.confidence = confidence.toDouble();
    if (company.isObject()) {
        // An unreadable company must fail the row. Left empty, it would make an exact match look
        // like one without a company, and the review would turn it into a request.
        result.company = BulkCompanyIdentity::fromJson(company.toObject());
        if (!result.company)
            return std::nullopt;
    }
    // An absent list converts to an empty array and adds nothing; a single bad entry refuses the
    // row.
    for (const QJsonValue &element : similar.toArray()) {
        const auto identity = element.isObject() ? BulkCompanyIdentity::fromJson(element.toObject()) : std::nullopt;
        if (!identity)
            return std::nullopt;
        result.similarCompanies.append(*identity);
    }
    return result;
}
