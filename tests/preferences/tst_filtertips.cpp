/*
 * Checks when usage tips may appear: which are eligible, how configuration gates display, how
 * displays are spaced and how dismissals persist. The test functions share a fixture of store,
 * clock and tip centre, which init() rebuilds before each of them, so no dismissal or display
 * carries over. The clock moves only through advance(), which makes the one-week spacing testable
 * to the second. Persistence is checked by building a second centre over the same stored data.
 */
#include "harness/TestRegistry.h"
#include "core/UITestMode.h"
#include "core/ManualClock.h"
#include "ui/TipCenter.h"
#include "core/UserDefaults.h"
#include "preferences/FunctionFilterTip.h"
#include "preferences/KeyboardShortcutTip.h"
#include "preferences/StatusFilterTip.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

class TestFilterTips : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;
    std::unique_ptr<ManualClock> m_clock;
    // Declared after the store and clock it is built on, so it is destroyed before them.
    std::unique_ptr<TipCenter> m_center;

    TipCenter &center() { return *m_center; }

private slots:
    void init()
    {
        m_store.reset(UserDefaults::inMemory());
        m_clock = std::make_unique<ManualClock>();
        m_center = std::make_unique<TipCenter>(*m_store, *m_clock);
        // The flag is static and outlives the fixture. A failed check returns from its test at
        // once and could leave it set to true, so it is put back here.
        UITestMode::setUnitTestHost(false);
    }

    void texts()
    {
        QCOMPARE(FunctionFilterTip().title(), "Filter by Role");
        QCOMPARE(StatusFilterTip().image(), "checkmark.circle");
        QVERIFY(KeyboardShortcutTip().message().startsWith("Press A for Applied, S for Check Later"));
        QCOMPARE(StatusFilterTip::hasPerformedJobActionName(), "+hasPerformedJobAction");
    }

    // Eligibility depends on the recorded job action for the status tip, while the other two tips
    // qualify from the start. configure() matters for the shouldDisplay() check at the end.
    void statusTipWaitsForTheFirstJobAction()
    {
        center().configure(TipCenter::DisplayFrequency::Weekly);
        const StatusFilterTip status;
        QVERIFY(!StatusFilterTip::hasPerformedJobAction(center()));
        QVERIFY(!center().isEligible(status));
        QVERIFY(center().isEligible(FunctionFilterTip()));
        QVERIFY(center().isEligible(KeyboardShortcutTip()));

        StatusFilterTip::setHasPerformedJobAction(true, center());
        QVERIFY(center().isEligible(status));
        QVERIFY(center().shouldDisplay(status));
    }

    void eligibilitySurvivesARestart()
    {
        QTemporaryDir dir;
        // The inner scope destroys the first store and centre before the file is opened again, so
        // the flag can reach the second pair only through tips.json. The relaunched centre is not
        // configured, since eligibility does not need that.
        const QString path = dir.filePath("tips.json");
        {
            UserDefaults store(path);
            TipCenter first(store, *m_clock);
            StatusFilterTip::setHasPerformedJobAction(true, first);
        }
        UserDefaults store(path);
        TipCenter relaunched(store, *m_clock);
        QVERIFY(relaunched.isEligible(StatusFilterTip()));
    }

    void nothingShowsBeforeConfiguration()
    {
        QVERIFY(!center().shouldDisplay(FunctionFilterTip()));
        QVERIFY(center().configure(TipCenter::DisplayFrequency::Weekly));
        // The first configuration stands: a second call returns false, even with another
        // frequency.
        QVERIFY(!center().configure(TipCenter::DisplayFrequency::Immediate));
        QVERIFY(center().shouldDisplay(FunctionFilterTip()));
    }

    void oneTipPerWeek()
    {
        center().configure(TipCenter::DisplayFrequency::Weekly);
        const FunctionFilterTip function;
        const KeyboardShortcutTip keyboard;
        center().recordDisplay(function);
        QVERIFY(center().shouldDisplay(function)); // the tip on screen stays
        QVERIFY(!center().shouldDisplay(keyboard));
        // One second short of 168 hours still blocks the other tip. The next second completes the
        // week and frees it, so the boundary itself counts as elapsed.
        m_clock->advance(std::chrono::hours(24 * 7) - 1s);
        QVERIFY(!center().shouldDisplay(keyboard));
        m_clock->advance(1s);
        QVERIFY(center().shouldDisplay(keyboard));
    }

    void dismissalIsRemembered()
    {
        center().configure(TipCenter::DisplayFrequency::Weekly);
        const KeyboardShortcutTip keyboard;
        center().invalidate(keyboard);
        QVERIFY(!center().isEligible(keyboard));
        // This centre can learn of the dismissal only from the shared store. The last check shows
        // that dismissing one tip neither hides the others nor uses up the weekly slot.
        TipCenter again(*m_store, *m_clock);
        again.configure(TipCenter::DisplayFrequency::Weekly);
        QVERIFY(again.isInvalidated(keyboard));
        QVERIFY(!again.shouldDisplay(keyboard));
        QVERIFY(again.shouldDisplay(FunctionFilterTip()));
    }

    void launchConfiguresWeeklyExceptInAUnitTestHost()
    {
        UITestMode::setUnitTestHost(true);
        TipCenter::configureForLaunch(center());
        QVERIFY(!center().isConfigured());

        UITestMode::setUnitTestHost(false);
        TipCenter::configureForLaunch(center());
        QVERIFY(center().isConfigured());
        TipCenter::configureForLaunch(center()); // a second call changes nothing and does not fail
        center().recordDisplay(FunctionFilterTip());
        // Six days are 144 of the 168 hours, so a tip held back here shows that the launch chose
        // weekly spacing and not a shorter one.
        m_clock->advance(std::chrono::hours(24 * 6));
        QVERIFY(!center().shouldDisplay(KeyboardShortcutTip()));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestFilterTips)
#include "tst_filtertips.moc"
