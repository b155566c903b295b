/*
 * Builds the fixed set of update addresses, lets a compile-time switch add loopback feeds, and
 * picks the page that shows an offer's changes.
 */
#include "settings/UpdateDeployment.h"

#include "core/LinkGate.h"

UpdateDeployment UpdateDeployment::released()
{
    UpdateDeployment deployment;
    deployment.canonicalFeedURL = QUrl(QStringLiteral("https://downloads.pellora.app/appcast.xml"));
    deployment.canaryHost = QStringLiteral("pelloraupdates.blob.core.windows.net");
    deployment.changelogURL = QUrl(QStringLiteral("https://pellora.app/changelog"));
    return deployment;
}

UpdateDeployment UpdateDeployment::forThisBuild()
{
    UpdateDeployment deployment = released();
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    deployment.acceptsLoopbackFeeds = true;
#endif
    return deployment;
}

QUrl UpdateDeployment::releaseNotesPage(const std::optional<QUrl> &releaseNotes) const
{
    // Absent, non-https or gate-refused notes all end at the changelog, so plain http notes are
    // turned away even where loopback feeds are accepted.
    if (releaseNotes && releaseNotes->scheme() == u"https" && LinkGate::isAllowed(*releaseNotes))
        return *releaseNotes;
    return changelogURL;
}
