/*
 * Decodes the vault's state, failing as a whole on a bad field.
 */
#include "network/VaultImportStatusResponse.h"

#include "net/APIResponses.h"

std::optional<VaultImportStatusResponse> VaultImportStatusResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // hasConnections() judges by these two, so neither is left to a silent default.
    VaultImportStatusResponse status{r.required<bool>(u"active"), r.required<qint64>(u"totalConnections"),
                                     r.optional<QString>(u"encryptionProvider"), r.optional<QString>(u"importedAt")};
    return r.ok() ? std::optional(status) : std::nullopt;
}
