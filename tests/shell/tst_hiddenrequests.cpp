#include "harness/TestRegistry.h"

#include "ClockedRequestLog.h"
#include "FakeBackend.h"
#include "SignedInMainWindow.h"
#include "core/AppEvents.h"
#include "core/ManualClock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

class TestHiddenRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void explore_data();
    void explore();

private:
    ManualClock m_clock;
    FakeBackend m_backend;
    SignedInMainWindow m_main;
    ClockedRequestLog *m_log = nullptr;
};

void TestHiddenRequests::initTestCase()
{
    QVERIFY(Clock::setSharedForProcess(&m_clock));
    m_log = new ClockedRequestLog(m_backend, m_clock, this);
    QVERIFY(m_main.startOverSampleData(m_backend));
    QVERIFY(m_log->run(30s));
    qInfo().noquote() << "start:\n" << m_log->describe();
}

void TestHiddenRequests::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestHiddenRequests::explore_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("then");
    for (const char *s : {"newJobs", "checkLater", "applied", "notInterested", "companyAll", "companyFavs", "tracker", "network", "profile", "settings"})
        QTest::newRow(s) << s << "checkLater";
}

void TestHiddenRequests::explore()
{
    QFETCH(QString, section);
    QFETCH(QString, then);
    m_log->clear();
    double t0 = m_clock.monotonicSeconds();
    QVERIFY(m_main.showSection(section));
    QVERIFY(m_log->run(5s));
    qInfo().noquote() << "shown" << section << ":\n" << m_log->describe(t0);
    m_log->clear();
    t0 = m_clock.monotonicSeconds();
    QVERIFY(m_log->run(600s));
    qInfo().noquote() << "idle" << section << ":\n" << m_log->describe(t0);
    QVERIFY(m_main.showSection(then));
    QVERIFY(m_log->run(5s));
    m_log->clear();
    t0 = m_clock.monotonicSeconds();
    QVERIFY(m_log->run(600s));
    qInfo().noquote() << "hidden" << section << "under" << then << ":\n" << m_log->describe(t0);
}

PELLORA_TEST_MAIN(TestHiddenRequests)

#include "tst_hiddenrequests.moc"
