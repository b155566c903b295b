/*
 * Decides whether a deletion calls for the notice and which text it shows, the server's or the
 * built-in one.
 */
#include "auth/PendingAppleRevocationNotice.h"

#include "auth/DeletionResponse.h"
#include "core/GraphemeCount.h"

namespace PendingAppleRevocationNotice {

// Same text as PendingAppleRevocationMessage::storageKey; the two must stay equal for a notice
// stored under one to be read under the other.
QString storageKey() { return QStringLiteral("accountDeletion.pendingAppleRevocationMessage"); }

QString defaultMessage()
{
    static const QString message =
        QStringLiteral("Open System Settings, select your Apple Account, then Sign-In & Security,") + u' '
        + QStringLiteral("Sign in with Apple, Pellora, and Delete before creating a new Pellora account.");
    return message;
}

std::optional<QString> manualAppleRevocationMessage(const DeletionAcceptance &acceptance)
{
    if (!acceptance.manualAppleRevocationRequired)
        return std::nullopt;
    if (acceptance.message) {
        const QString trimmed = acceptance.message->trimmed();
        // Measured after trimming. A text of 500 characters is kept, while one of 501 is replaced
        // by the default, not shortened.
        if (!trimmed.isEmpty() && graphemeCount(trimmed) <= maximumServerMessageLength)
            return trimmed;
    }
    return defaultMessage();
}

} // namespace PendingAppleRevocationNotice
