#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The update offer the main window's toast shows while it waits for the user.
struct PendingUpdate
{
    // The label the toast shows ("2.3.1 (812)").
    QString version;
    std::optional<QUrl> releaseNotesURL;
    // Nothing to install: the offer only tells of a new version.
    bool isInformationOnly = false;

    bool operator==(const PendingUpdate &) const = default;
};
