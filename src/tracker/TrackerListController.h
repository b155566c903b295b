#pragma once

#include "core/Clock.h"
#include "core/KeyedListModel.h"
#include "core/TaskHandle.h"
#include "tracker/TrackerViewModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The tracker list column: the tracked jobs of one stage under a search field that filters
// as the user types and reloads after a pause, or, with no stage, the focus queue. Rows
// are plain maps for the screen; selecting one reports its job id. While shown it reloads
// on a change made in another tracker screen and on a final status change of any job.
class TrackerListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A stage word ("all", "backlog", "in_progress", …); empty: the focus queue.
    Q_PROPERTY(QString stage READ stage WRITE setStage NOTIFY stageChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    // The rows shown, changed row by row: tracked jobs, or focus items.
    Q_PROPERTY(RowListModel *rows READ rowsModel CONSTANT FINAL)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantMap emptyState READ emptyState NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 selectedJobId READ selectedJobId NOTIFY selectedJobIdChanged FINAL)

public:
    struct Dependencies
    {
        APIClient *apiClient = nullptr; // none: the shared client
        Clock *clock = nullptr; // none: the shared clock
        std::function<void(APIClient &, QList<qint64>, int)> prefetchDetails; // none: the real prefetch
        TrackerChangeNotifier *changes = nullptr; // none: the shared notifier
    };

    explicit TrackerListController(QObject *parent = nullptr);
    TrackerListController(Dependencies dependencies, QObject *parent = nullptr);
    ~TrackerListController() override;

    static constexpr std::chrono::milliseconds searchPause{280};

    QString stage() const { return m_stage ? TrackerStageFilters::rawValue(*m_stage) : QString(); }
    void setStage(const QString &stage);
    QString searchText() const { return m_viewModel->searchText(); }
    void setSearchText(const QString &text) { m_viewModel->setSearchText(text); }
    RowListModel *rowsModel() const { return m_rows; }
    bool showsPlaceholder() const;
    bool hasError() const { return m_viewModel->hasError(); }
    QString errorMessage() const { return m_viewModel->errorMessageText(); }
    QVariantMap emptyState() const;
    qint64 selectedJobId() const { return m_selectedJobId.value_or(-1); }
    TrackerViewModel &viewModel() const { return *m_viewModel; }

    // The screen is shown: report it, clear the selection and load the mode's rows.
    Q_INVOKABLE void appear();
    // The screen is gone: its pending reload is dropped, and changes made elsewhere no
    // longer reload it.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void select(qint64 jobId);
    // The window's tracked job went while the list stayed: no row stands selected beside an
    // empty detail, and the next click on the row it was opens it again.
    Q_INVOKABLE void clearSelection();
    // Return in the search field: reload at once (stage mode only).
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void retry();
    // The empty state's action: "Refresh", or "Clear search".
    Q_INVOKABLE void runEmptyAction();
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }

    // "Analyst, Acme, Backlog, Reminder due".
    static QString jobAccessibilityLabel(const TrackerJob &job);

signals:
    void stageChanged();
    void searchTextChanged();
    // The rows themselves changed (a load, the search text, the mode).
    void rowsChanged();
    // Loading, failure or the empty state changed; the rows did not.
    void stateChanged();
    void selectedJobIdChanged();
    // The selection moved to a row.
    void jobSelected(qint64 jobId);

private:
    void startLoad();
    void onJobStatusChanged(const QVariantMap &userInfo);
    void scheduleSearchReload();
    QCoro::Task<> debouncedReload(std::optional<TrackerStageFilter> stage, CancellationToken token);
    QVariantMap jobRow(const TrackerJob &job) const;
    QVariantMap focusRow(const TrackerFocusItem &item) const;
    void refreshRows();

    Clock *m_clock;
    std::unique_ptr<TrackerViewModel> m_viewModel;
    std::optional<TrackerStageFilter> m_stage;
    std::optional<qint64> m_selectedJobId;
    bool m_appeared = false;
    TaskHandle m_stageTask;
    TaskHandle m_searchTask;
    KeyedListModel<QVariantMap, QString> *m_rows = nullptr;
};
