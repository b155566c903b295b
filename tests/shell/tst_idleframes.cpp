// An idle window draws nothing: the real main window over the sample data, signed in and
// active, each section shown with its data loaded and then left alone. Once its entrance has
// settled, the window must swap no frame at all: any running animation (the shimmer of a
// hidden placeholder, a pulse that never ends) keeps the render loop drawing every frame.
#include "harness/TestRegistry.h"

#include "AppDriver.h"
#include "FakeBackend.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

namespace {

// Long enough for every entrance and fade to end, and for a new job's ring to pulse its
// three times.
constexpr int kIdleSettleMs = 5000;
// The stretch that must pass without a frame.
constexpr int kIdleStretchMs = 1000;
// On a slow build (a sanitized one under load) rows made in idle time and finite animations
// are still drawing after the settle time: Qt Quick's animation driver may step an animation
// by a display interval per frame, however long the frame took. A window counts as idle once
// a whole stretch passes without a frame within this long; an animation that never ends
// keeps drawing through all of it.
constexpr int kIdleDeadlineMs = 30000;

} // namespace

class TestIdleFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aShownSectionDrawsNoFrameWhenIdle_data();
    void aShownSectionDrawsNoFrameWhenIdle();
    void theOpenTourWindowDrawsNoFrameWhenSettled_data();
    void theOpenTourWindowDrawsNoFrameWhenSettled();

private:
    // After the settle time, waits for a whole stretch in which none of `windows` swaps a
    // frame; empty when one came, else what was still drawing.
    QString idleFailure(const QList<QQuickWindow *> &windows);

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestIdleFrames::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.start(m_backend));
}

void TestIdleFrames::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestIdleFrames::aShownSectionDrawsNoFrameWhenIdle_data()
{
    QTest::addColumn<QString>("section");
    // The prefix of the list's rows whose first row is opened, or empty for the list alone.
    QTest::addColumn<QString>("openRow");

    QTest::newRow("new jobs") << "newJobs" << "";
    QTest::newRow("new jobs, a job open") << "newJobs" << "feed.job-row.";
    QTest::newRow("check later") << "checkLater" << "";
    QTest::newRow("applied") << "applied" << "";
    QTest::newRow("not interested") << "notInterested" << "";
    QTest::newRow("companies") << "companyAll" << "";
    QTest::newRow("companies, one open") << "companyAll" << "companies.row-";
    QTest::newRow("favourite companies") << "companyFavs" << "";
    QTest::newRow("tracker") << "tracker" << "";
    QTest::newRow("tracker, a job open") << "tracker" << "tracker.row.";
}

void TestIdleFrames::aShownSectionDrawsNoFrameWhenIdle()
{
    QFETCH(QString, section);
    QFETCH(QString, openRow);
    QVERIFY(m_main.showSection(section));
    if (!openRow.isEmpty()) {
        QQuickItem *row = nullptr;
        QVERIFY(SignedInMainWindow::waitFor([&] { return (row = m_main.shownItemWithPrefix(openRow)) != nullptr; }));
        QVERIFY(SignedInMainWindow::waitFor([&] { return row->opacity() > 0.99; }));
        m_main.click(row);
        QVERIFY(SignedInMainWindow::waitFor([&] { return !m_main.showsPlaceholder(); }));
    }

    const QString failure = idleFailure({m_main.window()});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestIdleFrames::theOpenTourWindowDrawsNoFrameWhenSettled_data()
{
    // The tour window's Continue pressed this many times; the practice, on the way, is done
    // by its keys.
    QTest::addColumn<int>("continues");
    QTest::newRow("first step") << 0;
    QTest::newRow("the practice, done") << 3;
    QTest::newRow("the workspace") << 7;
}

void TestIdleFrames::theOpenTourWindowDrawsNoFrameWhenSettled()
{
    QFETCH(int, continues);
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(QMetaObject::invokeMethod(m_main.window(), "openFeatureTour"));
    auto *tourWindow = m_main.window()->property("featureTourWindow").value<QQuickWindow *>();
    QVERIFY(tourWindow);
    QVERIFY(QTest::qWaitForWindowExposed(tourWindow));
    tourWindow->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(tourWindow));
    const AppDriver tour(tourWindow);
    for (int step = 1; step <= continues; ++step) {
        QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
        if (step != 3)
            continue;
        QQuickItem *practiceView = tour.control(QStringLiteral("tutorial-triage-practice"));
        QVERIFY(practiceView);
        QObject *practice = practiceView->property("sandbox").value<QObject *>();
        for (const char *key : {"a", "s", "d"}) {
            QTRY_COMPARE_WITH_TIMEOUT(practice->property("expectedKey").toString(), QString::fromLatin1(key),
                                      AppDriver::waitMs);
            QTest::keyClick(tourWindow, *key);
        }
    }

    const QString failure = idleFailure({m_main.window(), tourWindow});
    tourWindow->close();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QString TestIdleFrames::idleFailure(const QList<QQuickWindow *> &windows)
{
    QTest::qWait(kIdleSettleMs);
    // Swapped on the render thread when the render loop is threaded.
    std::atomic<int> frames = 0;
    QList<QMetaObject::Connection> counting;
    for (QQuickWindow *window : windows)
        counting.append(connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; },
                                Qt::DirectConnection));
    QElapsedTimer waited;
    waited.start();
    int lastStretch = 0;
    do {
        frames = 0;
        QTest::qWait(kIdleStretchMs);
        lastStretch = frames;
    } while (lastStretch > 0 && waited.elapsed() < kIdleDeadlineMs);
    for (const QMetaObject::Connection &connection : counting)
        disconnect(connection);
    if (lastStretch == 0)
        return {};
    return QStringLiteral("%1 frames in %2 ms of idling, still after %3 ms")
        .arg(lastStretch)
        .arg(kIdleStretchMs)
        .arg(waited.elapsed());
}

PELLORA_TEST_QUICK_MAIN(TestIdleFrames)
#include "tst_idleframes.moc"
