// The tour's replay window beside the real, signed-in main window over the sample data,
// with a job open there: the practice keys typed in the tour window, those it takes and
// those it passes on alike, never file the main window's job. Only a key typed in the main
// window does.
#include "harness/TestRegistry.h"

#include "AppDriver.h"
#include "FakeBackend.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"

#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

bool isJobAction(const RecordedRequest &request)
{
    return request.method == u"POST" && request.path.startsWith(u"/api/roleseek/jobs/")
        && request.path.endsWith(u"/action");
}

} // namespace

class TestTourReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void practiceKeysInTheTourWindowFileNoJob();
    void aClosedTourWindowReopensOnItsFirstStep();

private:
    int jobActionsSent() const;
    // Types `key` into `window`, as a person typing there would.
    static void type(QQuickWindow *window, Qt::Key key);

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestTourReplay::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.start(m_backend));
}

void TestTourReplay::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

int TestTourReplay::jobActionsSent() const
{
    const auto requests = m_backend.requests();
    return int(std::count_if(requests.begin(), requests.end(), isJobAction));
}

void TestTourReplay::type(QQuickWindow *window, Qt::Key key)
{
    QTest::keyClick(window, key);
    QTest::qWait(20);
}

void TestTourReplay::practiceKeysInTheTourWindowFileNoJob()
{
    // A job open in the main window, whose triage keys would file it.
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QQuickItem *row = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] { return (row = m_main.shownItemWithPrefix(QStringLiteral("feed.job-row."))) != nullptr; }));
    QVERIFY(SignedInMainWindow::waitFor([&] { return row->opacity() > 0.99; }));
    m_main.click(row);
    QObject *sidebar = m_main.sidebar();
    QVERIFY(SignedInMainWindow::waitFor([&] { return sidebar->property("detailJobId").isValid(); }));

    // The replay from the Help menu, beside it.
    QQuickWindow *tourWindow = m_main.openFeatureTour();
    QVERIFY(tourWindow);
    const AppDriver tour(tourWindow);
    for (int step = 0; step < 3; ++step)
        QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
    QQuickItem *practiceView = tour.control(QStringLiteral("tutorial-triage-practice"));
    QVERIFY(practiceView);
    auto *practice = practiceView->property("sandbox").value<QObject *>();
    QVERIFY(practice);
    const int sentBefore = jobActionsSent();

    // D first and S first pass on; A is taken; A again while its card travels passes on.
    type(tourWindow, Qt::Key_D);
    type(tourWindow, Qt::Key_S);
    QCOMPARE(practice->property("state").toString(), QStringLiteral("waitingForA"));
    type(tourWindow, Qt::Key_A);
    type(tourWindow, Qt::Key_A);
    QTRY_COMPARE_WITH_TIMEOUT(practice->property("state").toString(), QStringLiteral("waitingForS"), AppDriver::waitMs);
    type(tourWindow, Qt::Key_S);
    type(tourWindow, Qt::Key_D);
    QTRY_COMPARE_WITH_TIMEOUT(practice->property("state").toString(), QStringLiteral("waitingForD"), AppDriver::waitMs);
    type(tourWindow, Qt::Key_D);
    QTRY_COMPARE_WITH_TIMEOUT(practice->property("state").toString(), QStringLiteral("allDone"), AppDriver::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(tour.control(QStringLiteral("feature-tutorial-continue"))->isEnabled(), AppDriver::waitMs);

    // Nothing reached the main window's triage, then or a moment later.
    SignedInMainWindow::idle(300);
    QCOMPARE(jobActionsSent(), sentBefore);

    QVERIFY(tour.click(QStringLiteral("feature-tutorial-skip")));
    QTRY_VERIFY_WITH_TIMEOUT(!tourWindow->isVisible(), AppDriver::waitMs);

    // The same key in the main window files its job: the keys above were live ones.
    m_main.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_main.window()));
    type(m_main.window(), Qt::Key_S);
    QTRY_COMPARE_WITH_TIMEOUT(jobActionsSent(), sentBefore + 1, AppDriver::waitMs);
}

// Closed by the window's own close button halfway through, the tour goes with the window:
// opened again from the Help menu, it starts on its first step.
void TestTourReplay::aClosedTourWindowReopensOnItsFirstStep()
{
    QQuickWindow *tourWindow = m_main.openFeatureTour();
    QVERIFY(tourWindow);
    const AppDriver tour(tourWindow);
    QQuickItem *progress = tour.control(QStringLiteral("feature-tutorial-progress-text"));
    QVERIFY(progress);
    QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
    QTRY_COMPARE_WITH_TIMEOUT(progress->property("text").toString(), QStringLiteral("Step 2 of 8"), AppDriver::waitMs);
    const QPointer<QQuickItem> closedTour = tourWindow->property("tour").value<QQuickItem *>();

    QVERIFY(tourWindow->close());
    QTRY_VERIFY_WITH_TIMEOUT(!closedTour, AppDriver::waitMs);

    QVERIFY(QMetaObject::invokeMethod(m_main.window(), "openFeatureTour"));
    QVERIFY(QTest::qWaitForWindowExposed(tourWindow));
    QQuickItem *reopened = tour.control(QStringLiteral("feature-tutorial-progress-text"));
    QVERIFY(reopened);
    QCOMPARE(reopened->property("text").toString(), QStringLiteral("Step 1 of 8"));
    tourWindow->close();
}

PELLORA_TEST_QUICK_MAIN(TestTourReplay)
#include "tst_tourreplay.moc"
