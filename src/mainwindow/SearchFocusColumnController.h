#pragma once

#include "core/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;
class SearchFocusWorkspaceViewModel;
class SidebarViewModel;

Q_MOC_INCLUDE("preferences/SearchFocusWorkspaceViewModel.h")
Q_MOC_INCLUDE("sidebar/SidebarViewModel.h")
Q_MOC_INCLUDE("state/AppState.h")

// The search focus workspace column's ties to the rest of the window: each time it is
// shown it loads the workspace; while shown it turns the app-wide triage notifications
// into the workspace's triage operations and reloads on a filter or feed-preference change;
// it keeps the sidebar's selection and detail job in step with the list and records the
// jobs opened from it. A hidden column hears nothing. Main thread only.
class SearchFocusColumnController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchFocusWorkspaceViewModel *workspace READ workspace WRITE setWorkspace NOTIFY dependenciesChanged FINAL)
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar WRITE setSidebar NOTIFY dependenciesChanged FINAL)
    // None: the shared store.
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY dependenciesChanged FINAL)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)

public:
    explicit SearchFocusColumnController(QObject *parent = nullptr);
    ~SearchFocusColumnController() override;

    SearchFocusWorkspaceViewModel *workspace() const { return m_workspace; }
    void setWorkspace(SearchFocusWorkspaceViewModel *workspace);
    SidebarViewModel *sidebar() const { return m_sidebar; }
    void setSidebar(SidebarViewModel *sidebar);
    AppState *appState() const;
    void setAppState(AppState *appState);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // A click on a result row: records the tap when a search narrows the list, then selects
    // and opens the job.
    Q_INVOKABLE void openResult(qint64 jobId);
    Q_INVOKABLE bool isSelected(const QVariant &jobId) const;
    // A row's "Open in Browser": the job's listing through the link gate; false when the
    // job is not listed, has no address or the gate refuses it.
    Q_INVOKABLE bool openInBrowser(qint64 jobId) const;

    void handleJobStatusChange(const QVariantMap &userInfo);
    void handleActionReverted(const QVariantMap &userInfo);
    void handleActionConfirmed(const QVariantMap &userInfo);
    void handleFilterChange();

signals:
    void dependenciesChanged();
    void shownChanged();

private:
    void appear();
    void disappear();
    void reconcileDetailChange(std::optional<qint64> detail, bool protect);
    void reconcileJobsUpdate();
    void onSelectedJobChanged();
    void writeSelection(std::optional<qint64> selected, std::optional<qint64> detail);
    void rewire();

    QPointer<SearchFocusWorkspaceViewModel> m_workspace;
    QPointer<SidebarViewModel> m_sidebar;
    QPointer<AppState> m_appState;
    bool m_shown = false;
    QList<qint64> m_lastJobIds;
    std::optional<qint64> m_pushProtectedDetailJobId;
    std::optional<qint64> m_lastSelectedJobId;
    TaskHandle m_appearTask;
    QList<QMetaObject::Connection> m_modelConnections;
    QList<QMetaObject::Connection> m_shownConnections;
};
