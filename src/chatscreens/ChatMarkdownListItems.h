#pragma once

#include "chatscreens/ChatModelRowWatch.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ChatMarkdownModel;

// The items of one list block of a reply as rows of their own ("html": each item's rich
// text). While a reply streams into a list only the item that grows changes and new items
// are appended, so a view over this keeps the items it has drawn instead of building the
// whole list again for every piece of text.
Q_MOC_INCLUDE("chat/ChatMarkdownModel.h")

class ChatMarkdownListItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatMarkdownModel *reply READ reply WRITE setReply NOTIFY replyChanged FINAL)
    // The list's row in `reply`.
    Q_PROPERTY(int blockIndex READ blockIndex WRITE setBlockIndex NOTIFY blockIndexChanged FINAL)

public:
    enum Role { HtmlRole = Qt::UserRole + 1 };

    explicit ChatMarkdownListItems(QObject *parent = nullptr);

    ChatMarkdownModel *reply() const;
    void setReply(ChatMarkdownModel *reply);
    int blockIndex() const { return m_watch.row(); }
    void setBlockIndex(int block);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void replyChanged();
    void blockIndexChanged();

private:
    void sync();
    void setItems(const QStringList &items);

    ChatModelRowWatch m_watch;
    QStringList m_items;
};
