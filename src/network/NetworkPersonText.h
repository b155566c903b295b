#pragma once

#include "network/NetworkPerson.h"

#include <QString>
#include <QUrl>

#include <optional>

// The words of one contact's row: the initials of the avatar, the detail line under the
// name, the label naming where the contact came from, and the profile link, if any.
namespace NetworkPersonText {

// The first characters (whole graphemes) of the first two words of `name`, split at
// spaces only, upper-cased; "?" when there are none.
QString initials(const QString &name);
// "Title at Company", either alone, or "Imported contact"; each trimmed first.
QString detailText(const std::optional<QString> &title, const std::optional<QString> &company);
// "LinkedIn", "Contact" or "Network", by the exact store name.
QString sourceLabel(const QString &sourceTable);
// The contact's profile page, when it is an https address on the network's own domain.
std::optional<QUrl> profileLink(const NetworkPerson &person);

} // namespace NetworkPersonText
