/*
 * Makes an idempotency key on first request and returns the same one until the attempt is reset.
 */
#include "settings/AccountDeletionAttempt.h"

#include <QUuid>

QString AccountDeletionAttempt::key(const std::function<QString()> &generate)
{
    if (!idempotencyKey)
        idempotencyKey = generate();
    return *idempotencyKey;
}

QString AccountDeletionAttempt::newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
