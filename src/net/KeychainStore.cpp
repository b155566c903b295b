/*
 * Supplies the base store's default answers for locking and background reading, so a store that
 * answers at once need implement just the four item operations, and then the in-memory store
 * itself. Each public in-memory call holds the one mutex from start to end, so a revision check
 * and the write it permits are a single step to other threads. Failures set by a test and the lock
 * flag are consulted before an item is handed out or changed.
 */
#include "net/KeychainStore.h"

bool KeychainStore::isLocked(const QString &, const QString &) { return false; }

int KeychainStore::unlock(const QString &, const QString &) { return KeychainStatus::success; }

// Runs unlock() on the calling thread and drops its status, so a store whose unlock() waits for a
// prompt has to override this to return at once.
void KeychainStore::requestUnlock(const QString &service, const QString &account) { unlock(service, account); }

KeychainStore::Standing KeychainStore::standing(const QString &) const { return {}; }

void KeychainStore::follow(const QString &) {}

void KeychainStore::awaitFirstAnswer(const QString &, std::chrono::milliseconds) {}

void KeychainStore::onChange(QObject *, std::function<void()>) {}

int InMemoryKeychainStore::read(const QString &service, const QString &account, Item *out)
{
    QMutexLocker lock(&m_mutex);
    // A set failure outranks the lookup, so even a missing item reports it.
    if (m_readFailure != 0)
        return m_readFailure;
    const auto it = m_items.constFind(key(service, account));
    if (it == m_items.cend())
        return KeychainStatus::itemNotFound;
    // Tested after the lookup, so a missing item still reads as itemNotFound while locked, and
    // callers can tell "nothing stored" from "stored but locked".
    if (m_locked)
        return KeychainStatus::interactionNotAllowed;
    if (out)
        *out = *it;
    return KeychainStatus::success;
}

int InMemoryKeychainStore::add(const QString &service, const QString &account, const Item &item)
{
    QMutexLocker lock(&m_mutex);
    if (const int refusal = writeRefusal())
        return refusal;
    const QString k = key(service, account);
    // QHash::insert would replace the stored item, so the duplicate has to be caught first.
    if (m_items.contains(k))
        return KeychainStatus::duplicateItem;
    m_items.insert(k, item);
    return KeychainStatus::success;
}

int InMemoryKeychainStore::update(const QString &service, const QString &account, const Item &item,
                                  const std::optional<QString> &matchGeneric)
{
    QMutexLocker lock(&m_mutex);
    if (const int refusal = writeRefusal())
        return refusal;
    const auto it = m_items.find(key(service, account));
    // With generic "r2" stored and "r1" expected, the item stays as it is and the caller gets the
    // same status as for a missing one.
    if (it == m_items.end() || (matchGeneric && it->generic != *matchGeneric))
        return KeychainStatus::itemNotFound;
    *it = item;
    return KeychainStatus::success;
}

int InMemoryKeychainStore::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    if (const int refusal = writeRefusal())
        return refusal;
    return m_items.remove(key(service, account)) ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

bool InMemoryKeychainStore::isLocked(const QString &, const QString &)
{
    QMutexLocker lock(&m_mutex);
    return m_locked;
}

int InMemoryKeychainStore::unlock(const QString &, const QString &)
{
    QMutexLocker lock(&m_mutex);
    if (!m_locked)
        return KeychainStatus::success;
    // Counted before the answer is known, so refused requests count too.
    ++m_unlockRequests;
    if (!m_acceptsUnlock)
        return KeychainStatus::interactionNotAllowed;
    m_locked = false;
    return KeychainStatus::success;
}

int InMemoryKeychainStore::writeRefusal() const
{
    // Wins over the lock. Success is 0, so the callers' `if (const int refusal = ...)` is skipped
    // when writing is allowed.
    if (m_writeFailure != 0)
        return m_writeFailure;
    return m_locked ? KeychainStatus::interactionNotAllowed : KeychainStatus::success;
}

void InMemoryKeychainStore::setReadFailure(int status)
{
    QMutexLocker lock(&m_mutex);
    m_readFailure = status;
}

void InMemoryKeychainStore::setWriteFailure(int status)
{
    QMutexLocker lock(&m_mutex);
    m_writeFailure = status;
}

void InMemoryKeychainStore::setLocked(bool locked, bool acceptsUnlock)
{
    QMutexLocker lock(&m_mutex);
    m_locked = locked;
    m_acceptsUnlock = acceptsUnlock;
}

int InMemoryKeychainStore::unlockRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_unlockRequests;
}
