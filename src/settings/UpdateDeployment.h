#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where this product's updates come from: the hosts of a deployment, fixed here rather than
// read from the build's settings so that a changed feed entry can only choose between them.
struct UpdateDeployment
{
    // The one production feed: the content-delivery host's "/appcast.xml".
    QUrl canonicalFeedURL;
    // The blob endpoint of the canary storage account (not a host of the product's domain).
    QString canaryHost;
    // Opened when an offer names no release notes the client may open.
    QUrl changelogURL;
    // Developer builds read their feed from a loopback server (the sample backend): there,
    // and only there, plain http and a port pass.
    bool acceptsLoopbackFeeds = false;

    // The page "See changes" opens: the offer's notes when they are an https page the link
    // gate allows, else the changelog.
    QUrl releaseNotesPage(const std::optional<QUrl> &releaseNotes) const;

    // The released product's hosts; nothing on loopback.
    static UpdateDeployment released();
    // released(), with loopback feeds accepted when this is a developer build.
    static UpdateDeployment forThisBuild();
};
