#pragma once

#include "connections/ConnectionsFixture.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The real connections objects for the Qt Quick tests of job detail's connections place:
// its slot (people list, import status, store) over a signed-in client on the loopback
// backend and a manual clock. QML scripts the replies, moves the clock, restarts the store
// over the same settings, and reads what was sent, copied, recorded and opened.
class ConnectionsScreensWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    // The messages of the app-wide information toast since the last reset.
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY toastsChanged)

public:
    explicit ConnectionsScreensWorld(QObject *parent = nullptr);
    ~ConnectionsScreensWorld() override;

    QStringList openedUrls() const { return m_openedUrls; }
    QStringList toasts() const { return m_toasts; }

    // A fresh backend, store, slot and clock; nothing opened or told.
    Q_INVOKABLE void reset();
    // The application again over the same settings: a new store and slot.
    Q_INVOKABLE void restart();
    Q_INVOKABLE QObject *slot();
    // The slot's reset for a new job, then its binding to `jobId` and `title`.
    Q_INVOKABLE void showJob(int jobId, const QString &title);
    // The same, waiting for the people's answer alone: a reply held meanwhile stays held.
    Q_INVOKABLE void showJobWhileHeld(int jobId, const QString &title);
    // Job detail hidden: the slot stops.
    Q_INVOKABLE void hideJob();
    // A copy button's confirmation on the world's clock.
    Q_INVOKABLE QObject *makeCopyFeedback(QObject *owner);
    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QVariantMap &body,
                           const QString &gate = QString());
    Q_INVOKABLE void release(const QString &gate);
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    Q_INVOKABLE void settle();
    Q_INVOKABLE void advanceClock(int milliseconds);
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE QVariantList events(const QString &name) const;
    // What the toast says when the link gate refuses an address.
    Q_INVOKABLE QString linkRefusedMessage() const;

signals:
    void openedUrlsChanged();
    void toastsChanged();
    void slotChanged();

private:
    std::unique_ptr<ConnectionsFixture> m_fixture;
    QStringList m_openedUrls;
    QStringList m_toasts;
};
