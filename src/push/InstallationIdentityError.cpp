/*
 * Gives the user-facing sentence for an identity error through a switch with one case per
 * enumerator and no default, so a compiler can point out a new error that still has no text.
 */
#include "push/InstallationIdentityError.h"

QString installationIdentityErrorDescription(InstallationIdentityError error)
{
    switch (error) {
    case InstallationIdentityError::CorruptSecureState:
        return QStringLiteral("Pellora’s secure installation identity is invalid.");
    case InstallationIdentityError::MissingAppMetadata:
        return QStringLiteral("Pellora’s app version metadata is unavailable.");
    case InstallationIdentityError::PendingProofLimitReached:
        return QStringLiteral(
            "Pellora must finish notification ownership cleanup before rotating its secure identity again.");
    case InstallationIdentityError::RandomGenerationFailed:
        return QStringLiteral("Pellora could not create a secure installation secret.");
    case InstallationIdentityError::SecureStorageUnavailable:
        return QStringLiteral("Pellora could not save its secure installation identity.");
    }
    // Satisfies the return type for a value outside the enumerators; the listed errors have all
    // returned above.
    return {};
}
