#pragma once

#include "chat/ChatTimelineItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of a conversation's timeline for the views. Follows the conversation's item
// list with row-level changes: items are only appended or changed in place, so a new list
// that extends the old one inserts and updates rows; only clearing or loading a session
// resets the model.
class ChatTimelineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its conversation")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        // "userMessage", "assistantMessage", "jobCard", "companyCard", "toolRun",
        // "planChecklist" or "error".
        KindRole,
        TextRole,
        StreamingRole,
        AnimateTextRole,
        CitedJobIdsRole,
        ToolIdRole,
        ToolNameRole,
        RunningRole,
        SucceededRole,
        SummaryRole,
        LatencyMsRole,
        // A list of {"text", "status"}.
        StepsRole,
        // The error's code word ("client_network" …).
        ErrorCodeRole,
        // The job or company card's fields, camelCase keys.
        CardRole,
    };

    explicit ChatTimelineModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<ChatTimelineItem> &items() const { return m_items; }
    void setItems(const QList<ChatTimelineItem> &items);

    // The value of `role` for `item`, as data() gives it.
    static QVariant valueOf(const ChatTimelineItem &item, int role);
    // The roles whose values differ between the two, so a changed row tells its views only
    // what changed: a reply streaming in changes its text alone, and a view rewriting every
    // role for each piece of text would make script strings of the unchanged ones.
    static QList<int> changedRoles(const ChatTimelineItem &before, const ChatTimelineItem &after);

signals:
    void countChanged();

private:
    QList<ChatTimelineItem> m_items;
};
