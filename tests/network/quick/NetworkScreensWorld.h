#pragma once

#include "network/NetworkFixture.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The real network objects for the Qt Quick tests of the import sheet and the network
// screen: a screen model and import controllers over a signed-in client on the loopback
// backend, their own store, and a manual clock. QML scripts the backend's replies, writes
// the files a dialog would hand over, and reads what was sent, recorded and opened.
class NetworkScreensWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)

public:
    explicit NetworkScreensWorld(QObject *parent = nullptr);
    ~NetworkScreensWorld() override;

    QStringList openedUrls() const { return m_openedUrls; }

    // Forgets the model, controllers, routes, requests, files, events and opened links.
    Q_INVOKABLE void reset();
    // The screen's model (one per reset).
    Q_INVOKABLE QObject *model();
    // A sheet's controller over the same client and store.
    Q_INVOKABLE QObject *makeController();
    // `method path` answers `status` and `body` from now on; held until release(gate)
    // when a gate is given.
    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QVariantMap &body,
                           const QString &gate = QString());
    Q_INVOKABLE void release(const QString &gate);
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    Q_INVOKABLE int totalRequests() const;
    // The decoded query value `key` of the last `method path` request.
    Q_INVOKABLE QString lastQueryValue(const QString &method, const QString &path, const QString &key) const;
    // Runs the event loop until no request is open and its answer's work has run.
    Q_INVOKABLE void settle();
    Q_INVOKABLE bool waitForRequests(int count);
    Q_INVOKABLE void advanceClock(int milliseconds);
    // A file of `text` named `name` in a fresh folder, as the dialog hands it over.
    Q_INVOKABLE QUrl writeFile(const QString &name, const QString &text);
    // A file of `size` zero bytes that takes no disk space.
    Q_INVOKABLE QUrl writeSparseFile(const QString &name, qint64 size);
    Q_INVOKABLE bool storeRecordsAnImport() const;
    // The properties of each `name` event recorded so far.
    Q_INVOKABLE QVariantList events(const QString &name) const;

signals:
    void openedUrlsChanged();

private:
    std::unique_ptr<NetworkFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_files;
    QStringList m_openedUrls;
};
