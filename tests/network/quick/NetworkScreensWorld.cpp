/*
 * Lets QML drive a NetworkFixture by forwarding its calls to the fixture's backend, clock, store
 * and model. The whole fixture is replaced on reset(), so a model or controller obtained earlier
 * is gone afterwards and has to be fetched again. Opened links are caught by a handler that lasts
 * as long as the world itself.
 */
#include "NetworkScreensWorld.h"

#include "core/LinkGate.h"

#include <QFile>
#include <QQmlEngine>

NetworkScreensWorld::NetworkScreensWorld(QObject *parent) : QObject(parent)
{
    reset();
    // Records the link instead of opening it, and returns true to report it as opened.
    LinkGate::setOpener([this](const QUrl &url) {
        m_openedUrls.append(url.toString());
        emit openedUrlsChanged();
        return true;
    });
}

// The handler captures this object, so it has to be removed before the object goes.
NetworkScreensWorld::~NetworkScreensWorld() { LinkGate::setOpener({}); }

void NetworkScreensWorld::reset()
{
    // Destroys the old fixture first. Assigning the new one directly would build it while the old
    // one was still alive.
    m_fixture.reset();
    m_fixture = std::make_unique<NetworkFixture>();
    // The fixture's unique_ptr deletes the model. A parentless object returned to QML could
    // otherwise be claimed by the engine and deleted a second time.
    QQmlEngine::setObjectOwnership(m_fixture->model.get(), QQmlEngine::CppOwnership);
    // Replacing the folder deletes the files in it, so URLs from before the reset no longer lead
    // to a file.
    m_files = std::make_unique<QTemporaryDir>();
    m_openedUrls.clear();
    emit openedUrlsChanged();
}

QObject *NetworkScreensWorld::model() { return m_fixture->model.get(); }

QObject *NetworkScreensWorld::makeController()
{
    // Lives with the model, which the world keeps.
    auto *controller = new NetworkImportController({m_fixture->client.client.get(), m_fixture->store.get()},
                                                   m_fixture->model.get());
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void NetworkScreensWorld::reply(const QString &method, const QString &path, int status, const QVariantMap &body,
                                const QString &gate)
{
    const FakeReply reply = FakeReply::json(status, QJsonObject::fromVariantMap(body));
    m_fixture->backend().on(method, path, gate.isEmpty() ? reply : reply.heldUntil(gate));
}

void NetworkScreensWorld::release(const QString &gate) { m_fixture->backend().releaseGate(gate); }

int NetworkScreensWorld::requestCount(const QString &method, const QString &path) const
{
    return m_fixture->requests(method, path);
}

int NetworkScreensWorld::totalRequests() const { return m_fixture->client.backend.requestCount(); }

QString NetworkScreensWorld::lastQueryValue(const QString &method, const QString &path, const QString &key) const
{
    const auto sent = m_fixture->client.backend.requests(method, path);
    // An empty result can mean that no such request was sent; the check also keeps last() from
    // being called on an empty list.
    return sent.isEmpty() ? QString() : sent.last().queryValue(key);
}

void NetworkScreensWorld::settle() { m_fixture->settle(); }

bool NetworkScreensWorld::waitForRequests(int count) { return m_fixture->backend().waitForRequestCount(count); }

void NetworkScreensWorld::advanceClock(int milliseconds) { m_fixture->clock.advance(std::chrono::milliseconds(milliseconds)); }

QUrl NetworkScreensWorld::writeFile(const QString &name, const QString &text)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    // The file is closed as the function returns, so its text is written out before the caller can
    // use the URL.
    return QUrl::fromLocalFile(path);
}

QUrl NetworkScreensWorld::writeSparseFile(const QString &name, qint64 size)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    // Extends the empty file to the size without writing content, so a test can have a very large
    // file quickly. An empty URL reports failure.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    return QUrl::fromLocalFile(path);
}

bool NetworkScreensWorld::storeRecordsAnImport() const { return m_fixture->store->hasImportedNetworkContacts(); }

QVariantList NetworkScreensWorld::events(const QString &name) const
{
    QVariantList out;
    for (const auto &event : m_fixture->client.eventsNamed(name))
        out.append(event.properties);
    return out;
}
