/*
 * Copies of a token share one state holding flag and notifier, so cancelling through a const copy
 * reaches them all.
 */
#include "core/Cancellation.h"

CancellationToken::CancellationToken() : m_state(std::make_shared<State>()) {}

bool CancellationToken::isCancelled() const { return m_state->cancelled; }

void CancellationToken::cancel() const
{
    if (m_state->cancelled)
        return;
    // Set before the signal, so woken slots already see the cancellation.
    m_state->cancelled = true;
    emit m_state->notifier.cancelled();
}

const CancellationNotifier *CancellationToken::notifier() const { return &m_state->notifier; }

CancellationToken CancellationToken::none() { return CancellationToken(); }
