#pragma once

#include "jobs/JobAction.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobUserStatus.h"
#include "net/APIError.h"
#include "core/Result.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class Clock;

// The one undoable action toast of the main window, fed by the job-detail pane's triage
// actions. It hides itself 5 seconds after it appeared unless a newer toast replaced it;
// only the toast on screen can be undone. Undo restores the job's previous status at once
// through the job-status events, asks the server to undo the action, then confirms the
// change or reverts it.
//
// A toast belongs to the sign-in it was made under: an undo after the session changed
// (sign-out, another account) is refused without a request. Main thread only.
class ActionToastCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool isActive READ isActive NOTIFY activeChanged FINAL)
    Q_PROPERTY(QString action READ activeActionValue NOTIFY activeChanged FINAL)
    Q_PROPERTY(QString title READ activeTitle NOTIFY activeChanged FINAL)
    Q_PROPERTY(qint64 serial READ activeSerial NOTIFY activeChanged FINAL)

public:
    struct ActiveToast
    {
        qint64 jobId = 0;
        JobAction action = JobAction::CheckLater;
        QString title;
        // Exactly as the job held it (Applying stays Applying); none for an open job.
        std::optional<JobUserStatus> previousStatus;
        qint64 serial = 0;

        bool operator==(const ActiveToast &) const = default;
    };

    using UndoRequest = std::function<QCoro::Task<Result<JobStatusResponse, APIError>>(qint64 jobId, JobAction action)>;
    struct Dependencies
    {
        // None: the shared REST client's job-status update.
        UndoRequest undoRequest;
        // The current sign-in's generation. None: the shared REST client's.
        std::function<quint64()> sessionGeneration;
        // Re-arms the apply follow-up of a job restored to check later, and cancels it for
        // any other restored status. None: nothing to re-arm.
        std::function<void(qint64 jobId)> scheduleFollowUp;
        std::function<void(qint64 jobId)> cancelFollowUp;
        // None: the shared clock.
        Clock *clock = nullptr;
    };

    static constexpr std::chrono::milliseconds displayDuration{5000};

    explicit ActionToastCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    static ActionToastCoordinator &shared();
    static ActionToastCoordinator *create(class QQmlEngine *, class QJSEngine *);

    const std::optional<ActiveToast> &active() const { return m_active; }
    void setActive(const std::optional<ActiveToast> &toast);
    bool isActive() const { return m_active.has_value(); }

    // Shows a toast in place of any current one; an undo action shows nothing.
    void present(qint64 jobId, JobAction action, const QString &title, std::optional<JobUserStatus> previousStatus);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void undo();

signals:
    void activeChanged();
    // An undo has put the job of `title` back, ahead of the service's answer: the toast is
    // gone, and the screen says what was undone.
    void undoStarted(const QString &title);

private:
    QString activeActionValue() const;
    QString activeTitle() const;
    qint64 activeSerial() const;
    quint64 currentSessionGeneration() const;

    QCoro::Task<> runUndo(qint64 jobId, JobAction action, std::optional<JobUserStatus> previousStatus,
                          QString operationID, quint64 sessionGeneration, QString title);
    static void revertFailedUndo(qint64 jobId, JobAction previousAction, const QString &operationID);

    Dependencies m_dependencies;
    std::optional<ActiveToast> m_active;
    // The sign-in the toast on screen was made under.
    quint64 m_activeSessionGeneration = 0;
    qint64 m_serialCounter = 0;
    TaskHandle m_dismissTask;
};
