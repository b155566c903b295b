#pragma once

#include "settings/UpdateAlert.h"
#include "settings/UpdateDeployment.h"
#include "settings/UpdateError.h"
#include "settings/UpdateOffer.h"
#include "settings/PendingUpdate.h"

#include <functional>
#include <optional>

// The updater's user driver: everything the update engine asks the user or tells them goes
// through here instead of windows of the engine's own. An offer becomes the main window's
// toast when that window can show it; without it, a check the user started asks with an
// alert and a background check decides silently. Offers that are not newer than the
// installed build are skipped. The engine's reply to an offer is held until the user acts in
// the toast. Main thread; the alerts are answered later, and every acknowledgement is called
// once, after its alert closes.
class PelloraUpdateDriver
{
public:
    using Reply = std::function<void(UpdateChoice)>;
    using Acknowledgement = std::function<void()>;
    using AlertAnswer = std::function<void(int button)>;

    // --- set by the update service ---
    // The offer to show in the toast, or none to hide it.
    std::function<void(const std::optional<PendingUpdate> &)> onPendingUpdateChange;
    std::function<bool()> isToastSurfaceAvailable = [] { return false; };
    // After a stale offer was skipped; true when the check was the user's.
    std::function<void(bool userInitiated)> onStaleOfferDiscarded;
    std::function<std::optional<QString>()> installedBuild;
    // Shows the alert and calls the answer once it closes.
    std::function<void(const UpdateAlert &, AlertAnswer)> presentAlert;
    std::function<void()> bringToFront;
    // Opens an outside page (the link gate).
    std::function<void(const QUrl &)> openURL;
    // The version people read of the running build.
    QString installedShortVersion;
    UpdateDeployment deployment = UpdateDeployment::released();

    PelloraUpdateDriver();

    // --- what the engine calls ---
    struct Permission
    {
        bool automaticallyChecks = true;
        bool sendsSystemProfile = false;
    };
    Permission updatePermissionRequest() const { return {}; }
    void showUserInitiatedUpdateCheck() { m_userInitiatedCheck = true; }
    void showUpdateFound(const UpdateOffer &offer, UpdateStage stage, Reply reply);
    void showUpdateNotFound(const UpdateError &error, Acknowledgement acknowledgement);
    void showUpdaterError(const UpdateError &error, Acknowledgement acknowledgement);
    void showReadyToInstallAndRelaunch(Reply reply);
    void showUpdateInstalledAndRelaunched(const Acknowledgement &acknowledgement) { acknowledgement(); }
    void showUpdateInFocus() { bringToFront(); }
    void dismissUpdateInstallation() { resetSession(); }

    // --- the toast's actions ---
    // "Restart now".
    void requestInstall();
    // The toast's close button.
    void requestDismiss();

    bool installRequested() const { return m_installRequested; }
    bool lazyInstallOnQuit() const { return m_lazyInstallOnQuit; }
    bool updateWasOffered() const { return m_updateWasOffered; }
    bool holdsOfferReply() const { return bool(m_updateReply); }
    bool holdsReadyToInstallReply() const { return bool(m_readyToInstallReply); }

private:
    bool discardIfStale(const UpdateOffer &offer, bool userInitiated, const Reply &reply);
    void askWithAlert(const UpdateOffer &offer, const std::optional<QUrl> &releaseNotes, const Reply &reply);
    void resetSession();
    static void answer(Reply &held, UpdateChoice choice);

    Reply m_updateReply;
    Reply m_readyToInstallReply;
    bool m_installRequested = false;
    bool m_lazyInstallOnQuit = false;
    bool m_userInitiatedCheck = false;
    bool m_updateWasOffered = false;
    bool m_offeredStageIsDownloaded = false;
    bool m_offeredIsInformationOnly = false;
};
