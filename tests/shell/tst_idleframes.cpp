// An idle window draws nothing: the real main window over the sample data, signed in and
// active, each section shown with its data loaded and then left alone. Once its entrance has
// settled, the window must swap no frame at all: any running animation (the shimmer of a
// hidden placeholder, a pulse that never ends) keeps the render loop drawing every frame.
#include "harness/TestRegistry.h"

#include "AppDriver.h"
#include "FakeBackend.h"
#include "SignedInMainWindow.h"
#include "state/AppState.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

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
    void theConnectionsSectionDrawsNoFrameWhenIdle();
    void theGettingStartedChecklistDrawsNoFrameWhenSettled_data();
    void theGettingStartedChecklistDrawsNoFrameWhenSettled();

private:
    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestIdleFrames::initTestCase()
{
    QVERIFY(m_main.startOverSampleData(m_backend));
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
    // New Jobs shows the search focus workspace.
    QTest::addColumn<bool>("searchFocus");

    QTest::newRow("new jobs") << "newJobs" << "" << false;
    QTest::newRow("new jobs, a job open") << "newJobs" << "feed.job-row." << false;
    QTest::newRow("check later") << "checkLater" << "" << false;
    QTest::newRow("applied") << "applied" << "" << false;
    QTest::newRow("not interested") << "notInterested" << "" << false;
    QTest::newRow("companies") << "companyAll" << "" << false;
    QTest::newRow("companies, one open") << "companyAll" << "companies.row-" << false;
    QTest::newRow("favourite companies") << "companyFavs" << "" << false;
    QTest::newRow("tracker") << "tracker" << "" << false;
    QTest::newRow("tracker, a job open") << "tracker" << "tracker.row." << false;
    QTest::newRow("search focus workspace") << "newJobs" << "" << true;
    QTest::newRow("search focus workspace, a job open") << "newJobs" << "feed.job-row." << true;
    QTest::newRow("network") << "network" << "" << false;
    QTest::newRow("settings") << "settings" << "" << false;
}

void TestIdleFrames::aShownSectionDrawsNoFrameWhenIdle()
{
    QFETCH(QString, section);
    QFETCH(QString, openRow);
    QFETCH(bool, searchFocus);
    QQuickItem *mainView = m_main.shownItemNamed(QStringLiteral("mainwindow"));
    QVERIFY(mainView);
    QObject *shell = mainView->property("shell").value<QObject *>();
    shell->setProperty("searchFocusPreviewEnabled", searchFocus);
    QVERIFY(m_main.showSection(section));
    if (searchFocus) {
        QObject *workspace = shell->property("searchFocusWorkspace").value<QObject *>();
        QVERIFY(SignedInMainWindow::waitFor([&] {
            return workspace->property("phase").toString() == u"ready" && !workspace->property("isLoadingJobs").toBool();
        }));
    }
    if (!openRow.isEmpty()) {
        QQuickItem *row = nullptr;
        QVERIFY(SignedInMainWindow::waitFor([&] { return (row = m_main.shownItemWithPrefix(openRow)) != nullptr; }));
        QVERIFY(SignedInMainWindow::waitFor([&] { return row->opacity() > 0.99; }));
        m_main.click(row);
        QVERIFY(SignedInMainWindow::waitFor([&] { return !m_main.showsPlaceholder(); }));
    }

    QString report;
    QVERIFY2(m_main.idlesWithoutFrames(&report), qPrintable(report));
}

