/*
 * Turns the engine's callbacks into a toast, an alert or a silent reply. An offer passes the
 * staleness check first, then goes to the toast, to an alert if the user asked for the check, or
 * is answered at once. The flags set on the way decide what happens when the engine later reports
 * that the update is ready: a requested install goes on, a lazy one is dismissed so that it
 * happens at quit, and otherwise the reply is held. Resetting the session clears the flags and
 * both held replies.
 */
#include "settings/PelloraUpdateDriver.h"

#include "settings/UpdateOfferPolicy.h"
#include "core/ApplicationInfo.h"
#include "core/LinkGate.h"
#include "core/Logging.h"

#include <utility>

// Until a presenter is set, an alert is answered at once with its last button: index 1, "Later",
// when there are two, and index 0 for a lone "OK".
PelloraUpdateDriver::PelloraUpdateDriver()
    : installedBuild([]() -> std::optional<QString> { return ApplicationInfo::build(); }),
      presentAlert([](const UpdateAlert &alert, const AlertAnswer &answer) { answer(int(alert.buttons.size()) - 1); }),
      bringToFront([] {}), openURL([](const QUrl &url) { LinkGate::open(url); }),
      installedShortVersion(ApplicationInfo::version())
{
}

void PelloraUpdateDriver::answer(Reply &held, UpdateChoice choice)
{
    // Taken first: the engine may start its next step from inside the reply.
    Reply reply = std::exchange(held, nullptr);
    // The holder is empty after the first answer, so a second press on the toast sends nothing.
    if (reply)
        reply(choice);
}

// True means the reply has already been used for a skip, so the caller must return without
// answering again.
bool PelloraUpdateDriver::discardIfStale(const UpdateOffer &offer, bool userInitiated, const Reply &reply)
{
    // An information-only offer installs nothing, so its build is not compared.
    if (offer.isInformationOnly)
        return false;
    const std::optional<QString> installed = installedBuild();
    if (UpdateOfferPolicy::isNewer(offer.buildVersion, installed))
        return false;
    qCInfo(lcUpdates).noquote() << "[Update] Discarded stale offer" << offer.buildVersion + QStringLiteral("; installed")
                                << installed.value_or(QStringLiteral("?"));
    reply(UpdateChoice::skip);
    if (onStaleOfferDiscarded)
        onStaleOfferDiscarded(userInitiated);
    return true;
}

void PelloraUpdateDriver::showUpdateFound(const UpdateOffer &offer, UpdateStage stage, Reply reply)
{
    // Taken and cleared in one step, so a later background check does not count as the user's.
    const bool userInitiated = std::exchange(m_userInitiatedCheck, false);
    if (discardIfStale(offer, userInitiated, reply))
        return;
    // Both flags outlive this call: the alert's answer and the toast's actions read them later.
    m_offeredStageIsDownloaded = stage == UpdateStage::downloaded;
    m_offeredIsInformationOnly = offer.isInformationOnly;
    // The first address present wins: full notes, then plain notes, then the information page;
    // with none of them the value stays empty.
    const std::optional<QUrl> releaseNotes =
        offer.fullReleaseNotesURL ? offer.fullReleaseNotesURL : offer.releaseNotesURL ? offer.releaseNotesURL : offer.infoURL;

    if (isToastSurfaceAvailable()) {
        m_updateWasOffered = true;
        // Stored before the toast is told, so an action taken from inside that callback already
        // finds the reply.
        m_updateReply = std::move(reply);
        if (onPendingUpdateChange)
            onPendingUpdateChange(PendingUpdate{UpdateOfferPolicy::displayLabel(offer.displayVersion, offer.buildVersion),
                                                releaseNotes, m_offeredIsInformationOnly});
        return;
    }
    if (userInitiated) {
        m_updateWasOffered = true;
        bringToFront();
        askWithAlert(offer, releaseNotes, reply);
        return;
    }
    // A background offer that is already downloaded is accepted without a question. The lazy flag
    // makes the ready step dismiss it, which leaves the installation for when the application
    // quits.
    if (!offer.isInformationOnly && m_offeredStageIsDownloaded) {
        m_lazyInstallOnQuit = true;
        reply(UpdateChoice::install);
        return;
    }
    // What remains is a background offer that is information-only or not yet downloaded.
    // m_updateWasOffered was not set for it, so a later error in this session can stay silent.
    reply(UpdateChoice::dismiss);
}

