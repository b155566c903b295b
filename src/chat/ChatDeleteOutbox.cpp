/*
 * Stores one map under a single settings key, from account key to a list of session ids; add() and
 * remove() read the list, change it and write it back.
 */
#include "chat/ChatDeleteOutbox.h"

#include "core/UserDefaults.h"

#include <QVariantMap>

ChatDeleteOutbox::ChatDeleteOutbox(UserDefaults &store, QString accountKey)
    : m_store(store)
    , m_accountKey(std::move(accountKey))
{
}

QList<qint64> ChatDeleteOutbox::ids() const
{
    QList<qint64> ids;
    const QVariantList stored = m_store.value(storageKey).toMap().value(m_accountKey).toList();
    for (const QVariant &value : stored) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        // Unreadable entries and duplicates are dropped: "7", "x", 7 gives just 7.
        if (ok && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void ChatDeleteOutbox::add(qint64 sessionId)
{
    QList<qint64> current = ids();
    if (!current.contains(sessionId)) {
        current.append(sessionId);
        write(current);
    }
}

void ChatDeleteOutbox::remove(qint64 sessionId)
{
    QList<qint64> current = ids();
    if (current.removeAll(sessionId) > 0)
        write(current);
}

void ChatDeleteOutbox::write(const QList<qint64> &ids)
{
    // The whole map is read again so that other accounts' lists survive the write. An emptied
    // account loses its entry, and an emptied map its key.
    QVariantMap all = m_store.value(storageKey).toMap();
    if (ids.isEmpty()) {
        all.remove(m_accountKey);
    } else {
        QVariantList list;
        for (const qint64 id : ids)
            list.append(id);
        all.insert(m_accountKey, list);
    }
    if (all.isEmpty())
        m_store.remove(storageKey);
    else
        m_store.setValue(storageKey, all);
}
