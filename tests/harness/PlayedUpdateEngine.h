#pragma once

#include "settings/PelloraUpdateDriver.h"
#include "settings/UpdateEngine.h"

// The update engine's side, played by a test: it lets every check start and hands the
// service's driver to the test, which reports what each check found.
class PlayedUpdateEngine final : public UpdateEngine
{
public:
    explicit PlayedUpdateEngine(PelloraUpdateDriver &driver) : driver(driver) {}

    std::optional<int> start() override { return std::nullopt; }
    void resetStoredFeedURL() override {}
    void setFeedRequestHeaders(const std::optional<UpdateFeedConfiguration::Headers> &) override {}
    void setUpdateCheckInterval(std::chrono::seconds) override {}
    void setAutomaticallyChecksForUpdates(bool) override {}
    void setAutomaticallyDownloadsUpdates(bool) override {}
    bool canCheckForUpdates() const override { return true; }
    bool sessionInProgress() const override { return false; }
    void checkForUpdates() override { driver.showUserInitiatedUpdateCheck(); }
    void checkForUpdatesInBackground() override {}

    PelloraUpdateDriver &driver;
};
