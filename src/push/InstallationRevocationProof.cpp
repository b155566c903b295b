/*
 * Renders a proof as text with a fixed marker in place of the secret; the stream operator goes
 * through description() to keep it masked.
 */
#include "push/InstallationRevocationProof.h"

#include <QDebug>

QString InstallationRevocationProof::description() const
{
    return QStringLiteral("InstallationRevocationProof(installationId: ") + installationId
           + QStringLiteral(", revocationSecret: <redacted>)");
}

QDebug operator<<(QDebug debug, const InstallationRevocationProof &proof)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << proof.description();
    return debug;
}
