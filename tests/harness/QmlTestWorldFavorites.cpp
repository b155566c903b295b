/*
 * Builds a favourite-companies step over a store and settings of its own, sharing the world's
 * client and clock, and returns it already shown.
 */
#include "harness/QmlTestWorld.h"

#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "state/AppState.h"

#include <QQmlEngine>

QObject *QmlTestWorld::makeFavoriteCompaniesStep()
{
    // The step and the store hold raw pointers, so users go before what they use: step, store,
    // then the settings replaced below.
    m_favoriteStep.reset();
    m_favoriteStepStore.reset();
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    m_favoriteStepDefaults.reset(UserDefaults::inMemory());
    AppState::Dependencies storeDeps;
    storeDeps.userDefaults = m_favoriteStepDefaults.get();
    storeDeps.apiClient = m_client.get();
    storeDeps.clock = m_clock.get();
    m_favoriteStepStore = std::make_unique<AppState>(storeDeps);
    m_favoriteStepStore->setOnboardingSessionId(QStringLiteral("qml-session"));
    FavoriteCompaniesStepViewModel::Dependencies deps;
    deps.store = m_favoriteStepStore.get();
    deps.api = m_client.get();
    deps.clock = m_clock.get();
    deps.preferences = [] { return JobPreferences(); };
    deps.selectionInitialized = [] { return true; };
    m_favoriteStep = std::make_unique<FavoriteCompaniesStepViewModel>(std::move(deps));
    // The unique_ptr stays the owner; without this, QML could also delete the parentless object an
    // invokable returns.
    QQmlEngine::setObjectOwnership(m_favoriteStep.get(), QQmlEngine::CppOwnership);
    m_favoriteStep->appear();
    return m_favoriteStep.get();
}
