#pragma once

#include "chat/ChatSessionRecords.h"
#include "core/KeyedListModel.h"

// The history column's rows, keyed by session id. A row reads in QML as {"id", "title"
// (as the server sent it, or the provisional title; "" when absent), "displayTitle" (the
// title without a context preamble), "summary", "lastMessageAt" and "isProvisional"}.
class ChatSessionListModel : public KeyedListModel<ChatSessionSummary, qint64>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ChatSessionListModel(QObject *parent = nullptr);

    static QVariantMap rowValueOf(const ChatSessionSummary &session);
};
