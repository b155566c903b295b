#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

// Status codes of keychain operations (the values the rest of the client compares with).
namespace KeychainStatus {
constexpr int success = 0;
constexpr int param = -50;
constexpr int duplicateItem = -25299;
constexpr int itemNotFound = -25300;
constexpr int decode = -26275;
constexpr int interactionNotAllowed = -25308;
constexpr int notAvailable = -25291;
// The keyring has not answered yet, or missed its last deadline: what it holds is not known.
constexpr int notAnswering = -25320;
} // namespace KeychainStatus

// The secret items behind KeychainService: one item per (service, account), with data and
// a generic attribute that compare-and-swap updates match on. SecretServiceKeychainStore is
// the application's; the in-memory store below serves tests and hermetic clients.
class KeychainStore
{
public:
    struct Item
    {
        QByteArray data;
        QString generic;
    };

    virtual ~KeychainStore() = default;
    virtual int read(const QString &service, const QString &account, Item *out) = 0;
    // Fails with duplicateItem when the item exists.
    virtual int add(const QString &service, const QString &account, const Item &item) = 0;
    // Updates only an existing item whose generic attribute equals `matchGeneric` when given.
    virtual int update(const QString &service, const QString &account, const Item &item,
                       const std::optional<QString> &matchGeneric) = 0;
    virtual int remove(const QString &service, const QString &account) = 0;

    // Whether reaching the item needs its keyring unlocked first (with no item yet, the
    // keyring a new one would be written to). Never asks the user.
    virtual bool isLocked(const QString &service, const QString &account);
    // Asks the desktop to unlock that keyring: it shows its own prompt, and this call waits
    // for the user's answer, so a caller with a window on screen runs it on another thread.
    // success when nothing is locked any more; interactionNotAllowed when the user refused;
    // another status when nobody could be asked.
    virtual int unlock(const QString &service, const QString &account);
    // Whether the items outlive the application, as a keyring's do. A store that keeps them
    // in memory alone says so, and the user is told that the sign-in ends with this run.
    virtual bool keepsItemsAfterQuit() const { return true; }
    // Asks the desktop to unlock (see unlock) without waiting for the answer; a sign-in the
    // unlocked keyring holds then reaches the callers as a change (onChange).
    virtual void requestUnlock(const QString &service, const QString &account);

    // A store whose keyring answers over the bus keeps what it holds in memory, served at once
    // on any thread, and carries writes over in the background. These say how that stands.
    struct Standing
    {
        // What the keyring holds of `service` has been read at least once.
        bool read = true;
        // The keyring answered its last call within the deadline.
        bool answering = true;
        // Changes made here that the keyring has not taken yet.
        bool unsaved = false;
    };
    virtual Standing standing(const QString &service) const;
    // Starts reading what the keyring holds of `service`, and follows it from then on.
    virtual void follow(const QString &service);
    // Waits, at most `bound`, until the keyring answered the first read of `service` (or missed
    // it); for the start, before its first window.
    virtual void awaitFirstAnswer(const QString &service, std::chrono::milliseconds bound);
    // Calls `changed` on `context`'s thread whenever the items or the standing change behind
    // the callers' backs (another copy, the keyring's own manager, a late answer).
    virtual void onChange(QObject *context, std::function<void()> changed);
};

// Items in memory, shareable between several KeychainService instances (which then act
// like copies of the application sharing one keychain). Thread-safe.
class InMemoryKeychainStore : public KeychainStore
{
public:
    int read(const QString &service, const QString &account, Item *out) override;
    int add(const QString &service, const QString &account, const Item &item) override;
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override;
    int remove(const QString &service, const QString &account) override;
    bool isLocked(const QString &service, const QString &account) override;
    int unlock(const QString &service, const QString &account) override;

    // Makes every later read fail with `status` (0 restores normal reads); for tests.
    void setReadFailure(int status);
    // Makes every later add, update and remove fail with `status` (0 restores them); for tests.
    void setWriteFailure(int status);
    // For tests: a locked keyring, as a Secret Service shows one. Stored items read as
    // interactionNotAllowed and nothing can be written; unlock() asks the user, who unlocks
    // it when `acceptsUnlock`.
    void setLocked(bool locked, bool acceptsUnlock = false);
    // How often unlock() found the keyring locked and asked.
    int unlockRequests() const;

private:
    static QString key(const QString &service, const QString &account) { return service + u'\x1f' + account; }
    // The status a write fails with now, or success; callers hold m_mutex.
    int writeRefusal() const;

    mutable QMutex m_mutex;
    QHash<QString, Item> m_items;
    int m_readFailure = 0;
    int m_writeFailure = 0;
    bool m_locked = false;
    bool m_acceptsUnlock = false;
    int m_unlockRequests = 0;
};
