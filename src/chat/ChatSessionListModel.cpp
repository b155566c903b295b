/*
 * Shapes session summaries for QML: the keyed base gets one function for a row's key and one for
 * its value map.
 */
#include "chat/ChatSessionListModel.h"

#include "chat/AutoContext.h"
#include "chat/ChatSessionsViewModel.h"

ChatSessionListModel::ChatSessionListModel(QObject *parent)
    : KeyedListModel<ChatSessionSummary, qint64>([](const ChatSessionSummary &session) { return session.id; },
                                                 [](const ChatSessionSummary &session) { return QVariant(rowValueOf(session)); },
                                                 parent)
{
}

QVariantMap ChatSessionListModel::rowValueOf(const ChatSessionSummary &session)
{
    // An absent title becomes an empty string first, so "title" and "displayTitle" both rest on a
    // real string.
    const QString title = session.title.value_or(QString());
    return {{u"id"_qs, session.id},
            {u"title"_qs, title},
            {u"displayTitle"_qs, AutoContext::stripPreambleFromTitle(title)},
            {u"summary"_qs, session.summary.value_or(QString())},
            {u"lastMessageAt"_qs, session.lastMessageAt.value_or(QString())},
            {u"isProvisional"_qs, session.id == ChatSessionsViewModel::optimisticSessionId}};
}
