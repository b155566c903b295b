/*
 * Converts a signup intent to and from its stored text and decides whether a stored one can still
 * be used. encoded and decoded are each other's inverse to the millisecond; restored builds on
 * decoded and adds the expiry and length checks, which decoded alone does not make.
 */
#include "auth/PendingSignupIntent.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>

namespace {

// The reference date of the stored form.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

} // namespace

const QString PendingSignupIntent::storageAccount = QStringLiteral("pellora_pending_signup_intent");

bool PendingSignupIntent::hasAcceptedLength(const QString &trimmed)
{
    // size() counts UTF-16 units. Nothing is trimmed here, so the caller must do that first.
    return trimmed.size() >= 32 && trimmed.size() <= 512;
}

std::optional<QString> PendingSignupIntent::encoded(const QString &value, const QDateTime &expiresAt)
{
    if (!expiresAt.isValid())
        return std::nullopt;
    // Fractions carry the milliseconds: an expiry at 2001-01-01T00:01:30.500Z is stored as 90.5.
    const double seconds = double(referenceDate().msecsTo(expiresAt)) / 1000.0;
    const QJsonObject object{{QStringLiteral("value"), value}, {QStringLiteral("expiresAt"), seconds}};
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

std::optional<PendingSignupIntent> PendingSignupIntent::decoded(const QString &stored)
{
    // With this option a character outside the Base64 alphabet makes decoding fail instead of
    // being skipped.
    const auto bytes = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    const QJsonValue value = document.object().value(u"value");
    const QJsonValue expiresAt = document.object().value(u"expiresAt");
    // object() on a document that is not an object gives an empty one, so the two lookups above
    // may run before this test.
    if (!document.isObject() || !value.isString() || !expiresAt.isDouble() || !std::isfinite(expiresAt.toDouble()))
        return std::nullopt;
    // Dates beyond a few thousand years are no real expiry; refuse them before converting.
    if (std::fabs(expiresAt.toDouble()) > 1e11)
        return std::nullopt;
    // The bound above keeps the product within 1e14, which fits 64 bits. Rounding rather than
    // truncating recovers the millisecond when the stored fraction is slightly below it.
    const qint64 msecs = qint64(std::llround(expiresAt.toDouble() * 1000.0));
    return PendingSignupIntent{value.toString(), referenceDate().addMSecs(msecs)};
}

std::optional<QString> PendingSignupIntent::restored(const QString &stored, const QDateTime &now)
{
    const auto intent = decoded(stored);
    // An intent whose expiry equals `now` already counts as expired.
    if (!intent || !(intent->expiresAt > now) || !hasAcceptedLength(intent->value))
        return std::nullopt;
    return intent->value;
}
