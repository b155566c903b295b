/*
 * Turns the sign-in record into compact JSON and back; an unset optional field is left out rather
 * than written as null.
 */
#include "net/PersistedAuthEnvelope.h"

#include "core/Json.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray PersistedAuthEnvelope::encode() const
{
    QJsonObject o{{"version", version},
                  {"state", state == State::Login ? "login" : "logout"},
                  {"sessionID", sessionID}};
    if (revisionID)
        o.insert("revisionID", *revisionID);
    if (accessToken)
        o.insert("accessToken", *accessToken);
    if (refreshToken)
        o.insert("refreshToken", *refreshToken);
    if (createdAt)
        o.insert("createdAt", *createdAt);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<PersistedAuthEnvelope> PersistedAuthEnvelope::decode(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Malformed or empty data parses to a null document, so this turns it away along with a
    // top-level array.
    if (!document.isObject())
        return std::nullopt;
    Json::ObjectReader r(document.object(), Json::KeyStyle::Exact);
    PersistedAuthEnvelope e;
    e.version = r.required<int>(u"version");
    const QString state = r.required<QString>(u"state");
    e.sessionID = r.required<QString>(u"sessionID");
    e.revisionID = r.optional<QString>(u"revisionID");
    e.accessToken = r.optional<QString>(u"accessToken");
    e.refreshToken = r.optional<QString>(u"refreshToken");
    e.createdAt = r.optional<double>(u"createdAt");
    // The reader is asked once, after its last read, so one check covers the fields together.
    // Refusing other state spellings here lets the next step take whatever is not "login" as
    // Logout.
    if (!r.ok() || e.version != 2 || (state != u"login" && state != u"logout"))
        return std::nullopt;
    e.state = state == u"login" ? State::Login : State::Logout;
    return e;
}
