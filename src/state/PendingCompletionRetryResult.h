#pragma once

#include <QObject>

#include <optional>

// The answer of one retry of the owed onboarding completion, shared by the retry and every
// caller that joined it. It outlives the store: when the store goes away mid-retry, the
// joined callers are still woken (with "not accepted") instead of waiting for ever.
class PendingCompletionRetryResult : public QObject
{
    Q_OBJECT
public:
    const std::optional<bool> &value() const { return m_value; }
    void finish(bool accepted)
    {
        if (m_value)
            return;
        m_value = accepted;
        emit finished();
    }

signals:
    void finished();

private:
    std::optional<bool> m_value;
};