void PelloraUpdateDriver::askWithAlert(const UpdateOffer &offer, const std::optional<QUrl> &releaseNotes,
                                       const Reply &reply)
{
    const QString version = offer.displayVersion;
    if (offer.isInformationOnly) {
        const UpdateAlert alert{QStringLiteral("Pellora %1 is available").arg(version),
                                QStringLiteral("See what changed on the Pellora changelog."),
                                {QStringLiteral("See Changes"), QStringLiteral("Later")}};
        // The answer may come after this call has returned, so the address and the reply are
        // captured as copies. The driver is captured by pointer and has to outlive the alert.
        presentAlert(alert, [this, releaseNotes, reply](int button) {
            if (button == 0)
                openURL(deployment.releaseNotesPage(releaseNotes));
            reply(UpdateChoice::dismiss);
        });
        return;
    }
    const UpdateAlert alert{QStringLiteral("Update to Pellora %1?").arg(version),
                            QStringLiteral("The update installs and relaunches Pellora in seconds."),
                            {QStringLiteral("Install and Relaunch"), QStringLiteral("Later")}};
    presentAlert(alert, [this, reply](int button) {
        if (button == 0) {
            // Set before the reply, because the engine may reach the ready step from inside it and
            // that step reads the flag.
            m_installRequested = true;
            reply(UpdateChoice::install);
        } else if (m_offeredStageIsDownloaded) {
            // "Later" on a downloaded update still replies install; the flag turns the ready step
            // that follows into a dismissal.
            m_lazyInstallOnQuit = true;
            reply(UpdateChoice::install);
        } else {
            reply(UpdateChoice::dismiss);
        }
    });
}

void PelloraUpdateDriver::showReadyToInstallAndRelaunch(Reply reply)
{
    // The flag is left set until the session is reset, so an error after this point is still
    // shown.
    if (m_installRequested) {
        reply(UpdateChoice::install);
        return;
    }
    if (m_lazyInstallOnQuit) {
        // Dismissed now, the prepared update is installed when the application quits.
        m_lazyInstallOnQuit = false;
        reply(UpdateChoice::dismiss);
        return;
    }
    // Nobody has decided yet: the reply waits for requestInstall or requestDismiss.
    m_readyToInstallReply = std::move(reply);
}

void PelloraUpdateDriver::requestInstall()
{
    // There is nothing to install, and the held reply stays for requestDismiss.
    if (m_offeredIsInformationOnly)
        return;
    m_installRequested = true;
    // The ready reply belongs to the later stage, so it goes first. If neither reply is held, the
    // flag alone lets the next ready step through.
    if (m_readyToInstallReply)
        answer(m_readyToInstallReply, UpdateChoice::install);
    else
        answer(m_updateReply, UpdateChoice::install);
}

void PelloraUpdateDriver::requestDismiss()
{
    // A requested install is not withdrawn by closing the toast.
    if (m_installRequested)
        return;
    if (onPendingUpdateChange)
        onPendingUpdateChange(std::nullopt);
    if (m_offeredStageIsDownloaded && !m_offeredIsInformationOnly && m_updateReply) {
        m_lazyInstallOnQuit = true;
        answer(m_updateReply, UpdateChoice::install);
        return;
    }
    // An empty holder is ignored, so both can be answered without asking which stage was reached.
    answer(m_updateReply, UpdateChoice::dismiss);
    answer(m_readyToInstallReply, UpdateChoice::dismiss);
}

void PelloraUpdateDriver::showUpdateNotFound(const UpdateError &, Acknowledgement acknowledgement)
{
    if (!std::exchange(m_userInitiatedCheck, false)) {
        acknowledgement();
        return;
    }
    const UpdateAlert alert{QStringLiteral("You're up to date"),
                            QStringLiteral("Pellora %1 is the latest version.").arg(installedShortVersion),
                            {QStringLiteral("OK")}};
    presentAlert(alert, [acknowledgement](int) { acknowledgement(); });
}

void PelloraUpdateDriver::showUpdaterError(const UpdateError &error, Acknowledgement acknowledgement)
{
    // Worked out before the reset, which clears all three flags.
    const bool shows = m_userInitiatedCheck || m_updateWasOffered || m_installRequested;
    resetSession();
    if (!shows) {
        acknowledgement();
        return;
    }
    presentAlert(UpdateAlert{QStringLiteral("Update failed"), error.description, {QStringLiteral("OK")}},
                 [acknowledgement](int) { acknowledgement(); });
}

void PelloraUpdateDriver::resetSession()
{
    if (onPendingUpdateChange)
        onPendingUpdateChange(std::nullopt);
    // Dropped unanswered: the session they belonged to is over.
    m_updateReply = nullptr;
    m_readyToInstallReply = nullptr;
    m_installRequested = false;
    m_lazyInstallOnQuit = false;
    m_userInitiatedCheck = false;
    m_updateWasOffered = false;
    m_offeredStageIsDownloaded = false;
    m_offeredIsInformationOnly = false;
}
