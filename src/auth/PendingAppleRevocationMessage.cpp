/*
 * Exposes one stored text as a property. Nothing is cached: reads and writes go to the defaults
 * store, and messageChanged is emitted from the store's own signal, so a change made elsewhere
 * under the same key is also announced.
 */
#include "auth/PendingAppleRevocationMessage.h"

#include "core/UserDefaults.h"

PendingAppleRevocationMessage::PendingAppleRevocationMessage(QObject *parent)
    : PendingAppleRevocationMessage(UserDefaults::standard(), parent)
{
}

PendingAppleRevocationMessage::PendingAppleRevocationMessage(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == storageKey)
            emit messageChanged();
    });
}

QString PendingAppleRevocationMessage::message() const
{
    // m_defaults is a QPointer and becomes null when the store is destroyed; the notice then reads
    // as empty.
    return m_defaults ? m_defaults->stringValue(storageKey) : QString();
}

void PendingAppleRevocationMessage::setMessage(const QString &message)
{
    if (!m_defaults || m_defaults->stringValue(storageKey) == message)
        return;
    m_defaults->setValue(storageKey, message);
}
