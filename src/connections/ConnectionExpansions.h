#pragma once

#include "connections/ConnectionActionViewModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class JobConnectionsViewModel;

// Which rows of the people-at-company list are open, each with the action model of its
// person. An open row keeps its model while its person stays on the page (a reload of the
// same page included); closing it, a search, a page change or another job closes every
// row, cancels what it ran and lets its model go, so reopening starts afresh. Main thread.
class ConnectionExpansions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the connections list")
    // The `Connection.id` of every open row.
    Q_PROPERTY(QStringList expandedIds READ expandedIds NOTIFY expandedChanged FINAL)

public:
    ConnectionExpansions(JobConnectionsViewModel *list, ConnectionActionViewModel::Dependencies dependencies);
    ~ConnectionExpansions() override;

    QStringList expandedIds() const { return m_order; }
    Q_INVOKABLE bool isExpanded(const QString &id) const { return m_models.contains(id); }
    // Opens a closed row (its person prepared at once) and closes an open one.
    Q_INVOKABLE void toggle(const QString &id);
    // The open row's action model; none for a closed row.
    Q_INVOKABLE ConnectionActionViewModel *actionsFor(const QString &id) const;
    Q_INVOKABLE void collapseAll();

signals:
    void expandedChanged();

private:
    void close(const QString &id);
    // After a reply: rows whose person left the page close; the others take the new record.
    void followRows();

    JobConnectionsViewModel *m_list;
    ConnectionActionViewModel::Dependencies m_deps;
    QHash<QString, ConnectionActionViewModel *> m_models;
    QStringList m_order;
};
