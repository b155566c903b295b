#pragma once

#include "net/KeychainStore.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Keychain items in the desktop's Secret Service (GNOME Keyring, KWallet…) through libsecret.
// Each item is a password item whose attributes name the service, the account and the stored
// revision (the generic attribute). Nothing is ever written to a file. (A desktop with no
// Secret Service at all never gets this store: KeychainService::desktopStore keeps memory
// instead.)
//
// The keyring answers over the session bus, and a keyring that is stopped or stuck answers
// nothing: libsecret would wait 25 s per call. So no caller ever waits on it. What the keyring
// holds of each service followed here is kept in memory and served at once on any thread; a
// worker thread of the store's own reads it again every two seconds (so a change made by
// another copy, or by the user in a keyring manager, is followed), and carries each write
// over in the background. Every libsecret call of the worker has a deadline (`callDeadline`),
// after which it is cancelled and the keyring counts as not answering until it answers again;
// a write it could not take stays and is tried again. Callers hear of all that through
// standing() and onChange().
//
// Writes are compare-and-swap on the generic attribute, checked at once against what was last
// read, and again by the worker against what the keyring holds, under a lock file in
// `stateDirectory` that every copy of the application takes: a write of this copy that finds
// the item changed by another copy since is dropped, and the other copy's item is taken up
// (and told as a change). Before the keyring answered the first read, nothing is known:
// reads and writes fail with notAnswering.
class SecretServiceKeychainStore final : public KeychainStore
{
public:
    // libsecret's own deadline is 25 s; a keyring answers in milliseconds.
    static constexpr std::chrono::milliseconds defaultCallDeadline{3000};

    explicit SecretServiceKeychainStore(QString stateDirectory,
                                        std::chrono::milliseconds callDeadline = defaultCallDeadline);
    ~SecretServiceKeychainStore() override;

    int read(const QString &service, const QString &account, Item *out) override;
    int add(const QString &service, const QString &account, const Item &item) override;
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override;
    int remove(const QString &service, const QString &account) override;
    // A locked keyring (after an automatic login, or locked by the user) keeps its items
    // unreadable until its owner unlocks it. Reads and writes never ask. The desktop's unlock
    // prompt is shown only through unlock(), at the moments the user expects it (the start-up
    // read of a stored sign-in, a sign-in). unlock() waits for the user: never on the window's
    // thread.
    bool isLocked(const QString &service, const QString &account) override;
    int unlock(const QString &service, const QString &account) override;
    void requestUnlock(const QString &service, const QString &account) override;

    Standing standing(const QString &service) const override;
    void follow(const QString &service) override;
    void awaitFirstAnswer(const QString &service, std::chrono::milliseconds bound) override;
    void onChange(QObject *context, std::function<void()> changed) override;
    // Waits at most `bound` until the keyring took every change made here; whether it did.
    bool awaitSaved(std::chrono::milliseconds bound);

    // Whether a Secret Service answers on the session bus now (for tests).
    static bool isAvailable(QString *reason = nullptr);
    // The default directory of the lock files.
    static QString defaultStateDirectory();

    struct Shared;

private:
    template <typename Act>
    int withEntry(const QString &service, const QString &account, Act act);

    std::shared_ptr<Shared> m_shared;
};
