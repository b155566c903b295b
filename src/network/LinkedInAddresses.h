#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The professional network's addresses, in one place: its own domain, which a contact's
// profile link must belong to, and the page where the user asks for their data export.
namespace LinkedInAddresses {

const QString &domain();
// Where the user downloads the export holding Connections.csv.
QUrl dataExportPage();

// The profile address when it is an https address whose host is the domain or one of its
// subdomains (any letter case), unchanged; nothing otherwise (no trimming, no scheme
// added). A link that passes still opens only through LinkGate.
std::optional<QUrl> validatedProfileURL(const std::optional<QString> &address);

} // namespace LinkedInAddresses
