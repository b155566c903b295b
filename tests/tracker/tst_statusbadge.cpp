/*
 * Pins the text and colour name that StatusBadgeStyle gives for tracker stages, which arrive as
 * free strings, and for the JobUserStatus enum. Each table row is compared with a whole style
 * value, so a change in either part fails.
 */
#include "harness/TestRegistry.h"
#include "tracker/StatusBadgeStyle.h"

#include <QTest>

class TestStatusBadge : public QObject
{
    Q_OBJECT

private slots:
    void stages_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colorName");
        QTest::newRow("backlog") << "backlog" << "Backlog" << "textMuted";
        // Two stages share one badge, so the text can't be mapped back to a stage.
        QTest::newRow("in progress reads as backlog") << "in_progress" << "Backlog" << "textMuted";
        QTest::newRow("applied") << "applied" << "Applied" << "success";
        // The colour depends on an exact, case-sensitive match, while the text is recased anyway:
        // "APPLIED" reads "Applied" but gets the colour of an unlisted stage.
        QTest::newRow("applied in capitals is not the stage") << "APPLIED" << "Applied" << "textSecondary";
        QTest::newRow("discarded") << "discarded" << "Discarded" << "danger";
        QTest::newRow("offers") << "offers" << "Offers" << "textSecondary";
        QTest::newRow("two words") << "on hold" << "On Hold" << "textSecondary";
        QTest::newRow("empty") << "" << "" << "textSecondary";
    }
    void stages()
    {
        QFETCH(QString, stage);
        QFETCH(QString, text);
        QFETCH(QString, colorName);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(StatusBadgeStyle::forStage(stage), (StatusBadgeStyle{text, colorName}));
    }

    void statuses_data()
    {
        QTest::addColumn<JobUserStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colorName");
        // Applying has no wording of its own and looks the same as CheckLater.
        QTest::newRow("applying") << JobUserStatus::Applying << "Check later" << "warning";
        QTest::newRow("check later") << JobUserStatus::CheckLater << "Check later" << "warning";
        QTest::newRow("applied") << JobUserStatus::AppliedConfirmed << "Applied" << "success";
        QTest::newRow("not interested") << JobUserStatus::NotInterested << "Not interested" << "danger";
    }
    void statuses()
    {
        QFETCH(JobUserStatus, status);
        QFETCH(QString, text);
        QFETCH(QString, colorName);
        QCOMPARE(StatusBadgeStyle::forStatus(status), (StatusBadgeStyle{text, colorName}));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestStatusBadge)
#include "tst_statusbadge.moc"
