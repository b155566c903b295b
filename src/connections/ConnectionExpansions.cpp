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
        followJob();
        followShownJob();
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
    if (model)
        discard(model);
}

void ConnectionExpansions::discard(ConnectionActionViewModel *model)
{
    model->disconnect(this);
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

void ConnectionExpansions::followJob()
{
    if (m_list->jobId() != m_jobId)
        keepOpenRows();
}

void ConnectionExpansions::keepOpenRows()
{
    if (m_open.models.isEmpty())
        return;
    // The sheets go with the job they were open on (their popups are gone with the row);
    // the person's work under them stays.
    for (ConnectionActionViewModel *model : std::as_const(m_open.models))
        model->setOnScreen(false);
    m_kept.insert(m_jobId, std::exchange(m_open, Rows{}));
    emit expandedChanged();
}

void ConnectionExpansions::followShownJob()
{
    const qint64 shown = m_list->jobId();
    // Zero is the moment between two jobs, not a job shown.
    if (shown == 0 || shown == m_shownJob)
        return;
    m_wayBackJob = std::exchange(m_shownJob, shown);
    dropRowsLeftForGood();
}

void ConnectionExpansions::dropRowsLeftForGood()
{
    // Taken out first and let go after, so that nothing a model says as it goes can reach
    // this while the rows are walked.
    QList<ConnectionActionViewModel *> gone;
    for (auto rows = m_kept.begin(); rows != m_kept.end();) {
        if (rows.key() == m_shownJob || rows.key() == m_wayBackJob) {
            ++rows;
            continue;
        }
        const QStringList order = rows->order;
        for (const QString &id : order) {
            ConnectionActionViewModel *model = rows->models.value(id);
            if (model->busy()) {
                // Its run needs it until the answer lands; then it goes too.
                connect(model, &ConnectionActionViewModel::changed, this, &ConnectionExpansions::dropRowsLeftForGood,
                        Qt::UniqueConnection);
                continue;
            }
            rows->models.remove(id);
            rows->order.removeAll(id);
            gone.append(model);
        }
        rows = rows->order.isEmpty() ? m_kept.erase(rows) : std::next(rows);
    }
    for (ConnectionActionViewModel *model : std::as_const(gone))
        discard(model);
}

bool ConnectionExpansions::restoreKeptRows()
{
    const auto kept = m_kept.constFind(m_list->jobId());
    if (kept == m_kept.cend() || !m_open.models.isEmpty())
        return false;
    m_jobId = m_list->jobId();
    m_open = *kept;
    m_kept.erase(kept);
    for (ConnectionActionViewModel *model : std::as_const(m_open.models))
        model->setOnScreen(true);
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
