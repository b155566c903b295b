#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Reading a card's fields as the timeline model hands them over: a missing or null field
// is absent.
namespace ChatCardFields {

inline std::optional<QString> text(const QVariantMap &card, const char *key)
{
    const QVariant value = card.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

inline std::optional<qint64> integer(const QVariantMap &card, const char *key)
{
    const QVariant value = card.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace ChatCardFields
