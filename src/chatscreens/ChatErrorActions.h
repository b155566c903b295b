#pragma once

#include <QString>
#include <QUrl>

// The request-access action that the chat screen and the co-pilot hand to an error row of
// a forbidden account: a new e-mail to the service's support mailbox, subject "Pellora Chat
// access". The mailbox is the deployment's (ApplicationInfo::supportMailbox).
namespace ChatErrorActions {

inline constexpr QStringView requestAccessSubject = u"Pellora Chat access";

// "mailto:<mailbox>?subject=Pellora%20Chat%20access&body=", invalid when the mailbox is
// not one plain address.
QUrl requestAccessUrl();
// Opens that draft through the link gate; nothing when it cannot be formed.
bool requestAccess();

} // namespace ChatErrorActions
