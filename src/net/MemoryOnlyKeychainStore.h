#pragma once

#include "net/KeychainStore.h"

// The application's keychain on a desktop with no Secret Service: the items live in this
// process's memory only, so a sign-in (and the installation identity) lasts until the
// application quits, and nothing of them ever reaches a file. Thread-safe.
class MemoryOnlyKeychainStore final : public InMemoryKeychainStore
{
public:
    bool keepsItemsAfterQuit() const override { return false; }
};
