/*
 * Pins down how a maintenance notice becomes text, a polling interval and a QML value. Four of the
 * tests are table driven: Qt Test runs the function ending in _data first, then calls its partner
 * once per row, where QFETCH reads the cells by column name. Those tests call static functions of
 * the presentation class and share no state. The last test instead wires a real store to an
 * observer and follows one notice through being entered, replaced and cleared, so its steps depend
 * on their order.
 */
#include "harness/TestRegistry.h"
#include "state/AppState.h"
#include "net/MaintenanceNotice.h"
#include "core/UserDefaults.h"
#include "shell/MaintenanceModePresentation.h"
#include "shell/MaintenanceNoticeObserver.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Presentation = MaintenanceModePresentation;
using Seconds = std::optional<qint64>;

// What the maintenance screen derives from a notice, and how the notice reaches QML.
class TestMaintenanceMode : public QObject
{
    Q_OBJECT

private slots:
    void estimatesTheMaintenanceWindow_data();
    void estimatesTheMaintenanceWindow();
    void statusTextAndCheckInterval_data();
    void statusTextAndCheckInterval();
    void blankServerTextFallsBackToTheDefaults_data();
    void blankServerTextFallsBackToTheDefaults();
    void qmlValuesReadAsSeconds_data();
    void qmlValuesReadAsSeconds();
    void observerFollowsTheStoresNotice();
};

// Both units round up, and the result is clamped at each end. Anything up to 60 seconds, negatives
// included, reads as 1 min, and 61 already reads as 2. Minutes stop at 59: 3541 seconds round up
// to 60 minutes, which switches the text to hours. 200000 seconds are over 55 hours but stay at
// the cap of 24.
void TestMaintenanceMode::estimatesTheMaintenanceWindow_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The casts matter because Qt Test rejects a cell whose type differs from its column's, and a
    // bare -5 would be an int. The string literals need no cast, since Qt Test stores them as
    // QString.
    QTest::newRow("-5") << qint64(-5) << "1 min";
    QTest::newRow("0") << qint64(0) << "1 min";
    QTest::newRow("1") << qint64(1) << "1 min";
    QTest::newRow("45") << qint64(45) << "1 min";
    QTest::newRow("60") << qint64(60) << "1 min";
    QTest::newRow("61") << qint64(61) << "2 min";
    QTest::newRow("3540") << qint64(3540) << "59 min";
    QTest::newRow("3541") << qint64(3541) << "up to 1 hour";
    QTest::newRow("3600") << qint64(3600) << "up to 1 hour";
    QTest::newRow("3601") << qint64(3601) << "up to 2 hours";
    QTest::newRow("7200") << qint64(7200) << "up to 2 hours";
    QTest::newRow("86400") << qint64(86400) << "up to 24 hours";
    QTest::newRow("200000") << qint64(200000) << "up to 24 hours";
}

void TestMaintenanceMode::estimatesTheMaintenanceWindow()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(Presentation::formatMaintenanceWindow(seconds), text);
}

// The delay is the server's value held between 30 and 900 seconds, with 120 when there is none: 10
// gives 30, 31 stays 31, 3541 gives 900. The task id carries the value before clamping, so 10 and
// 30 share a delay but not an id.
void TestMaintenanceMode::statusTextAndCheckInterval_data()
{
    const QString quiet = QStringLiteral("This app checks quietly in the background.");
    const QString estimate = quiet + QStringLiteral(" Estimated maintenance window: ");
    QTest::addColumn<Seconds>("retryAfter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("taskId");
    QTest::newRow("absent") << Seconds() << quiet << 120 << "-1-true";
    // Zero and negative values drop the estimate from the text, although formatMaintenanceWindow
    // itself would answer 1 min for them. They still count as present, hence the minimum delay of
    // 30 and not the 120 of an absent value.
    QTest::newRow("-5") << Seconds(-5) << quiet << 30 << "-5-true";
    QTest::newRow("0") << Seconds(0) << quiet << 30 << "0-true";
    QTest::newRow("10") << Seconds(10) << estimate + "1 min." << 30 << "10-true";
    QTest::newRow("30") << Seconds(30) << estimate + "1 min." << 30 << "30-true";
    QTest::newRow("31") << Seconds(31) << estimate + "1 min." << 31 << "31-true";
    QTest::newRow("45") << Seconds(45) << estimate + "1 min." << 45 << "45-true";
    QTest::newRow("120") << Seconds(120) << estimate + "2 min." << 120 << "120-true";
    QTest::newRow("900") << Seconds(900) << estimate + "15 min." << 900 << "900-true";
    QTest::newRow("3541") << Seconds(3541) << estimate + "up to 1 hour." << 900 << "3541-true";
    QTest::newRow("200000") << Seconds(200000) << estimate + "up to 24 hours." << 900 << "200000-true";
}

void TestMaintenanceMode::statusTextAndCheckInterval()
{
    QFETCH(Seconds, retryAfter);
    QFETCH(QString, text);
    QFETCH(int, delay);
    QFETCH(QString, taskId);
    QCOMPARE(Presentation::retryText(retryAfter), text);
    QCOMPARE(Presentation::autoRetryDelaySeconds(retryAfter), delay);
    QCOMPARE(Presentation::autoRetryTaskId(retryAfter, true), taskId);
    // The flag is the id's second part, so the same notice yields a different id when only the
    // flag changes.
    QVERIFY(Presentation::autoRetryTaskId(retryAfter, false).endsWith(QStringLiteral("-false")));
}

void TestMaintenanceMode::blankServerTextFallsBackToTheDefaults_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("usesDefault");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << true << QString();
    QTest::newRow("spaces and line breaks") << QStringLiteral("  \n\t \r\n ") << true << QString();
    QTest::newRow("padded") << QStringLiteral("\n  Back soon  \n") << false << QStringLiteral("Back soon");
}

