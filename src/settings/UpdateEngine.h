#pragma once

#include "settings/UpdateFeedConfiguration.h"

#include <QObject>

#include <chrono>
#include <optional>

// The update engine as the update service drives it: it reads the feed, finds offers and
// reports through the user driver and the updater delegate it was made with. Nothing happens
// before start(). Main thread.
class UpdateEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // None on success; else the failure's numeric code.
    virtual std::optional<int> start() = 0;
    // Forgets any feed address the engine kept between runs.
    virtual void resetStoredFeedURL() = 0;
    // Sent with every feed request from now on; none sends none.
    virtual void setFeedRequestHeaders(const std::optional<UpdateFeedConfiguration::Headers> &headers) = 0;
    virtual void setUpdateCheckInterval(std::chrono::seconds interval) = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;

    // True only when a new check may start.
    virtual bool canCheckForUpdates() const = 0;
    // A check, download or installation is under way.
    virtual bool sessionInProgress() const = 0;
    // A check the user asked for: the driver hears that first.
    virtual void checkForUpdates() = 0;
    // A silent check: finding nothing shows nothing.
    virtual void checkForUpdatesInBackground() = 0;

signals:
    void canCheckForUpdatesChanged();
};
