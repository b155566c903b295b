#pragma once

#include <QList>
#include <QString>

class UserDefaults;

// Chat deletions the user saw happen but the server has not confirmed yet, kept per account
// in the settings store so that a deletion cut off by quitting is sent at the next start
// under the same account. Only session ids are kept.
class ChatDeleteOutbox
{
public:
    static inline const QString storageKey = QStringLiteral("pellora_chat_pending_deletes_v1");

    ChatDeleteOutbox(UserDefaults &store, QString accountKey);

    QList<qint64> ids() const;
    void add(qint64 sessionId);
    void remove(qint64 sessionId);

private:
    void write(const QList<qint64> &ids);

    UserDefaults &m_store;
    QString m_accountKey;
};
