#pragma once

#include "net/KeychainStore.h"

// The application's keychain on a desktop with no Secret Service: the items live in this
// process's memory only, so a sign-in (and the installation identity) lasts until the
// application quits, and nothing of them ever reaches a file. Thread-safe.
class MemoryOnlyKeychainStore final : public KeychainStore
{
public:
    int read(const QString &service, const QString &account, Item *out) override;
    int add(const QString &service, const QString &account, const Item &item) override;
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override;
    int remove(const QString &service, const QString &account) override;
    bool keepsItemsAfterQuit() const override { return false; }

private:
    InMemoryKeychainStore m_items;
};
