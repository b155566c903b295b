/*
 * Builds a company from one JSON record, giving up only when the id cannot be read and otherwise
 * letting each field fail by itself.
 */
#include "companies/APICompany.h"

#include "net/APIResponses.h"
#include "core/HtmlEntities.h"

namespace {

// All or nothing, so a partial map cannot pass for a complete one: {"a": 3, "b": "x"} gives
// nullopt, while an empty object gives an empty map.
std::optional<QMap<QString, qint64>> decodeFunctionCounts(const std::optional<QJsonObject> &object)
{
    if (!object)
        return std::nullopt;
    QMap<QString, qint64> counts;
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        const auto count = Json::fromValue<qint64>(it.value());
        if (!count)
            return std::nullopt;
        counts.insert(it.key(), *count);
    }
    return counts;
}

} // namespace

std::optional<APICompany> APICompany::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APICompany company;
    company.id = r.required<qint64>(u"id");
    // Checked straight after the one required read; favourite requests address a company by this
    // id, so a record without it is of no use.
    if (!r.ok())
        return std::nullopt;

    // Decoded once, here. Decoding again further on would change a name that really contains the
    // text of an entity.
    company.name = decodePelloraHTMLEntities(r.lenient<QString>(u"name").value_or(QStringLiteral("Unknown Company")));
    company.domain = r.lenient<QString>(u"domain");
    company.logoUrl = r.lenient<QString>(u"logoUrl");
    company.atsType = r.lenient<QString>(u"atsType");
    company.tier = r.lenient<qint64>(u"tier");
    company.isActive = r.lenient<bool>(u"isActive");
    company.isFavorite = r.lenient<bool>(u"isFavorite");
    company.pmJobCount = r.lenient<qint64>(u"pmJobCount");
    company.totalJobCount = r.lenient<qint64>(u"totalJobCount");
    company.mbaJobCount = r.lenient<qint64>(u"mbaJobCount");
    // The map's own keys are job-function server strings, not record keys: not converted.
    company.functionCounts = decodeFunctionCounts(r.lenient<QJsonObject>(u"functionCounts"));
    company.industry = r.lenient<QString>(u"industry");
    company.companyStage = r.lenient<QString>(u"companyStage");
    company.fundingStage = r.lenient<QString>(u"fundingStage");
    company.fundingSeries = r.lenient<QString>(u"fundingSeries");
    company.valuationMillions = r.lenient<double>(u"valuationMillions");
    company.lastFinancingDate = r.lenient<QString>(u"lastFinancingDate");
    company.companyDescription = r.lenient<QString>(u"description");
    company.ycBatch = r.lenient<QString>(u"ycBatch");
    return company;
}
