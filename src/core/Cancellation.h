#pragma once

#include <QObject>

#include <memory>

// Shared flag of one cancellable piece of work. Copies observe the same flag; the
// notifier emits once when the work is cancelled so that awaits can wake early.
class CancellationNotifier : public QObject
{
    Q_OBJECT
signals:
    void cancelled();
};

class CancellationToken
{
public:
    CancellationToken();

    bool isCancelled() const;
    void cancel() const;
    const CancellationNotifier *notifier() const;

    // A token that never cancels, for callers with nothing to cancel.
    static CancellationToken none();

private:
    struct State
    {
        bool cancelled = false;
        CancellationNotifier notifier;
    };
    std::shared_ptr<State> m_state;
};
