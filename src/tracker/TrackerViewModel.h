#pragma once

#include "core/Cancellation.h"
#include "net/APIClient.h"
#include "tracker/TrackerFocusItem.h"
#include "tracker/TrackerJob.h"
#include "tracker/TrackerReminderAction.h"
#include "tracker/TrackerChangeNotifier.h"
#include "tracker/TrackerStageFilter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The state of one tracker screen: the tracked jobs of a stage or the focus queue, the
// search text that filters them, and the stage moves, notes and reminders sent from it.
// Failures end up as one message; every success is reported to analytics.
//
// Loads are not numbered. A load whose caller cancelled it applies nothing, and one that
// a later load has already answered for (superseded) applies nothing either; a failure
// applies only while no later load is under way, and fresh rows clear any message, so an
// old failure never covers fresh rows.
class TrackerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged FINAL)

public:
    struct Dependencies
    {
        // None: APIClient::shared().
        APIClient *apiClient = nullptr;
        // Warms the client's job-detail cache; none: the job endpoints' prefetch.
        std::function<void(APIClient &, QList<qint64>, int)> prefetchDetails;
        // Told of every accepted change; none: the shared notifier.
        TrackerChangeNotifier *changes = nullptr;

        // The same services, taken from a screen controller's dependencies.
        template<typename Given>
        static Dependencies from(const Given &given)
        {
            return Dependencies{given.apiClient, given.prefetchDetails, given.changes};
        }
    };

    explicit TrackerViewModel(QObject *parent = nullptr);
    explicit TrackerViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~TrackerViewModel() override;

    APIClient &apiClient() const { return *m_api; }
    const QList<TrackerJob> &jobs() const { return m_jobs; }
    const QList<TrackerFocusItem> &focusItems() const { return m_focusItems; }
    bool isLoading() const { return m_isLoading; }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    TrackerStageFilter currentStage() const { return m_currentStage; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    void setErrorMessage(std::optional<QString> message);

    // The loaded jobs whose title, else company, contains the search text, ignoring case.
    QList<TrackerJob> filteredJobs() const;

    // No stage: the stage of the last successful load.
    QCoro::Task<> loadJobs(std::optional<TrackerStageFilter> stage = std::nullopt,
                           CancellationToken token = CancellationToken::none());
    QCoro::Task<> loadFocus(CancellationToken token = CancellationToken::none());
    // On success tells the app the job's status changed (also when this model is gone by
    // then) and reloads the current stage's list; returns whether the move was accepted (a
    // failure also sets the message).
    QCoro::Task<bool> moveStage(qint64 jobId, TrackerStageFilter stage, std::optional<QString> discardReason);
    // Each returns whether the change was accepted; a failure also sets the message.
    QCoro::Task<bool> createNote(qint64 jobId, QString text);
    QCoro::Task<bool> updateNote(qint64 noteId, QString text);
    QCoro::Task<bool> deleteNote(qint64 noteId);
    QCoro::Task<bool> createReminder(qint64 jobId, QDateTime dueAt, std::optional<QString> title);
    QCoro::Task<bool> updateReminder(qint64 reminderId, TrackerReminderAction action,
                                     std::optional<QDateTime> snoozedUntil);

signals:
    void jobsChanged();
    void focusItemsChanged();
    void isLoadingChanged();
    void searchTextChanged();
    void currentStageChanged();
    void errorMessageChanged();

private:
    // One load in flight; set when a later load of the same list has answered.
    struct LoadTicket
    {
        bool superseded = false;
    };
    using Tickets = QList<std::shared_ptr<LoadTicket>>;

    std::shared_ptr<LoadTicket> beginLoad(Tickets &tickets);
    // Drops the ticket; true when its result may still be applied. `answered`: it brought
    // fresh rows, which supersede every load started before it.
    bool finishLoad(Tickets &tickets, const std::shared_ptr<LoadTicket> &ticket, bool cancelled, bool answered);
    // True on "success"; otherwise sets the message (a stale session sets none).
    template<typename Reply>
    bool settle(const Result<Reply, APIError> &reply, const QString &fallback);
    void refreshLoading();
    void prefetch(QList<qint64> ids, int limit);
    // The reply's own error text, else the fallback.
    void fail(const std::optional<QString> &serverError, const QString &fallback);

    APIClient *m_api;
    std::function<void(APIClient &, QList<qint64>, int)> m_prefetchDetails;
    TrackerChangeNotifier *m_changes;
    QList<TrackerJob> m_jobs;
    QList<TrackerFocusItem> m_focusItems;
    bool m_isLoading = false;
    QString m_searchText;
    TrackerStageFilter m_currentStage = TrackerStageFilter::All;
    std::optional<QString> m_errorMessage;
    Tickets m_stageLoads;
    Tickets m_focusLoads;
};
