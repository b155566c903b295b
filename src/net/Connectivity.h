#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <QObject>

class APIClient;
class QNetworkAccessManager;
class QUrl;

// Whether the machine has a network at all, for the sessions whose requests wait for one (a
// laptop waking, Wi-Fi still joining). Asked only once a request has found no network, so a
// machine online never loads the desktop's network information. Without that service the
// network counts as there, and nothing waits.
class Connectivity : public QObject
{
    Q_OBJECT

public:
    explicit Connectivity(QObject *parent = nullptr);

    // The desktop's answer, read through Qt's network information.
    static Connectivity &system();

    // Whether a request to `url` has no network to go out on. A loopback address always has.
    virtual bool isOfflineFor(const QUrl &url) const;

    // Whether a request that failed with `error` found no network to go out on (nothing of
    // it reached a server).
    static bool foundNoNetwork(QNetworkReply::NetworkError error);

    // For a session that waits for the network, while a request to `url` has none: until the
    // network is back (true), the session's resource time has passed or `cancel` fires
    // (false). False at once otherwise.
    static QCoro::Task<bool> waitForNetwork(Connectivity &connectivity, QNetworkAccessManager *session, QUrl url,
                                            CancellationToken cancel);

    // The connectivity a client's requests wait on: the desktop's unless a test sets its own.
    static Connectivity &of(APIClient &client);
    static void setFor(APIClient &client, Connectivity *connectivity);

    // Marks a session as one whose requests wait for the network.
    static void setWaitsForConnectivity(QNetworkAccessManager *session, bool waits);

signals:
    void changed();
};

// A machine whose network a test turns off and on.
class ManualConnectivity final : public Connectivity
{
    Q_OBJECT

public:
    using Connectivity::Connectivity;
    bool isOfflineFor(const QUrl &) const override { return m_offline; }
    void setOffline(bool offline);

private:
    bool m_offline = false;
};
