/*
 * Checks three sets of main window rules by calling their static functions directly, without
 * building a window: how the sidebar's collapsed state is stored and mapped to columns, when the
 * apply card shows, and which texts name a tutorial sheet. Table-driven tests come in pairs: Qt
 * Test runs the slot ending in _data first, then the test body once per row, which reads its
 * columns by name with QFETCH.
 */
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "mainwindow/ApplyConfirmationOverlayVisibility.h"
#include "mainwindow/FeatureTutorialSheet.h"
#include "mainwindow/SidebarNavigationPolicy.h"

#include <QTest>

using ColumnVisibility = SidebarNavigationPolicy::ColumnVisibility;

// Q_OBJECT in a .cpp file needs the generated .moc included at the end, or the class does not
// link.
class TestMainWindowPolicies : public QObject
{
    Q_OBJECT

private slots:
    // What the store holds before the first read → the answer and what it holds after.
    void collapsedFlagMigratesFromTheLegacyKeyOnce_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("legacy");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QVariant>("storedAfter");
        // An invalid QVariant stands for an absent key, both before and after the read.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << false << QVariant();
        QTest::newRow("legacy compact migrates") << QVariant() << QVariant("compact") << true << QVariant(true);
        QTest::newRow("legacy other value") << QVariant() << QVariant("regular") << false << QVariant();
        QTest::newRow("new key wins over legacy") << QVariant(false) << QVariant("compact") << false << QVariant(false);
        QTest::newRow("new key collapsed") << QVariant(true) << QVariant() << true << QVariant(true);
    }
    void collapsedFlagMigratesFromTheLegacyKeyOnce()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, legacy);
        QFETCH(bool, collapsed);
        QFETCH(QVariant, storedAfter);
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        // Writing only valid values keeps an absent key truly absent, which is the state that
        // makes the legacy key count.
        if (stored.isValid())
            defaults->setValue(SidebarNavigationPolicy::collapsedStorageKey(), stored);
        if (legacy.isValid())
            defaults->setValue(SidebarNavigationPolicy::legacyPresentationStorageKey(), legacy);

        // This read comes first because it does the migration: with only "compact" stored it
        // answers true and leaves true under the new key for the next check.
        QCOMPARE(SidebarNavigationPolicy::isCollapsed(*defaults), collapsed);
        QCOMPARE(defaults->value(SidebarNavigationPolicy::collapsedStorageKey()), storedAfter);
        // The legacy key is never removed or rewritten.
        QCOMPARE(defaults->value(SidebarNavigationPolicy::legacyPresentationStorageKey()), legacy);
        // Runs on the already migrated store, so a row that started from the legacy key is now
        // answered from the new one.
        QCOMPARE(SidebarNavigationPolicy::initialColumnVisibility(*defaults),
                 collapsed ? ColumnVisibility::DetailOnly : ColumnVisibility::All);
    }

    void columnVisibilityFollowsTheSplit()
    {
        QCOMPARE(SidebarNavigationPolicy::columnVisibility(false, false), ColumnVisibility::All);
        QCOMPARE(SidebarNavigationPolicy::columnVisibility(false, true), ColumnVisibility::All);
        // The second argument matters only once the first is true; it then picks between hiding
        // the sidebar alone and leaving just the detail.
        QCOMPARE(SidebarNavigationPolicy::columnVisibility(true, false), ColumnVisibility::DoubleColumn);
        QCOMPARE(SidebarNavigationPolicy::columnVisibility(true, true), ColumnVisibility::DetailOnly);
        for (bool two : {false, true}) {
            QVERIFY(!SidebarNavigationPolicy::isSidebarCollapsed(ColumnVisibility::All, two));
            QVERIFY(SidebarNavigationPolicy::isSidebarCollapsed(ColumnVisibility::DoubleColumn, two));
            QVERIFY(SidebarNavigationPolicy::isSidebarCollapsed(ColumnVisibility::DetailOnly, two));
            // Automatic is never produced by the four mappings above, yet it must count as
            // collapsed: only All means an open sidebar.
            QVERIFY(SidebarNavigationPolicy::isSidebarCollapsed(ColumnVisibility::Automatic, two));
        }
    }

    void applyCardHidesOnlyBehindAPushedJob_data()
    {
        QTest::addColumn<QVariant>("suppressed");
        QTest::addColumn<QVariant>("viewing");
        QTest::addColumn<qint64>("prompt");
        QTest::addColumn<bool>("shows");
        QTest::newRow("nothing suppressed") << QVariant() << QVariant(qint64(5)) << qint64(9) << true;
        QTest::newRow("detail empty") << QVariant(qint64(5)) << QVariant() << qint64(9) << true;
        QTest::newRow("viewing another job") << QVariant(qint64(5)) << QVariant(qint64(7)) << qint64(9) << true;
        QTest::newRow("prompt for the pushed job") << QVariant(qint64(5)) << QVariant(qint64(5)) << qint64(5) << true;
        // Hiding needs all three facts at once: job 5 is suppressed, job 5 is on view, and the
        // prompt is for another job, 9. The rows above each break one of them.
        QTest::newRow("pushed job, prompt for another") << QVariant(qint64(5)) << QVariant(qint64(5)) << qint64(9) << false;
    }
    void applyCardHidesOnlyBehindAPushedJob()
    {
        QFETCH(QVariant, suppressed);
        QFETCH(QVariant, viewing);
        QFETCH(qint64, prompt);
        QFETCH(bool, shows);
        // toLongLong() turns an invalid QVariant into 0, which would pass for a job id, so absence
        // is mapped to nullopt first.
        const auto optional = [](const QVariant &v) { return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt; };
        QCOMPARE(ApplyConfirmationOverlayVisibility::shouldShow(prompt, optional(viewing), optional(suppressed)), shows);
    }

    void featureTutorialSheetRawValues()
    {
        // Raw values match by exact case, so "whatsNew" is found and "WhatsNew" is not.
        QCOMPARE(FeatureTutorialSheets::fromRawValue("whatsNew"), FeatureTutorialSheet::WhatsNew);
        QCOMPARE(FeatureTutorialSheets::fromRawValue("invitation"), FeatureTutorialSheet::Invitation);
        QVERIFY(!FeatureTutorialSheets::fromRawValue("WhatsNew"));
        QVERIFY(!FeatureTutorialSheets::fromRawValue(""));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestMainWindowPolicies)
#include "tst_mainwindowpolicies.moc"
