/*
 * Decodes a reply body into a preference conflict, and gives nothing when the body is not a JSON
 * object of the expected form.
 */
#include "services/APIClient.h"

#include "models/DiscoveryPreferenceSaveResponse.h"

std::optional<DiscoveryPreferenceConflict> APIClient::decodeDiscoveryPreferenceConflict(const QByteArray &body)
{
    QString parseError;
    const QJsonValue value = Json::parse(body, &parseError);
    if (!parseError.isEmpty() || !value.isObject())
        return std::nullopt;
    const auto reply = DiscoveryPreferenceSaveResponse::decode(value.toObject());
    if (!reply.ok())
        return std::nullopt;
    const std::optional<QString> &message = reply.value().message;
    // The bare conflict code is not fit to show, so it gets the same fixed sentence as a missing
    // message.
    const QString text = !message || *message == u"preference_revision_conflict"
        ? QStringLiteral("Your preferences changed on another device.")
        : *message;
    return DiscoveryPreferenceConflict{text, reply.value().authoritativePreferences};
}
