#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>

// Tells its owner when one row of a list model may hold something new: the row's data
// changed, rows came or went, or the model was reset. For views that read a single row of
// a growing model in C++ rather than through bindings. Main thread only.
class ChatModelRowWatch
{
public:
    ChatModelRowWatch(QObject *owner, std::function<void()> changed);
    ~ChatModelRowWatch();
    ChatModelRowWatch(const ChatModelRowWatch &) = delete;
    ChatModelRowWatch &operator=(const ChatModelRowWatch &) = delete;

    QAbstractItemModel *model() const { return m_model; }
    // False when `model` is already the one watched.
    bool setModel(QAbstractItemModel *model);
    int row() const { return m_row; }
    // False when `row` is already the one watched.
    bool setRow(int row);
    // The watched row's index, invalid when there is no such row.
    QModelIndex index() const;

private:
    void disconnectAll();

    QObject *m_owner;
    std::function<void()> m_changed;
    QPointer<QAbstractItemModel> m_model;
    int m_row = -1;
    QList<QMetaObject::Connection> m_connections;
};
