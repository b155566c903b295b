/*
 * Gives the QML tests one ConnectionsFixture to drive: replies are scripted on its backend, a job
 * is bound to its slot, and the tests read back what came of it. The link opener and the toast
 * signal are app-wide, so the world hooks into them at construction and gathers what arrives in
 * two lists that reset() empties. Both reset() and restart() replace the slot, so a pointer QML
 * took earlier is dead after slotChanged.
 */
#include "ConnectionsScreensWorld.h"

#include "connections/CopyFeedback.h"
#include "core/AppEvents.h"
#include "core/LinkGate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>

ConnectionsScreensWorld::ConnectionsScreensWorld(QObject *parent) : QObject(parent)
{
    reset();
    LinkGate::setOpener([this](const QUrl &url) {
        m_openedUrls.append(url.toString());
        emit openedUrlsChanged();
        return true;
    });
    connect(&AppEvents::shared(), &AppEvents::pelloraInfoToast, this, [this](const QVariantMap &info) {
        m_toasts.append(info.value(QStringLiteral("message")).toString());
        emit toastsChanged();
    });
}

// The opener captured `this`, so it must be cleared before the world goes. The toast connection
// ends by itself, having `this` as its context.
ConnectionsScreensWorld::~ConnectionsScreensWorld() { LinkGate::setOpener({}); }

void ConnectionsScreensWorld::reset()
{
    // Destroys the old fixture first; the assignment alone would build the new one while the old
    // still lived.
    m_fixture.reset();
    m_fixture = std::make_unique<ConnectionsFixture>();
    // Without this, QML would own a parentless object returned by slot(), and its garbage
    // collector could delete what the fixture owns.
    QQmlEngine::setObjectOwnership(m_fixture->slot.get(), QQmlEngine::CppOwnership);
    m_openedUrls.clear();
    m_toasts.clear();
    emit openedUrlsChanged();
    emit toastsChanged();
    emit slotChanged();
}

void ConnectionsScreensWorld::restart()
{
    ConnectionsFixture &f = *m_fixture;
    // The slot goes before the store it was made with.
    f.slot.reset();
    f.store.reset();
    f.makeStoreAndSlot();
    QQmlEngine::setObjectOwnership(f.slot.get(), QQmlEngine::CppOwnership);
    emit slotChanged();
}

QObject *ConnectionsScreensWorld::slot() { return m_fixture->slot.get(); }

void ConnectionsScreensWorld::showJob(int jobId, const QString &title)
{
    m_fixture->slot->resetForJob();
    m_fixture->slot->bind(jobId, title);
    m_fixture->settle();
}

void ConnectionsScreensWorld::showJobWhileHeld(int jobId, const QString &title)
{
    ConnectionsFixture &f = *m_fixture;
    f.slot->resetForJob();
    f.slot->bind(jobId, title);
    // Checks the job id too, so a list still loaded for the previous job can't end the wait.
    spinUntil([&f, jobId] { return f.list().jobId() == jobId && f.list().hasLoaded() && !f.list().isLoading(); });
}

void ConnectionsScreensWorld::hideJob() { m_fixture->slot->stop(); }

QObject *ConnectionsScreensWorld::makeCopyFeedback(QObject *owner)
{
    auto *feedback = new CopyFeedback(&m_fixture->clock, owner);
    QQmlEngine::setObjectOwnership(feedback, QQmlEngine::CppOwnership);
    return feedback;
}

void ConnectionsScreensWorld::reply(const QString &method, const QString &path, int status, const QVariantMap &body,
                                    const QString &gate)
{
    const FakeReply reply = FakeReply::json(status, QJsonObject::fromVariantMap(body));
    m_fixture->backend().on(method, path, gate.isEmpty() ? reply : reply.heldUntil(gate));
}

void ConnectionsScreensWorld::release(const QString &gate) { m_fixture->backend().releaseGate(gate); }

int ConnectionsScreensWorld::requestCount(const QString &method, const QString &path) const
{
    return m_fixture->requests(method, path);
}

void ConnectionsScreensWorld::settle() { m_fixture->settle(); }

void ConnectionsScreensWorld::advanceClock(int milliseconds)
{
    m_fixture->clock.advance(std::chrono::milliseconds(milliseconds));
}

QString ConnectionsScreensWorld::clipboardText() const { return QGuiApplication::clipboard()->text(); }

QVariantList ConnectionsScreensWorld::events(const QString &name) const
{
    QVariantList list;
    for (const auto &event : m_fixture->client.eventsNamed(name))
        list.append(event.properties);
    return list;
}

QString ConnectionsScreensWorld::linkRefusedMessage() const { return LinkGate::refusedMessage(); }
