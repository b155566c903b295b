#include "net/KeychainStore.h"

int InMemoryKeychainStore::read(const QString &service, const QString &account, Item *out)
{
    QMutexLocker lock(&m_mutex);
    if (m_readFailure != 0)
        return m_readFailure;
    const auto it = m_items.constFind(key(service, account));
    if (it == m_items.cend())
        return KeychainStatus::itemNotFound;
    if (out)
        *out = *it;
    return KeychainStatus::success;
}

int InMemoryKeychainStore::add(const QString &service, const QString &account, const Item &item)
{
    QMutexLocker lock(&m_mutex);
    if (m_writeFailure != 0)
        return m_writeFailure;
    const QString k = key(service, account);
    if (m_items.contains(k))
        return KeychainStatus::duplicateItem;
    m_items.insert(k, item);
    return KeychainStatus::success;
}

int InMemoryKeychainStore::update(const QString &service, const QString &account, const Item &item,
                                  const std::optional<QString> &matchGeneric)
{
    QMutexLocker lock(&m_mutex);
    if (m_writeFailure != 0)
        return m_writeFailure;
    const auto it = m_items.find(key(service, account));
    if (it == m_items.end() || (matchGeneric && it->generic != *matchGeneric))
        return KeychainStatus::itemNotFound;
    *it = item;
    return KeychainStatus::success;
}

int InMemoryKeychainStore::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    if (m_writeFailure != 0)
        return m_writeFailure;
    return m_items.remove(key(service, account)) ? KeychainStatus::success : KeychainStatus::itemNotFound;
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
