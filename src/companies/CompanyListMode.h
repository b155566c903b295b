#pragma once

#include <QString>

// Which companies the list shows: every company in the browse scope, or favourites only.
enum class CompanyListMode { All, Favorites };

namespace CompanyListModes {
inline QString name(CompanyListMode mode) { return mode == CompanyListMode::Favorites ? QStringLiteral("favorites") : QStringLiteral("all"); }
inline CompanyListMode fromName(const QString &name) { return name == u"favorites" ? CompanyListMode::Favorites : CompanyListMode::All; }
} // namespace CompanyListModes
