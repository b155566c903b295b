/*
 * Decodes the upload reply at two levels of strictness. The reply and its privacy part are dropped
 * when a field has the wrong type, while the import details keep what can be read and leave the
 * rest empty. Counts there pass through tolerantInteger, and storedCount later picks one of them.
 */
#include "network/VaultImportResponse.h"

#include "net/APIResponses.h"

std::optional<qint64> VaultImportResponse::tolerantInteger(const QJsonValue &value)
{
    if (const auto number = Json::fromValue<qint64>(value))
        return number;
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // A single leading sign is skipped here and left for toLongLong to apply.
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // Catches both the empty text (size 0, no sign) and a lone "+" or "-" (size 1, one sign).
    if (text.size() == digitsFrom)
        return std::nullopt;
    // toLongLong alone would accept surrounding spaces, so each remaining character must first
    // prove to be an ASCII digit.
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    // Digits alone do not ensure the range: "9223372036854775808" passes the loop but is one past
    // the largest qint64, so it gives none.
    bool fits = false;
    const qint64 parsed = text.toLongLong(&fits, 10);
    return fits ? std::optional(parsed) : std::nullopt;
}

std::optional<VaultImportResponse::ImportInfo> VaultImportResponse::ImportInfo::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    const QJsonObject fields = r.object();
    ImportInfo info;
    const QJsonValue id = fields.value(u"id");
    // An id of 42 and an id of "42" both end up as the text "42"; another type leaves the id
    // empty.
    if (const auto number = Json::fromValue<qint64>(id))
        info.id = QString::number(*number);
    else if (id.isString())
        info.id = id.toString();
    info.totalConnections = tolerantInteger(fields.value(u"totalConnections"));
    info.storedConnections = tolerantInteger(fields.value(u"storedConnections"));
    info.skippedConnections = tolerantInteger(fields.value(u"skippedConnections"));
    info.errors = r.lenient<QStringList>(u"errors");
    // Returned without asking r.ok(), which keeps a bad detail from failing the whole reply.
    return info;
}

std::optional<VaultImportResponse::Privacy> VaultImportResponse::Privacy::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Privacy privacy{r.optional<bool>(u"rawFileStored"), r.optional<bool>(u"encryptedContactPayloads"),
                    r.optional<QString>(u"matchKeys"), r.optional<bool>(u"neverMessagesAnyone")};
    return r.ok() ? std::optional(privacy) : std::nullopt;
}

std::optional<VaultImportResponse> VaultImportResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    VaultImportResponse reply{r.optional<bool>(u"success"), r.optional<QString>(u"message"),
                              r.optional<QString>(u"error"), r.optional<ImportInfo>(u"import"),
                              r.optional<Privacy>(u"privacy")};
    return r.ok() ? std::optional(reply) : std::nullopt;
}

qint64 VaultImportResponse::storedCount() const
{
    if (!importInfo)
        return 0;
    // A stored count of 0 that was sent stays 0; the total steps in only when the stored count is
    // empty.
    return importInfo->storedConnections.value_or(importInfo->totalConnections.value_or(0));
}
