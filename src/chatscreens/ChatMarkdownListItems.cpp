/*
 * Exposes one block's list items as a flat model that follows its row in the reply. The row watch
 * calls sync whenever the reply, the row number or the row's content may have changed, and sync
 * hands the current items to setItems. That turns the difference into the smallest row signals by
 * position, never a reset.
 */
#include "chatscreens/ChatMarkdownListItems.h"

#include "chat/ChatMarkdownModel.h"

ChatMarkdownListItems::ChatMarkdownListItems(QObject *parent)
    : QAbstractListModel(parent), m_watch(this, [this] { sync(); })
{
}

ChatMarkdownModel *ChatMarkdownListItems::reply() const
{
    return qobject_cast<ChatMarkdownModel *>(m_watch.model());
}

void ChatMarkdownListItems::setReply(ChatMarkdownModel *reply)
{
    if (m_watch.setModel(reply))
        emit replyChanged();
}

void ChatMarkdownListItems::setBlockIndex(int block)
{
    if (m_watch.setRow(block))
        emit blockIndexChanged();
}

void ChatMarkdownListItems::sync()
{
    const ChatMarkdownModel *source = reply();
    const QModelIndex index = m_watch.index();
    // Without a reply or a valid row the list becomes empty, which removes the rows shown.
    setItems(source && index.isValid() ? source->rows().at(index.row()).items : QStringList());
}

void ChatMarkdownListItems::setItems(const QStringList &items)
{
    // Rows are compared by position: from [a, b] to [a, bc, d], row 1 reports a data change and
    // row 2 is inserted. An item inserted at the front would instead change every row after it
    // that differs.
    const qsizetype common = std::min(items.size(), m_items.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (m_items.at(i) == items.at(i))
            continue;
        m_items[i] = items.at(i);
        emit dataChanged(index(int(i)), index(int(i)), {HtmlRole});
    }
    if (items.size() > m_items.size()) {
        beginInsertRows({}, int(m_items.size()), int(items.size()) - 1);
        m_items.append(items.mid(m_items.size()));
        endInsertRows();
    } else if (items.size() < m_items.size()) {
        beginRemoveRows({}, int(items.size()), int(m_items.size()) - 1);
        m_items.resize(items.size());
        endRemoveRows();
    }
}

int ChatMarkdownListItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ChatMarkdownListItems::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != HtmlRole)
        return {};
    return m_items.at(index.row());
}

QHash<int, QByteArray> ChatMarkdownListItems::roleNames() const
{
    return {{HtmlRole, "html"}};
}
