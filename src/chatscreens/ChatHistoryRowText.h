#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The two texts of a history row: the title as the user wrote it (a context preamble the
// server kept at its start removed, blanks trimmed, "Untitled chat" when nothing is left),
// and how long ago its last message was in the user's locale ("5 min. ago", "2 hr. ago",
// "in 3 days" in English), told against the moment the row is drawn.
class ChatHistoryRowText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString title(const QString &rawTitle);
    // Empty when `lastMessageAt` is empty or not an ISO-8601 date-time; `now` is the moment
    // the row is drawn.
    Q_INVOKABLE static QString subtitle(const QString &lastMessageAt, const QDateTime &now);
    static QString relative(const QDateTime &instant, const QDateTime &now);
};
