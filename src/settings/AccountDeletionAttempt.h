#pragma once

#include <QString>

#include <functional>
#include <optional>

// One attempt to delete the account: its idempotency key is made on first use and sent
// again by every retry after a failure, so the server never deletes twice. Forgotten only
// when a deletion is accepted. Not persisted.
struct AccountDeletionAttempt
{
    std::optional<QString> idempotencyKey;

    // The stored key, or a new one from `generate`, which is then kept.
    QString key(const std::function<QString()> &generate);
    void reset() { idempotencyKey.reset(); }

    bool operator==(const AccountDeletionAttempt &) const = default;

    // The upper-case text of a new random UUID.
    static QString newKey();
};
