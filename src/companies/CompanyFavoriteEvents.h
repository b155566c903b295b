#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The payload of pelloraCompanyFavoriteDidChange: the company and its new state, both
// always present. Post on the main thread.
namespace CompanyFavoriteEvents {

inline QString companyIdKey() { return QStringLiteral("companyId"); }
inline QString isFavoriteKey() { return QStringLiteral("isFavorite"); }

QVariantMap payload(qint64 companyId, bool isFavorite);
void post(qint64 companyId, bool isFavorite);

std::optional<qint64> companyId(const QVariantMap &userInfo);
std::optional<bool> isFavorite(const QVariantMap &userInfo);

} // namespace CompanyFavoriteEvents
