// An idle window draws nothing: the real main window over the sample data, signed in and
// active, each section shown with its data loaded and then left alone. Once its entrance has
// settled, the window must swap no frame at all: any running animation (the shimmer of a
// hidden placeholder, a pulse that never ends) keeps the render loop drawing every frame.
#include "harness/TestRegistry.h"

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

private:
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
    QTest::newRow("network") << "network" << "";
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

    QTest::qWait(kIdleSettleMs);
    // Swapped on the render thread when the render loop is threaded.
    std::atomic<int> frames = 0;
    const QMetaObject::Connection counting = connect(m_main.window(), &QQuickWindow::frameSwapped, this,
                                                     [&frames] { ++frames; }, Qt::DirectConnection);
    QElapsedTimer waited;
    waited.start();
    int lastStretch = 0;
    do {
        frames = 0;
        QTest::qWait(kIdleStretchMs);
        lastStretch = frames;
    } while (lastStretch > 0 && waited.elapsed() < kIdleDeadlineMs);
    disconnect(counting);
    QVERIFY2(lastStretch == 0,
             qPrintable(QStringLiteral("%1 frames in %2 ms of idling, still after %3 ms")
                            .arg(lastStretch)
                            .arg(kIdleStretchMs)
                            .arg(waited.elapsed())));
}

PELLORA_TEST_QUICK_MAIN(TestIdleFrames)
#include "tst_idleframes.moc"
