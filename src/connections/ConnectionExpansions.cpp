#include "connections/ConnectionExpansions.h"

#include "connections/JobConnectionsViewModel.h"

#include <algorithm>

ConnectionExpansions::ConnectionExpansions(JobConnectionsViewModel *list,
                                           ConnectionActionViewModel::Dependencies dependencies)
    : QObject(list)
    , m_list(list)
    , m_deps(dependencies)
{
    connect(list, &JobConnectionsViewModel::searchTextChanged, this, &ConnectionExpansions::collapseAll);
    connect(list, &JobConnectionsViewModel::pageChanged, this, &ConnectionExpansions::collapseAll);
    connect(list, &JobConnectionsViewModel::rowsApplied, this, &ConnectionExpansions::followRows);
    connect(list, &JobConnectionsViewModel::changed, this, [this] {
        if (m_list->jobId() == 0)
            collapseAll();
    });
}

ConnectionExpansions::~ConnectionExpansions()
{
    for (ConnectionActionViewModel *model : std::as_const(m_models))
        model->cancelTask();
}

ConnectionActionViewModel *ConnectionExpansions::actionsFor(const QString &id) const { return m_models.value(id); }

void ConnectionExpansions::toggle(const QString &id)
{
    if (m_models.contains(id)) {
        close(id);
        emit expandedChanged();
        return;
    }
    const QList<Connection> &rows = m_list->connections();
    const auto row = std::find_if(rows.begin(), rows.end(), [&id](const Connection &c) { return c.id == id; });
    if (row == rows.end())
        return;
    auto *model = new ConnectionActionViewModel(m_deps, this);
    m_models.insert(id, model);
    m_order.append(id);
    model->setSubject(m_list->jobId(), *row);
    emit expandedChanged();
}

void ConnectionExpansions::close(const QString &id)
{
    ConnectionActionViewModel *model = m_models.take(id);
    m_order.removeAll(id);
    if (!model)
        return;
    model->cancelTask();
    model->setShowOutreachSheet(false);
    model->deleteLater();
}

void ConnectionExpansions::collapseAll()
{
    if (m_models.isEmpty())
        return;
    const QStringList open = m_order;
    for (const QString &id : open)
        close(id);
    emit expandedChanged();
}

void ConnectionExpansions::followRows()
{
    bool closed = false;
    const QStringList open = m_order;
    for (const QString &id : open) {
        const QList<Connection> &rows = m_list->connections();
        const auto row = std::find_if(rows.begin(), rows.end(), [&id](const Connection &c) { return c.id == id; });
        if (row == rows.end()) {
            close(id);
            closed = true;
        } else {
            m_models.value(id)->setSubject(m_list->jobId(), *row);
        }
    }
    if (closed)
        emit expandedChanged();
}