// A job whose company has people the user knows, one of them opened onto its actions: once
// the person is prepared and the pane has settled, nothing draws.
void TestIdleFrames::theConnectionsSectionDrawsNoFrameWhenIdle()
{
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QObject *sidebar = m_main.sidebar();
    bool found = false;
    for (int attempt = 0; attempt < 12 && !found; ++attempt) {
        QList<QQuickItem *> rows;
        QVERIFY(SignedInMainWindow::waitFor([&] {
            rows = AppDriver::shownItemsWithPrefix(m_main.window()->contentItem(), QStringLiteral("feed.job-row."));
            return !rows.isEmpty();
        }));
        if (attempt >= rows.size())
            break;
        QQuickItem *row = rows.at(attempt);
        const qint64 id = row->objectName().section(u'.', -1).toLongLong();
        m_main.click(row);
        QVERIFY(SignedInMainWindow::waitFor([&] { return sidebar->property("detailJobId").toLongLong() == id; }));
        found = SignedInMainWindow::waitFor([&] { return m_main.shownItemNamed(QStringLiteral("connections.row")) != nullptr; },
                                            3000);
    }
    QVERIFY2(found, "no job with people among the first rows");
    // The people come last in the detail; the header's chip scrolls them into view.
    // Pressed once the description above them is laid out, as it would move them again.
    QVERIFY(SignedInMainWindow::waitFor([&] {
        QQuickItem *description = m_main.shownItemNamed(QStringLiteral("job.description.text"));
        return description && !description->property("text").toString().isEmpty();
    }));
    const QVariant chosenJob = sidebar->property("detailJobId");
    QVERIFY(AppDriver(m_main.window()).click(QStringLiteral("job-detail.connections-chip")));
    const QRectF window(QPointF(0, 0), m_main.window()->size());
    const auto rowCentre = [this] {
        QQuickItem *row = m_main.shownItemNamed(QStringLiteral("connections.row"));
        return row ? std::optional(row->mapToScene(QPointF(row->width() / 2, row->height() / 2))) : std::nullopt;
    };
    const bool inView = SignedInMainWindow::waitFor([&] {
        const auto centre = rowCentre();
        return centre && window.contains(*centre);
    });
    // Where things stood when the row did not come into view (seen once, on a stalled run).
    QQuickItem *pane = m_main.shownItemNamed(QStringLiteral("job-detail.content"));
    const auto centre = rowCentre();
    QVERIFY2(inView, qPrintable(QStringLiteral("row centre %1; job %2, chosen %3; pane at %4 of %5")
                                    .arg(centre ? QStringLiteral("%1,%2").arg(centre->x()).arg(centre->y()) : QStringLiteral("none"))
                                    .arg(sidebar->property("detailJobId").toString(), chosenJob.toString())
                                    .arg(pane ? pane->property("contentY").toReal() : -1)
                                    .arg(pane ? pane->property("contentHeight").toReal() : -1)));
    m_main.click(m_main.shownItemNamed(QStringLiteral("connections.row")));
    QVERIFY(SignedInMainWindow::waitFor([&] {
        QQuickItem *info = m_main.shownItemNamed(QStringLiteral("connections.get-info"));
        return info && info->isEnabled();
    }));
    QString report;
    QVERIFY2(m_main.idlesWithoutFrames(&report), qPrintable(report));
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
    QQuickWindow *tourWindow = m_main.openFeatureTour();
    QVERIFY(tourWindow);
    const AppDriver tour(tourWindow);
    for (int step = 1; step <= continues; ++step) {
        QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
        if (step != 3)
            continue;
        // The practice of this showing of the tour, not of one closed before.
        QQuickItem *practiceView = nullptr;
        QVERIFY(SignedInMainWindow::waitFor([&] {
            return (practiceView = AppDriver::shownItemNamed(tourWindow->property("tour").value<QQuickItem *>(),
                                                             QStringLiteral("tutorial-triage-practice")))
                != nullptr;
        }));
        const QPointer<QObject> practice = practiceView->property("sandbox").value<QObject *>();
        for (const char *key : {"a", "s", "d"}) {
            QTRY_VERIFY_WITH_TIMEOUT(practice && practice->property("expectedKey").toString() == QString::fromLatin1(key),
                                     AppDriver::waitMs);
            QTest::keyClick(tourWindow, *key);
        }
    }

    QString report;
    const bool idle = m_main.idlesWithoutFrames(&report, {tourWindow});
    tourWindow->close();
    QVERIFY2(idle, qPrintable(report));
}

void TestIdleFrames::theGettingStartedChecklistDrawsNoFrameWhenSettled_data()
{
    // The checklist as its pill, or opened into its card by a click (the pointer left on it).
    QTest::addColumn<bool>("expanded");
    QTest::newRow("the pill") << false;
    QTest::newRow("the card") << true;
}

void TestIdleFrames::theGettingStartedChecklistDrawsNoFrameWhenSettled()
{
    QFETCH(bool, expanded);
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    AppState::shared().setIsOnboardingPanelForceShown(true);
    QQuickItem *pill = nullptr;
    QVERIFY(SignedInMainWindow::waitFor(
        [&] { return (pill = m_main.shownItemNamed(QStringLiteral("onboarding.panel.pill"))) != nullptr; }));
    if (expanded) {
        m_main.click(pill);
        QVERIFY(SignedInMainWindow::waitFor(
            [&] { return m_main.shownItemNamed(QStringLiteral("onboarding.panel.card")) != nullptr; }));
    }

    QString report;
    QVERIFY2(m_main.idlesWithoutFrames(&report), qPrintable(report));
}

PELLORA_TEST_QUICK_MAIN(TestIdleFrames)
#include "tst_idleframes.moc"
