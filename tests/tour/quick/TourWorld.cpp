/*
 * Builds the store and main window model that the tour's Quick tests drive from QML, and collects
 * analytics events in one list for them to read. `makeStore` comes before `makeMainViewModel`,
 * which is built over the current store; both run on the one clock that `advanceClock` moves.
 * Adding or clearing events emits `eventsChanged`, which makes QML bindings on `eventNames` read
 * the list again.
 */
#include "TourWorld.h"

#include "mainwindow/MainViewModel.h"
#include "state/AppState.h"
#include "ui/MotionPreferences.h"

#include <QQmlEngine>
#include <QTest>
#include <QWindow>

TourWorld::TourWorld(QObject *parent)
    : QObject(parent)
{
    if (!m_client.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false))
        qFatal("the tour world's client takes no sign-in");
    AnalyticsService::shared().setDebugEventSink([this](const QString &name, const QVariantMap &properties) {
        m_client.events.append({name, properties});
        emit eventsChanged();
    });
}

TourWorld::~TourWorld() = default;

QStringList TourWorld::eventNames() const
{
    QStringList names;
    for (const auto &event : m_client.events)
        names.append(event.name);
    return names;
}

QObject *TourWorld::makeStore(const QVariantMap &stored)
{
    // Torn down from the user to the used: the model points to the store, and the store to its
    // defaults. Replacing the defaults first would leave the old store with a dangling pointer.
    m_shell.reset();
    m_store.reset();
    m_storeDefaults.reset(UserDefaults::inMemory());
    AppState::Dependencies dependencies;
    dependencies.userDefaults = m_storeDefaults.get();
    dependencies.clock = &m_clock;
    m_store = std::make_unique<AppState>(std::move(dependencies));
    // Without this key the store keeps its own initial value. The two keys below are written
    // either way, a missing one as false or 0.
    if (stored.contains(QStringLiteral("onboarded")))
        m_store->setIsOnboarded(stored.value(QStringLiteral("onboarded")).toBool());
    m_store->setFeatureTutorialCompleted(stored.value(QStringLiteral("featureTutorialCompleted")).toBool());
    m_store->setFeatureTutorialVersionSeen(stored.value(QStringLiteral("featureTutorialVersionSeen")).toInt());
    // An object without a parent that an invokable returns would otherwise belong to the QML
    // engine, whose garbage collector could delete it while the `unique_ptr` still owns it.
    QQmlEngine::setObjectOwnership(m_store.get(), QQmlEngine::CppOwnership);
    return m_store.get();
}

QObject *TourWorld::makeMainViewModel()
{
    m_shell.reset();
    m_shellDefaults.reset(UserDefaults::inMemory());
    MainViewModel::Dependencies dependencies;
    dependencies.apiClient = m_client.client.get();
    dependencies.appState = m_store.get();
    dependencies.defaults = m_shellDefaults.get();
    dependencies.clock = &m_clock;
    dependencies.isUnitTestHost = true;
    dependencies.uiTestMode = QStringLiteral("tutorial-invitation");
    m_shell = std::make_unique<MainViewModel>(dependencies);
    QQmlEngine::setObjectOwnership(m_shell.get(), QQmlEngine::CppOwnership);
    return m_shell.get();
}

QVariantList TourWorld::eventsNamed(const QString &name) const
{
    QVariantList found;
    for (const auto &event : m_client.eventsNamed(name))
        found.append(event.properties);
    return found;
}

void TourWorld::clearEvents()
{
    m_client.events.clear();
    emit eventsChanged();
}

void TourWorld::advanceClock(int milliseconds)
{
    m_clock.advance(std::chrono::milliseconds(milliseconds));
}

void TourWorld::setReducedMotion(bool reduced)
{
    MotionPreferences::shared().setReduceMotion(reduced);
}

bool TourWorld::activate(QObject *window)
{
    auto *shown = qobject_cast<QWindow *>(window);
    if (!shown)
        return false;
    shown->requestActivate();
    return QTest::qWaitForWindowActive(shown);
}

void TourWorld::keyClickIn(QObject *window, int key, int modifiers)
{
    if (auto *shown = qobject_cast<QWindow *>(window))
        QTest::keyClick(shown, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}
