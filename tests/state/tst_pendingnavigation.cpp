/*
 * Checks how AppState holds one pending navigation with an optional toast, from staging until it
 * is drained. Staging replaces whatever was held, cleans the toast and, for most of the targets
 * tried here, raises a flag that makes the main shell appear. Draining hands back the navigation
 * and toast together and clears both, but leaves the flag. The tests build a store over in-memory
 * defaults, call it directly and read its state and change signals, so no server or event loop is
 * involved.
 */
#include "harness/TestRegistry.h"
#include "state/StoreFactory.h"
#include "state/AppState.h"
#include "core/UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using OptText = std::optional<QString>;

class TestPendingNavigation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and data row, so no stored state passes from one
    // to the next. The defaults are a member because the store is given a bare pointer to them and
    // must not outlive them.
    void init() { m_defaults.reset(UserDefaults::inMemory()); }

    void toastIsNormalised_data();
    void toastIsNormalised();
    void infoMessageCarriesNoToastAndKeepsShellFlag();
    void completionBridgeKeepsPriority();
    void equalStagingNotifiesOnce();
    void stagedAndDrainedOnce();
    void laterStagingReplacesEarlier();
    void equality();

private:
    std::unique_ptr<UserDefaults> m_defaults;
};

void TestPendingNavigation::toastIsNormalised_data()
{
    QTest::addColumn<OptText>("toast");
    QTest::addColumn<OptText>("staged");
    QTest::newRow("none") << OptText() << OptText();
    // A toast of nothing but whitespace becomes no toast at all, not an empty string.
    QTest::newRow("blank") << OptText(" \n  \t") << OptText();
    QTest::newRow("trimmed, inner spaces kept") << OptText("\n  Open  this job \n") << OptText("Open  this job");
}

void TestPendingNavigation::toastIsNormalised()
{
    QFETCH(OptText, toast);
    QFETCH(OptText, staged);
    auto store = makeStore(m_defaults.get());
    store->stagePendingNavigation(PendingNavigation::jobsInbox(), toast);
    QCOMPARE(store->pendingInfoToast(), staged);
    QVERIFY(store->hasEnteredMainShellFromPushNavigation());
    QVERIFY(store->shouldPresentMainShell());
}

// An info message drops the toast passed beside it and does not count as entering the shell,
// unlike the jobs inbox target above.
void TestPendingNavigation::infoMessageCarriesNoToastAndKeepsShellFlag()
{
    auto store = makeStore(m_defaults.get());
    store->stagePendingNavigation(PendingNavigation::infoMessage("Test notification"), QString("extra"));
    QVERIFY(store->pendingNavigation() == PendingNavigation::infoMessage("Test notification"));
    QVERIFY(!store->pendingInfoToast());
    QVERIFY(!store->hasEnteredMainShellFromPushNavigation());
    QVERIFY(!store->shouldPresentMainShell());
}

// While the onboarding bridge is pending, the navigation is kept but the shell flag stays down.
// Staging the same job again once the bridge is gone raises the flag, so an equal navigation must
// not make staging return before the flag is handled.
void TestPendingNavigation::completionBridgeKeepsPriority()
{
    auto store = makeStore(m_defaults.get());
    store->setHasPendingOnboardingCompletionBridge(true);
    store->stagePendingNavigation(PendingNavigation::job(42));
    QVERIFY(store->pendingNavigation() == PendingNavigation::job(42));
    QVERIFY(!store->hasEnteredMainShellFromPushNavigation());
    store->setHasPendingOnboardingCompletionBridge(false);
    store->stagePendingNavigation(PendingNavigation::job(42));
    QVERIFY(store->hasEnteredMainShellFromPushNavigation());
    QVERIFY(!store->featureTutorialCompleted());
    QVERIFY(store->shouldPresentMainShell());
}

void TestPendingNavigation::equalStagingNotifiesOnce()
{
    auto store = makeStore(m_defaults.get());
    QSignalSpy spy(store.get(), &AppState::pendingNavigationChanged);
    QStringList order;
    // The lambdas run directly inside the emitting call, so the list records the true order: by
    // the time navigation listeners run, the shell flag has already been announced.
    connect(store.get(), &AppState::hasEnteredMainShellFromPushNavigationChanged, this, [&] { order << "flag"; });
    connect(store.get(), &AppState::pendingNavigationChanged, this, [&] { order << "navigation"; });
    connect(store.get(), &AppState::pendingInfoToastChanged, this, [&] { order << "toast"; });
    store->stagePendingNavigation(PendingNavigation::job(42, QString("https://x/42")), QString("hi"));
    QCOMPARE(order, (QStringList{"flag", "navigation", "toast"}));
    store->stagePendingNavigation(PendingNavigation::job(42, QString("https://x/42")), QString("hi"));
    QCOMPARE(spy.count(), 1);
    // The same job id without its link is a different navigation, so this one does notify.
    store->stagePendingNavigation(PendingNavigation::job(42));
    QCOMPARE(spy.count(), 2);
}

void TestPendingNavigation::stagedAndDrainedOnce()
{
    auto store = makeStore(m_defaults.get());
    QSignalSpy spy(store.get(), &AppState::pendingNavigationChanged);
    // Draining an empty store returns nothing and emits no signal.
    QVERIFY(!store->drainPendingNavigation());
    QCOMPARE(spy.count(), 0);

    store->stagePendingNavigation(PendingNavigation::company(7), QString("Opened from a notification"));
    const auto drained = store->drainPendingNavigation();
    QVERIFY(drained);
    QVERIFY(drained->navigation == PendingNavigation::company(7));
    QCOMPARE(drained->infoToast, OptText("Opened from a notification"));
    QVERIFY(!store->pendingNavigation());
    QVERIFY(!store->pendingInfoToast());
    QVERIFY(!store->drainPendingNavigation());
    // The shell flag outlives the drain.
    QVERIFY(store->shouldPresentMainShell());
}

void TestPendingNavigation::laterStagingReplacesEarlier()
{
    auto store = makeStore(m_defaults.get());
    store->stagePendingNavigation(PendingNavigation::job(1), QString("first"));
    // Staged without a toast, which must also remove "first"; otherwise the company would open
    // under the job's message.
    store->stagePendingNavigation(PendingNavigation::company(2));
    const auto drained = store->drainPendingNavigation();
    QVERIFY(drained->navigation == PendingNavigation::company(2));
    QVERIFY(!drained->infoToast);
}

void TestPendingNavigation::equality()
{
    QVERIFY(PendingNavigation::job(1) == PendingNavigation::job(1));
    QVERIFY(!(PendingNavigation::job(1) == PendingNavigation::job(1, QString("u"))));
    QVERIFY(!(PendingNavigation::job(1, QString("u")) == PendingNavigation::job(1, QString("v"))));
    QVERIFY(!(PendingNavigation::job(1) == PendingNavigation::company(1)));
    QVERIFY(PendingNavigation::jobsInbox() == PendingNavigation::jobsInbox());
    QVERIFY(!(PendingNavigation::infoMessage("a") == PendingNavigation::infoMessage("b")));
}

PELLORA_TEST_GUILESS_MAIN(TestPendingNavigation)
#include "tst_pendingnavigation.moc"
