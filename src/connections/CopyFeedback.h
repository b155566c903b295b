#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Clock;

// A copy button's confirmation: "Copied" for 1.2 s after a copy. Every copy starts its own
// wait and none cancels an earlier one, so in a burst the face returns 1.2 s after the
// first. The waits end with the button.
class CopyFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool didCopy READ didCopy NOTIFY didCopyChanged FINAL)

public:
    explicit CopyFeedback(QObject *parent = nullptr);
    // `clock` none: the shared clock.
    CopyFeedback(Clock *clock, QObject *parent);
    ~CopyFeedback() override;

    bool didCopy() const { return m_didCopy; }
    // Puts `value` on the clipboard and shows "Copied".
    Q_INVOKABLE void copy(const QString &value);

signals:
    void didCopyChanged();

private:
    static QCoro::Task<> resetLater(QPointer<CopyFeedback> self, Clock *clock, CancellationToken cancel);
    void setDidCopy(bool value);

    Clock *m_clock = nullptr;
    bool m_didCopy = false;
    // Cancelled when the button goes, so no wait outlives it.
    CancellationToken m_lifetime;
};
