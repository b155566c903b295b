#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Company logos: the icon address of a public favicon service for a domain, and the
// check a logo address from the server must pass before it is loaded.
namespace CompanyFavicon {

// The favicon service's 128-pixel icon of `domain`. The domain is percent-encoded, so a
// domain sent by the server cannot add query parameters or a fragment.
std::optional<QUrl> url(const QString &domain);

// A logo address the server sent: only an absolute http or https address with a host.
std::optional<QUrl> webAddress(const QString &text);

// An older logo service whose addresses the server may still send; they are ignored.
QString retiredLogoServiceHost();

} // namespace CompanyFavicon
