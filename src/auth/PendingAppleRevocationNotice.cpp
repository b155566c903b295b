#include "auth/PendingAppleRevocationNotice.h"

#include "auth/DeletionResponse.h"

#include <QTextBoundaryFinder>

namespace {

// Grapheme clusters, so that an accented letter or an emoji counts once.
int perceivedLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

namespace PendingAppleRevocationNotice {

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
        if (!trimmed.isEmpty() && perceivedLength(trimmed) <= maximumServerMessageLength)
            return trimmed;
    }
    return defaultMessage();
}

} // namespace PendingAppleRevocationNotice
