/*
 * Forwards the four item operations unchanged to m_items, whose statuses go straight back to the
 * caller.
 */
#include "net/MemoryOnlyKeychainStore.h"

int MemoryOnlyKeychainStore::read(const QString &service, const QString &account, Item *out)
{
    return m_items.read(service, account, out);
}

int MemoryOnlyKeychainStore::add(const QString &service, const QString &account, const Item &item)
{
    return m_items.add(service, account, item);
}

int MemoryOnlyKeychainStore::update(const QString &service, const QString &account, const Item &item,
                                    const std::optional<QString> &matchGeneric)
{
    // The expected generic goes along with the write; comparing here first would let another
    // writer in between.
    return m_items.update(service, account, item, matchGeneric);
}

int MemoryOnlyKeychainStore::remove(const QString &service, const QString &account)
{
    return m_items.remove(service, account);
}
