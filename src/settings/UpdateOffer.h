#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// One item of the update feed, as the driver and the delegate read it.
struct UpdateOffer
{
    // The build the item installs ("812"), compared with the installed build.
    QString buildVersion;
    // The version people read ("2.3.1"); the build when the item names none.
    QString displayVersion;
    bool isInformationOnly = false;
    std::optional<QUrl> fullReleaseNotesURL;
    std::optional<QUrl> releaseNotesURL;
    std::optional<QUrl> infoURL;
    // Whether the item names a download at all; an address that does not parse (or hides a
    // percent escape) leaves `enclosureURL` empty with this set, so it is refused, not skipped.
    bool hasEnclosure = false;
    std::optional<QUrl> enclosureURL;

    bool operator==(const UpdateOffer &) const = default;
};

// How far the engine has taken an offer.
enum class UpdateStage { notDownloaded, downloaded, installing };

// The user's answer to an offer or to the ready-to-install step: skip passes over that
// version for good, install goes ahead, dismiss is "not now".
enum class UpdateChoice { skip, install, dismiss };
