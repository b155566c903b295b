/*
 * Words an entitlement error as one English sentence, quoting the entitlement's value only when it
 * is unsupported.
 */
#include "push/SignedAPNSEnvironmentError.h"

QString SignedAPNSEnvironmentError::description() const
{
    if (kind == Kind::MissingEntitlement)
        return QStringLiteral("The signed app has no APNs environment entitlement.");
    return QStringLiteral("The signed app has an unsupported APNs environment entitlement: ") + value + u'.';
}
