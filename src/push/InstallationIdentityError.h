#pragma once

#include <QString>

// Why the installation identity could not be read, created or changed.
enum class InstallationIdentityError {
    CorruptSecureState,
    MissingAppMetadata,
    PendingProofLimitReached,
    RandomGenerationFailed,
    SecureStorageUnavailable,
};

// The user-facing text of each case.
QString installationIdentityErrorDescription(InstallationIdentityError error);
