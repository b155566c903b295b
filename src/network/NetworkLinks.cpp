/*
 * Passes the export page straight to the gate, but a profile address only once validated; one that
 * fails goes to the gate's `refuse` instead.
 */
#include "network/NetworkLinks.h"

#include "core/LinkGate.h"
#include "network/LinkedInAddresses.h"

QUrl NetworkLinks::dataExportPage() { return LinkedInAddresses::dataExportPage(); }

bool NetworkLinks::openDataExportPage() { return LinkGate::open(dataExportPage()); }

bool NetworkLinks::openProfile(const QString &address)
{
    const std::optional<QUrl> profile = LinkedInAddresses::validatedProfileURL(address);
    if (!profile) {
        LinkGate::refuse(address);
        return false;
    }
    return LinkGate::open(*profile);
}
