/*
 * Copies text to the clipboard and raises a flag that a timed coroutine lowers again.
 */
#include "connections/CopyFeedback.h"

#include "core/Clock.h"
#include "ui/Clipboard.h"

#include <chrono>

CopyFeedback::CopyFeedback(QObject *parent)
    : CopyFeedback(nullptr, parent)
{
}

CopyFeedback::CopyFeedback(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

CopyFeedback::~CopyFeedback() { m_lifetime.cancel(); }

void CopyFeedback::copy(const QString &value)
{
    Clipboard::copyText(value);
    setDidCopy(true);
    (void)resetLater(QPointer(this), m_clock ? m_clock : &Clock::shared(), m_lifetime);
}

QCoro::Task<> CopyFeedback::resetLater(QPointer<CopyFeedback> self, Clock *clock, CancellationToken cancel)
{
    auto wait = clock->sleep(std::chrono::milliseconds(1200), cancel);
    co_await wait;
    if (self && !cancel.isCancelled())
        self->setDidCopy(false);
}

void CopyFeedback::setDidCopy(bool value)
{
    // With copies at 0 and 0.8 s, the first wait lowers the flag at 1.2 s, and the second finds it
    // already down at 2.0 s and emits nothing.
    if (m_didCopy == value)
        return;
    m_didCopy = value;
    emit didCopyChanged();
}
