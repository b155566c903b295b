/*
 * Records which account, onboarding session and reset generation the store has, and later tells
 * whether all three still match.
 */
#include "state/OnboardingOwner.h"

#include "state/AppState.h"

OnboardingOwner OnboardingOwner::of(AppState &store)
{
    OnboardingOwner owner;
    owner.m_store = &store;
    owner.m_accountId = store.currentAuthenticatedAccountId();
    owner.m_onboardingSessionId = store.onboardingSessionId();
    owner.m_resetGeneration = store.resetGeneration();
    return owner;
}

AppState *OnboardingOwner::store() const
{
    return m_store.data();
}

bool OnboardingOwner::holds() const
{
    // The generation shows a reset even when the same account is signed in again.
    return m_store && m_store->resetGeneration() == m_resetGeneration
        && m_store->currentAuthenticatedAccountId() == m_accountId
        && m_store->onboardingSessionId() == m_onboardingSessionId;
}
