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
// same page included); closing it, a search or a page change closes every row, cancels
// what it ran and lets its model go, so reopening starts afresh.
//
// Leaving the job (another job shown, or job detail hidden and shown again, which lists
// the people anew) keeps its open rows as they are, as the job's work in progress: a run
// in flight finishes and its answer, the brief, the draft and the consent to a limited
// draft stay. They open again once the job's people are listed again; those not on that
// first page go then. No sheet opens by itself on the way back: a readiness sheet open
// when its job was left is closed and opens again only when asked for, and a monthly-limit
// refusal whose survey was up, or that landed meanwhile, shows only its limit line.
//
// The way back is one job long: once a second other job is shown, the job is left for
// good and its kept rows go, but for a row whose run is still in flight, which goes when
// that run ends. Main thread.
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

    QStringList expandedIds() const { return m_open.order; }
    Q_INVOKABLE bool isExpanded(const QString &id) const { return m_open.models.contains(id); }
    // Opens a closed row (its person prepared at once) and closes an open one.
    Q_INVOKABLE void toggle(const QString &id);
    // The open row's action model; none for a closed row.
    Q_INVOKABLE ConnectionActionViewModel *actionsFor(const QString &id) const;
    Q_INVOKABLE void collapseAll();
    // The list moves to another job (or to none, as a reset does): the open rows go aside.
    // Called before the list drops their people, so that their sheets go with the job and
    // not as if the user had closed them.
    void followJob();
    // The open rows go aside under their job, untouched but out of sight (job detail hidden,
    // or the list let go of the job).
    void keepOpenRows();

signals:
    void expandedChanged();

private:
    // The open rows of one job, in the order they were opened.
    struct Rows
    {
        QStringList order;
        QHash<QString, ConnectionActionViewModel *> models;
    };

    void close(const QString &id);
    // The list moved to another page or search of the same job: every row closes. Moved
    // to another job (or reset for one): the rows are kept for the way back.
    void followListMove();
    // After a reply: a job's kept rows come back first; then rows whose person left the
    // page close, and the others take the new record.
    void followRows();
    // The job listed has rows kept and none open: they are its open rows again.
    bool restoreKeptRows();
    // The list shows a job: the one it showed before becomes the way back.
    void followShownJob();
    // Kept rows of jobs left for good go, but for those with a run in flight.
    void dropRowsLeftForGood();
    void discard(ConnectionActionViewModel *model);

    JobConnectionsViewModel *m_list;
    ConnectionActionViewModel::Dependencies m_deps;
    // The job the open rows belong to.
    qint64 m_jobId = 0;
    Rows m_open;
    QHash<qint64, Rows> m_kept;
    // The job the list shows (or showed last) and the one it showed before that.
    qint64 m_shownJob = 0;
    qint64 m_wayBackJob = 0;
};