// When usesDefault is true the shown cell is ignored, because title and message have different
// defaults and one column could not hold both.
void TestMaintenanceMode::blankServerTextFallsBackToTheDefaults()
{
    QFETCH(QString, server);
    QFETCH(bool, usesDefault);
    QFETCH(QString, shown);
    QCOMPARE(Presentation::displayTitle(server), usesDefault ? MaintenanceNotice::defaultTitle() : shown);
    QCOMPARE(Presentation::displayMessage(server), usesDefault ? MaintenanceNotice::defaultMessage() : shown);
}

void TestMaintenanceMode::qmlValuesReadAsSeconds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Seconds>("seconds");
    QTest::newRow("undefined") << QVariant() << Seconds();
    // A null is a valid QVariant holding nullptr, unlike the invalid one in the row above, so both
    // forms of "nothing" need a row.
    QTest::newRow("null") << QVariant::fromValue(nullptr) << Seconds();
    QTest::newRow("JS number") << QVariant(45.0) << Seconds(45);
    QTest::newRow("integer") << QVariant(qint64(3600)) << Seconds(3600);
    // Unreadable text has to come out as no value and not as 0, since the two lead to different
    // delays: 120 seconds against 30.
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << Seconds();
}

void TestMaintenanceMode::qmlValuesReadAsSeconds()
{
    QFETCH(QVariant, value);
    QFETCH(Seconds, seconds);
    QCOMPARE(Presentation::seconds(value), seconds);
}

void TestMaintenanceMode::observerFollowsTheStoresNotice()
{
    // Declared before the store because the store's dependencies hold only a raw pointer to it;
    // locals are destroyed in reverse order, so it outlives both store and observer.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults.get();
    dependencies.completionAuthValidator = [] { return false; };
    AppState store(std::move(dependencies));
    MaintenanceNoticeObserver observer(store);
    QSignalSpy changed(&observer, &MaintenanceNoticeObserver::noticeChanged);
    QVERIFY(observer.notice().isNull());

    store.enterMaintenance({QStringLiteral("maintenance_mode"), QStringLiteral("Upgrade"), QStringLiteral("Soon"), 120},
                           QDateTime::currentDateTimeUtc());
    // No event loop runs between the call and this check, so the signal has to be emitted before
    // enterMaintenance returns.
    QCOMPARE(changed.count(), 1);
    QVariantMap notice = observer.notice().toMap();
    QCOMPARE(notice.value(QStringLiteral("code")).toString(), QStringLiteral("maintenance_mode"));
    QCOMPARE(notice.value(QStringLiteral("title")).toString(), QStringLiteral("Upgrade"));
    QCOMPARE(notice.value(QStringLiteral("message")).toString(), QStringLiteral("Soon"));
    QCOMPARE(notice.value(QStringLiteral("retryAfterSeconds")).toLongLong(), 120);

    // Another notice (no estimate this time) is a change too.
    store.enterMaintenance({QStringLiteral("maintenance_mode"), QStringLiteral("Upgrade"), QStringLiteral("Soon"), {}},
                           QDateTime::currentDateTimeUtc());
    QCOMPARE(changed.count(), 2);
    // Passes for a missing key as well as for a null value, and shows that the earlier 120 does
    // not linger in the map.
    QVERIFY(observer.notice().toMap().value(QStringLiteral("retryAfterSeconds")).isNull());

    store.clearMaintenanceNotice();
    QCOMPARE(changed.count(), 3);
    QVERIFY(observer.notice().isNull());
}

PELLORA_TEST_GUILESS_MAIN(TestMaintenanceMode)
#include "tst_maintenancemode.moc"
