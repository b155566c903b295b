#include "connections/ConnectionExpansions.h"

#include "connections/JobConnectionsViewModel.h"

#include <algorithm>
#include <utility>

namespace {

const Connection *findRow(const QList<Connection> &rows, const QString &id)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [&id](const Connection &c) { return c.id == id; });
    return row == rows.end() ? nullptr : &*row;
}

} // namespace

ConnectionExpansions::ConnectionExpansions(JobConnectionsViewModel *list,
                                           ConnectionActionViewModel::Dependencies dependencies)
    : QObject(list)
    , m_list(list)
    , m_deps(dependencies)
{
    connect(list, &JobConnectionsViewModel::searchTextChanged, this, &ConnectionExpansions::followListMove);
    connect(list, &JobConnectionsViewModel::pageChanged, this, &ConnectionExpansions::followListMove);
    connect(list, &JobConnectionsViewModel::rowsApplied, this, &ConnectionExpansions::followRows);
    connect(list, &JobConnectionsViewModel::changed, this, [this] {
        if (m_list->jobId() != m_jobId)
            keepOpenRows();
    });
}

ConnectionExpansions::~ConnectionExpansions()
{
    for (ConnectionActionViewModel *model : std::as_const(m_open.models))
        model->cancelTask();
    for (const Rows &rows : std::as_const(m_kept))
        for (ConnectionActionViewModel *model : rows.models)
            model->cancelTask();
}

ConnectionActionViewModel *ConnectionExpansions::actionsFor(const QString &id) const { return m_open.models.value(id); }

void ConnectionExpansions::toggle(const QString &id)
{
    if (m_open.models.contains(id)) {
        close(id);
        emit expandedChanged();
        return;
    }
    const Connection *row = findRow(m_list->connections(), id);
    if (!row)
        return;
    m_jobId = m_list->jobId();
    auto *model = new ConnectionActionViewModel(m_deps, this);
    m_open.models.insert(id, model);
    m_open.order.append(id);
    model->setSubject(m_jobId, *row);
    emit expandedChanged();
}

void ConnectionExpansions::close(const QString &id)
{
    ConnectionActionViewModel *model = m_open.models.take(id);
    m_open.order.removeAll(id);
    if (!model)
        return;
    model->cancelTask();
    model->setShowOutreachSheet(false);
    model->deleteLater();
}

void ConnectionExpansions::collapseAll()
{
    if (m_open.models.isEmpty())
        return;
    const QStringList open = m_open.order;
    for (const QString &id : open)
        close(id);
    emit expandedChanged();
}

// A reset for another job (or for the same job shown again) moves the list to page 1 and
// clears its search after it has let go of the job: that is no move of the user's.
void ConnectionExpansions::followListMove()
{
    if (m_list->jobId() != m_jobId)
        keepOpenRows();
    else
        collapseAll();
}

void ConnectionExpansions::keepOpenRows()
{
    if (m_open.models.isEmpty())
        return;
    m_kept.insert(m_jobId, std::exchange(m_open, Rows{}));
    emit expandedChanged();
}

bool ConnectionExpansions::restoreKeptRows()
{
    const auto kept = m_kept.constFind(m_list->jobId());
    if (kept == m_kept.cend() || !m_open.models.isEmpty())
        return false;
    m_jobId = m_list->jobId();
    m_open = *kept;
    m_kept.erase(kept);
    return true;
}

void ConnectionExpansions::followRows()
{
    const bool restored = restoreKeptRows();
    bool closed = false;
    const QStringList open = m_open.order;
    for (const QString &id : open) {
        if (const Connection *row = findRow(m_list->connections(), id)) {
            m_open.models.value(id)->setSubject(m_list->jobId(), *row);
        } else {
            close(id);
            closed = true;
        }
    }
    if (closed || restored)
        emit expandedChanged();
}
