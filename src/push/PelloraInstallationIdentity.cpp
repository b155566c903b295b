/*
 * Derives the hash that stands in for the secret and renders the identity as text with the secret
 * masked.
 */
#include "push/PelloraInstallationIdentity.h"

#include <QCryptographicHash>
#include <QDebug>

QString PelloraInstallationIdentity::revocationSecretHash() const
{
    // The hash covers the secret's characters as UTF-8, not the bytes its Base64 stands for.
    return QString::fromLatin1(QCryptographicHash::hash(revocationSecret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString PelloraInstallationIdentity::description() const
{
    return QStringLiteral("PelloraInstallationIdentity(installationId: ") + installationId
           + QStringLiteral(", revocationSecret: <redacted>)");
}

QDebug operator<<(QDebug debug, const PelloraInstallationIdentity &identity)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << identity.description();
    return debug;
}
