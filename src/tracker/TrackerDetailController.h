#pragma once

#include "core/Clock.h"
#include "core/KeyedListModel.h"
#include "core/TaskHandle.h"
#include "tracker/TrackerJob.h"
#include "tracker/TrackerJobDetailResponse.h"
#include "tracker/TrackerNotesEditor.h"
#include "tracker/TrackerRemindersEditor.h"
#include "tracker/TrackerTimelineResponse.h"
#include "tracker/TrackerViewModel.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The pane of one tracked job: header, stage selector, notes, reminders, event timeline
// and the posting link. It loads the job's detail and timeline in parallel, and again after
// every stage move and every change made in its editors, and, while shown, when the app
// tells of a final status change of its job.
//
// A new job clears what the pane showed, and answers that arrive for the job it showed
// before are dropped; of two loads of the same job, an answer older than one already shown
// is dropped too. A first load that fails shows its failure with Retry.
class TrackerDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 jobId READ jobId WRITE setJobId NOTIFY jobIdChanged FINAL)
    Q_PROPERTY(bool hasJob READ hasJob NOTIFY contentChanged FINAL)
    Q_PROPERTY(QVariantMap job READ jobDetails NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString loadFailureMessage READ loadFailureMessage NOTIFY contentChanged FINAL)
    // The stages a job can be moved to ({stage, title}), the same for every job: the pills
    // made of them outlive each move, and the one with the keys keeps them.
    Q_PROPERTY(QVariantList stageChoices READ stageChoices CONSTANT FINAL)
    // The stage word of the choice the job holds; empty when it holds none of them.
    Q_PROPERTY(QString selectedStage READ selectedStage NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool isUpdatingStage READ isUpdatingStage NOTIFY stageChanged FINAL)
    // Why the last stage move was refused; empty once a move succeeds or another job opens.
    Q_PROPERTY(QString stageFailureMessage READ stageFailureMessage NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool isLoadingTimeline READ isLoadingTimeline NOTIFY timelineChanged FINAL)
    // The events, newest first, changed row by row.
    Q_PROPERTY(RowListModel *timelineRows READ timelineModel CONSTANT FINAL)
    Q_PROPERTY(TrackerNotesEditor *notes READ notes CONSTANT FINAL)
    Q_PROPERTY(TrackerRemindersEditor *reminders READ reminders CONSTANT FINAL)

public:
    struct Dependencies
    {
        APIClient *apiClient = nullptr; // none: the shared client
        Clock *clock = nullptr; // none: the shared clock
        std::function<void(APIClient &, QList<qint64>, int)> prefetchDetails; // none: the real prefetch
        // Records that a tracked job was opened; none: the shared application store.
        std::function<void()> recordFirstTrackedJobOpened;
        TrackerChangeNotifier *changes = nullptr; // none: the shared notifier
    };

    explicit TrackerDetailController(QObject *parent = nullptr);
    TrackerDetailController(Dependencies dependencies, QObject *parent = nullptr);
    ~TrackerDetailController() override;

    qint64 jobId() const { return m_jobId; }
    void setJobId(qint64 jobId);
    bool hasJob() const { return m_job.has_value(); }
    const std::optional<TrackerJob> &job() const { return m_job; }
    QVariantMap jobDetails() const;
    bool loadFailed() const { return m_loadFailed; }
    QString loadFailureMessage() const { return m_loadFailureMessage; }
    static QVariantList stageChoices();
    QString selectedStage() const;
    bool isUpdatingStage() const { return m_stageMovesInFlight.contains(m_jobId); }
    QString stageFailureMessage() const { return m_stageFailureMessage; }
    // Only loads of the job shown count: a previous job's slow requests keep no skeleton up.
    bool isLoadingTimeline() const { return m_loadsInFlight.contains(m_jobId); }
    RowListModel *timelineModel() const { return m_timelineRows; }
    const QList<TrackerTimelineEvent> &timelineEvents() const { return m_events; }
    TrackerNotesEditor *notes() const { return m_notes.get(); }
    TrackerRemindersEditor *reminders() const { return m_reminders.get(); }
    TrackerViewModel &viewModel() const { return *m_viewModel; }

    // The pane is shown (or shows another job): record it and load everything.
    Q_INVOKABLE void appear();
    // The pane is gone: its load is dropped, and status changes made elsewhere no longer
    // reload it.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void retry();
    // A stage word of the selector ("backlog", "applied", "discarded").
    Q_INVOKABLE void selectStage(const QString &stage);
    // Through the link gate; false when the address is refused.
    Q_INVOKABLE bool openInBrowser() const;

    // Reloads the detail and the timeline of the current job.
    QCoro::Task<> loadAll();

signals:
    void jobIdChanged();
    void contentChanged();
    void stageChanged();
    void timelineChanged();

private:
    // Loads the current job's detail and timeline in place of the load under way.
    void startLoad();
    QCoro::Task<> loadJob(qint64 jobId, CancellationToken token);
    void onJobStatusChanged(const QVariantMap &userInfo);
    QCoro::Task<> moveThenReload(qint64 jobId, TrackerStageFilter stage);
    void applyDetail(const Result<TrackerJobDetailResponse, APIError> &reply, quint64 serial);
    void applyTimeline(const Result<TrackerTimelineResponse, APIError> &reply, quint64 serial);
    void clearContent();
    void endStageMove(qint64 jobId);
    std::optional<QString> currentStage() const;
    void refreshTimelineRows();

    APIClient *m_api;
    Clock *m_clock;
    std::function<void()> m_recordOpened;
    std::unique_ptr<TrackerViewModel> m_viewModel;
    std::unique_ptr<TrackerNotesEditor> m_notes;
    std::unique_ptr<TrackerRemindersEditor> m_reminders;
    qint64 m_jobId = -1;
    bool m_appeared = false;
    std::optional<TrackerJob> m_job;
    bool m_loadFailed = false;
    QString m_loadFailureMessage;
    QList<TrackerTimelineEvent> m_events;
    // Job id → loads under way for it.
    QHash<qint64, int> m_loadsInFlight;
    // Every load is numbered; what was shown came from these loads.
    quint64 m_loadSerial = 0;
    quint64 m_shownDetailSerial = 0;
    quint64 m_shownTimelineSerial = 0;
    // Jobs whose stage move has not yet ended with its answer and reload: their pills stay
    // off, also when the pane left the job and came back or was shown again meanwhile.
    QSet<qint64> m_stageMovesInFlight;
    QString m_stageFailureMessage;
    std::optional<QString> m_stageOverride;
    TaskHandle m_appearTask;
    KeyedListModel<QVariantMap, QString> *m_timelineRows = nullptr;
};
