#pragma once

#include "core/SharedTask.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

// Runs one account catch-up at a time. A newer run cancels the running one and waits for
// it to end before it starts; a run overtaken while it waits never starts. Runs are
// compared by id, never locked. Main thread only.
class AccountCatchUpTaskCoordinator : public QObject
{
    Q_OBJECT
public:
    // The catch-up itself; it checks its token after every suspension.
    using Operation = std::function<QCoro::Task<>(CancellationToken)>;

    explicit AccountCatchUpTaskCoordinator(QObject *parent = nullptr);

    // Makes `operation` the only catch-up. Returns when it has finished, or as soon as this
    // run is found to be superseded. Cancelling `caller` while the operation runs does not
    // cancel the operation.
    QCoro::Task<> run(Operation operation, CancellationToken caller = CancellationToken::none());

    // Forgets the current run and cancels its task, which stays referenced until the next run.
    void cancel();

    bool hasTask() const { return m_task.has_value(); }
    const std::optional<QUuid> &operationID() const { return m_operationID; }

private:
    struct Running
    {
        CancellationToken token;
        SharedTask<bool> task;
    };

    static QCoro::Task<bool> invoke(Operation operation, CancellationToken token);

    std::optional<Running> m_task;
    std::optional<QUuid> m_operationID;
};
