/*
 * Decodes the bulk reply, refusing it as a whole when a row or a checked member has the wrong
 * shape.
 */
#include "companies/BulkCompanyResolutionResponse.h"

#include "core/Logging.h"

#include <QJsonArray>

std::optional<BulkCompanyResolutionResponse> BulkCompanyResolutionResponse::fromJson(const QJsonObject &object)
{
    const QJsonValue success = object.value(QStringLiteral("success"));
    const QJsonValue results = object.value(QStringLiteral("results"));
    const QJsonValue count = object.value(QStringLiteral("count"));
    QJsonValue writes = object.value(QStringLiteral("writesPerformed"));
    // The second spelling is tried only when the first is missing; a null under the first still
    // counts as present.
    if (writes.isUndefined())
        writes = object.value(QStringLiteral("writes_performed"));
    // Missing and null are both accepted, so an empty object reads as a success with no rows.
    if ((!success.isUndefined() && !success.isNull() && !success.isBool())
        || (!results.isUndefined() && !results.isNull() && !results.isArray()))
        return std::nullopt;
    BulkCompanyResolutionResponse reply;
    reply.success = success.isBool() ? success.toBool() : true;
    for (const QJsonValue &row : results.toArray()) {
        const auto result = row.isObject() ? BulkCompanyResolutionResult::fromJson(row.toObject()) : std::nullopt;
        if (!result) {
            qCWarning(lcApi, "Bulk company response contained an unreadable review row");
            return std::nullopt;
        }
        reply.results.append(*result);
    }
    // A count of the wrong type falls back to the number of rows instead of failing the reply.
    reply.count = count.isDouble() ? qint64(count.toDouble()) : reply.results.size();
    reply.writesPerformed = writes.isBool() && writes.toBool();
    return reply;
}
