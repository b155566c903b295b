/*
 * Decides whether a request has a network and lets a coroutine sleep until one returns. A client's
 * chosen source, or else the desktop's, answers isOfflineFor() and emits changed().
 * waitForNetwork() checks the session's mark and that answer first, then suspends until the
 * network, the timer or a cancel wakes it.
 */
#include "net/Connectivity.h"

#include "core/ApplicationInfo.h"
#include "net/APIClient.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

constexpr const char *waitsProperty = "pelloraWaitsForConnectivity";

// What a waiting request wakes on: the network back, its time up, or a cancel.
class Waker final : public QObject
{
    Q_OBJECT
signals:
    void woken();
};

// Connectivity as the desktop reports it: offline only when it says so plainly.
class SystemConnectivity final : public Connectivity
{
public:
    SystemConnectivity()
    {
        // If no backend loads, m_information stays null and isOfflineFor() answers false for every
        // address.
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return;
        m_information = QNetworkInformation::instance();
        connect(m_information, &QNetworkInformation::reachabilityChanged, this, &Connectivity::changed);
    }

    bool isOfflineFor(const QUrl &url) const override
    {
        // Only Disconnected counts as offline; Unknown, Local and Site do not. Loopback addresses
        // need no outside network.
        return m_information && m_information->reachability() == QNetworkInformation::Reachability::Disconnected
            && !ApplicationInfo::isLoopback(url);
    }

private:
    QPointer<QNetworkInformation> m_information;
};

} // namespace

Connectivity::Connectivity(QObject *parent) : QObject(parent) {}

Connectivity &Connectivity::system()
{
    // Created on first use and never deleted, so it is not torn down during static destruction.
    static auto *instance = new SystemConnectivity;
    return *instance;
}

bool Connectivity::isOfflineFor(const QUrl &) const { return false; }

namespace {
struct ChosenConnectivity
{
    QPointer<Connectivity> source;
};
} // namespace

Connectivity &Connectivity::of(APIClient &client)
{
    // The QPointer turns null when the chosen object is destroyed, which brings the client back to
    // the system source. setFor() with nullptr does the same.
    Connectivity *chosen = client.attachment<ChosenConnectivity>().source;
    return chosen ? *chosen : system();
}

void Connectivity::setFor(APIClient &client, Connectivity *connectivity)
{
    client.attachment<ChosenConnectivity>().source = connectivity;
}

void Connectivity::setWaitsForConnectivity(QNetworkAccessManager *session, bool waits)
{
    session->setProperty(waitsProperty, waits);
}

bool Connectivity::foundNoNetwork(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::HostNotFoundError || error == QNetworkReply::UnknownNetworkError
        || error == QNetworkReply::NetworkSessionFailedError || error == QNetworkReply::TemporaryNetworkFailureError;
}

QCoro::Task<bool> Connectivity::waitForNetwork(Connectivity &connectivity, QNetworkAccessManager *session, QUrl url,
                                               CancellationToken cancel)
{
    if (!session || !session->property(waitsProperty).toBool() || cancel.isCancelled()
        || !connectivity.isOfflineFor(url))
        co_return false;
    // Context object for the timer and both connections: when the coroutine ends, its destruction
    // drops them, so no lambda outlives the locals it refers to.
    Waker waker;
    bool back = false;
    QPointer<Connectivity> watched(&connectivity);
    const int resourceTimeout = APIClient::resourceTimeoutMs(session);
    // A resource timeout of 0 or less falls back to 60,000 ms, so the wait always has an end.
    QTimer::singleShot(resourceTimeout > 0 ? resourceTimeout : 60'000, &waker, &Waker::woken);
    QObject::connect(&connectivity, &Connectivity::changed, &waker, [&waker, &back, watched, url] {
        // changed() can also fire while the network is still away, so the state is asked again
        // before waking.
        if (watched && !watched->isOfflineFor(url)) {
            back = true;
            emit waker.woken();
        }
    });
    QObject::connect(cancel.notifier(), &CancellationNotifier::cancelled, &waker, &Waker::woken);
    auto woken = qCoro(&waker, &Waker::woken);
    co_await woken;
    // A timeout leaves back false, and a cancel wins even if the network returned first.
    co_return back && !cancel.isCancelled();
}

void ManualConnectivity::setOffline(bool offline)
{
    if (m_offline == offline)
        return;
    // Set before the signal, because listeners call isOfflineFor() while handling it.
    m_offline = offline;
    emit changed();
}

#include "Connectivity.moc"
