#pragma once

#include "net/KeychainStore.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

// Keychain items in the desktop's Secret Service (GNOME Keyring, KWallet…) through libsecret.
// Each item is a password item whose attributes name the service, the account and the stored
// revision (the generic attribute). When the Secret Service cannot be reached every operation
// fails with notAvailable, and nothing is ever written to a file. (A desktop with no Secret
// Service at all never gets this store: KeychainService::desktopStore keeps memory instead.)
//
// Several copies of the application share these items, and a Secret Service has no atomic
// "update only if" operation, so every write runs under a lock file in `stateDirectory`.
// After each write a small revision file (a random stamp, nothing secret) is rewritten;
// reads keep the items they have seen and go back to the Secret Service only once that stamp
// has moved, so a request normally never waits on a D-Bus round trip.
class SecretServiceKeychainStore final : public KeychainStore
{
public:
    explicit SecretServiceKeychainStore(QString stateDirectory);

    int read(const QString &service, const QString &account, Item *out) override;
    int add(const QString &service, const QString &account, const Item &item) override;
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override;
    int remove(const QString &service, const QString &account) override;
    // A locked keyring (after an automatic login, or locked by the user) keeps its items
    // unreadable until its owner unlocks it. Reads and writes never ask: the poll and the
    // requests read all the time. The desktop's unlock prompt is shown only through unlock(),
    // at the moments the user expects it (the start-up read of a stored sign-in, a sign-in).
    bool isLocked(const QString &service, const QString &account) override;
    int unlock(const QString &service, const QString &account) override;

    // Whether a Secret Service answers on the session bus now.
    static bool isAvailable(QString *reason = nullptr);
    // The default directory of the lock and revision files.
    static QString defaultStateDirectory();

    const QString &stateDirectory() const { return m_directory; }

private:
    struct CachedItem
    {
        int status = KeychainStatus::itemNotFound;
        Item item;
    };

    QString lockPath(const QString &service) const;
    QString revisionPath(const QString &service) const;
    QString readRevisionStamp(const QString &service) const;
    void writeRevisionStamp(const QString &service);
    int readFromService(const QString &service, const QString &account, Item *out);
    int storeInService(const QString &service, const QString &account, const Item &item);
    int removeFromService(const QString &service, const QString &account);
    void remember(const QString &service, const QString &account, int status, const Item &item);
    void forgetService(const QString &service);

    QString m_directory;
    QMutex m_mutex;
    // Per service: the revision stamp the cached items were read at.
    QHash<QString, QString> m_seenStamps;
    QHash<QString, CachedItem> m_cache; // keyed by service + \x1f + account
};
