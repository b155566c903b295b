#pragma once

#include "settings/UpdateEngine.h"
#include "settings/UpdateError.h"
#include "settings/UpdateOffer.h"
#include "core/TaskHandle.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class Clock;
class PelloraUpdateDriver;
class PelloraUpdaterDelegate;
class QNetworkReply;

// The update engine of this platform. The package manager installs and updates the
// application, so the engine only reads the feed: it offers the newest item whose build is
// newer than the installed one, always as information only (its one action is "See
// changes"), and downloads, installs and runs nothing. The feed is read over HTTPS with
// certificates checked; a redirect is followed only to the feed's own host and port, and a
// feed larger than the reader's limit is abandoned as it arrives. Scheduled checks run on
// the injected clock.
class UpdateFeedEngine final : public UpdateEngine
{
    Q_OBJECT
public:
    static constexpr int requestTimeoutMs = 30000;
    static constexpr int maximumRedirects = 5;

    UpdateFeedEngine(PelloraUpdateDriver &driver, PelloraUpdaterDelegate &delegate, Clock &clock,
                     std::function<std::optional<QString>()> installedBuild, QObject *parent = nullptr);
    ~UpdateFeedEngine() override;

    std::optional<int> start() override;
    void resetStoredFeedURL() override {}
    void setFeedRequestHeaders(const std::optional<UpdateFeedConfiguration::Headers> &headers) override
    {
        m_headers = headers;
    }
    void setUpdateCheckInterval(std::chrono::seconds interval) override { m_interval = interval; }
    void setAutomaticallyChecksForUpdates(bool on) override { m_automaticChecks = on; }
    // Nothing is ever downloaded here.
    void setAutomaticallyDownloadsUpdates(bool) override {}

    bool canCheckForUpdates() const override { return m_started && !m_session; }
    bool sessionInProgress() const override { return m_session; }
    void checkForUpdates() override { beginSession(true); }
    void checkForUpdatesInBackground() override { beginSession(false); }

private:
    void beginSession(bool userInitiated);
    void watch(QNetworkReply *reply);
    void feedFinished(QNetworkReply *reply);
    void offerNewest(const QList<UpdateOffer> &offers);
    void fail(const UpdateError &error);
    void finishSession();
    void setSession(bool inProgress);
    QCoro::Task<> runScheduledChecks(CancellationToken token);

    PelloraUpdateDriver &m_driver;
    PelloraUpdaterDelegate &m_delegate;
    Clock &m_clock;
    std::function<std::optional<QString>()> m_installedBuild;
    QNetworkAccessManager m_network;
    std::optional<UpdateFeedConfiguration::Headers> m_headers;
    std::chrono::seconds m_interval{14400};
    bool m_automaticChecks = false;
    bool m_started = false;
    bool m_session = false;
    // Why the feed request was abandoned, when the engine abandoned it.
    std::optional<UpdateError> m_abandoned;
    QPointer<QNetworkReply> m_reply;
    // Builds the user chose to skip: never offered again in this run.
    QSet<QString> m_skipped;
    TaskHandle m_schedule;
};
