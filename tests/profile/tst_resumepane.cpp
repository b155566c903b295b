#include "companies/CompanyEndpoints.h"
#include "ResumeViewMount.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "harness/NetworkSettle.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ProfileViewModel.h"
#include "resumes/ResumeEndpoints.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// The resume library pane kept on screen while time passes and scoring moves on, over the
// real library model, a scoring coordinator that reads the loopback backend, and a manual
// clock: its rows follow without the pane being hidden and shown again. (The QML plugins of
// this executable are imported once, in tst_resumepdfpreview.cpp.)

using namespace std::chrono_literals;

namespace resumepane {

const QDateTime uploadTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

QJsonObject listed(qint64 id, bool parsed)
{
    return QJsonObject{{"id", id},           {"label", "Engineering"}, {"is_default", true},
                       {"file_name", "cv.pdf"}, {"uploaded_at", "2026-03-02T09:00:00Z"}, {"is_parsed", parsed},
                       {"score_count", 0}};
}

FakeReply library(const QJsonObject &resume)
{
    return FakeReply::json(200, QJsonObject{{"success", true}, {"resumes", QJsonArray{resume}}});
}

FakeReply summary(const QString &status)
{
    return FakeReply::json(200, QJsonObject{{"success", true},
                                            {"resume", QJsonObject{{"file_name", "cv.pdf"}, {"processing_status", status}}}});
}

QCoro::Task<> manualSleep(ManualClock *clock, std::chrono::milliseconds duration, CancellationToken token)
{
    auto pause = clock->sleep(duration, token);
    co_await pause;
}

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

struct PaneStage
{
    PaneStage()
    {
        ResumeScoringCoordinator::Dependencies deps;
        deps.userDefaults = defaults.get();
        APIClient *client = fx.client.get();
        deps.summaryLoader = [client] { return ResumeEndpoints::getResumeSummary(*client); };
        deps.progressLoader = [client] { return CompanyEndpoints::getResumeScoringProgress(*client); };
        ManualClock *time = &clock;
        deps.sleep = [time](std::chrono::milliseconds duration, CancellationToken token) {
            return manualSleep(time, duration, token);
        };
        scoring = std::make_unique<ResumeScoringCoordinator>(std::move(deps));
        ProfileViewModel::Dependencies modelDeps{fx.client.get(), scoring.get()};
        modelDeps.clock = &clock;
        model = std::make_unique<ProfileViewModel>(modelDeps);
        fx.backend.on("GET", "/api/roleseek/resumes", library(listed(5, true)));
        fx.backend.on("GET", "/api/roleseek/resume", FakeReply::json(200, QJsonObject{{"success", false}}));
        fx.backend.on("GET", "/api/roleseek/scoring-progress", FakeReply::json(200, QJsonObject{{"success", true}}));
        // Bytes that are not a PDF: the preview stays empty.
        fx.backend.on("GET", "/api/roleseek/resumes/5/file", FakeReply::raw(200, "not a pdf", "application/pdf"));
    }
    // Puts the pane on screen and waits for its first load.
    void show()
    {
        mount.show(model.get());
        settleNetwork(fx.network);
    }
    QQuickItem *root() const { return mount.root.get(); }
    QQuickItem *pane() const { return findItem(root(), QStringLiteral("resume.pane")); }
    // The list lays its rows out a frame after the model has them.
    QQuickItem *item(const QString &objectName) const
    {
        const QString rowName = QStringLiteral("resume.row.5");
        if (!QTest::qWaitFor([&] { return findItem(root(), rowName) != nullptr; }))
            qFatal("no row");
        return objectName.isEmpty() ? findItem(root(), rowName) : findItem(findItem(root(), rowName), objectName);
    }
    int listReads() const { return fx.backend.requestCount("GET", "/api/roleseek/resumes"); }

    ClientFixture fx;
    ManualClock clock{uploadTime};
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<ProfileViewModel> model;
    ResumeViewMount mount;
};

} // namespace resumepane

using namespace resumepane;

class TestResumePane : public QObject
{
    Q_OBJECT

private slots:
    // A resume still being read shows "Processing…" and no analysis. Once scoring is past
    // parsing the server has read it: a pane on screen reads the list again at once and
    // offers the analysis in the same row; a hidden pane asks nothing until it shows.
    void theAnalysisComesOnceScoringIsPastParsing_data()
    {
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("on screen") << true;
        QTest::newRow("hidden") << false;
    }
    void theAnalysisComesOnceScoringIsPastParsing()
    {
        QFETCH(bool, onScreen);
        PaneStage stage;
        stage.fx.backend.on("GET", "/api/roleseek/resumes", library(listed(5, false)));
        stage.fx.backend.on("GET", "/api/roleseek/resume", summary("processing"));
        stage.show();
        QQuickItem *row = stage.item({});
        QVERIFY(stage.item("resume.processing")->isVisible());
        QVERIFY(!stage.item("resume.analysis")->isVisible());

        stage.scoring->begin(5);
        settleNetwork(stage.fx.network);
        QCOMPARE(stage.scoring->phase(), "parsing");
        QCOMPARE(stage.clock.pendingSleeps(), 1);
        if (!onScreen)
            stage.pane()->setVisible(false);
        const int reads = stage.listReads();

        stage.fx.backend.on("GET", "/api/roleseek/resumes", library(listed(5, true)));
        stage.fx.backend.on("GET", "/api/roleseek/resume", summary("ready"));
        stage.fx.backend.on("GET", "/api/roleseek/scoring-progress",
                            FakeReply::json(200, QJsonObject{{"success", true},
                                                             {"progress", QJsonObject{{"event_type", "scoring"},
                                                                                      {"status", "completed"},
                                                                                      {"scored_jobs", 12},
                                                                                      {"total_jobs", 12},
                                                                                      {"run_id", "run-1"},
                                                                                      {"resume_id", 5}}}}));
        stage.clock.advance(3s);
        settleNetwork(stage.fx.network);
        QCOMPARE(stage.scoring->phase(), "completed");
        QCOMPARE(stage.listReads(), onScreen ? reads + 1 : reads);

        if (!onScreen)
            stage.pane()->setVisible(true);
        QTRY_VERIFY(stage.item("resume.analysis")->isVisible());
        QVERIFY(!stage.item("resume.processing")->isVisible());
        QCOMPARE(stage.item({}), row);
        settleNetwork(stage.fx.network);
        QCOMPARE(stage.listReads(), reads + 1);
        QVERIFY2(stage.mount.warnings.isEmpty(), qPrintable(stage.mount.warnings.join('\n')));
    }

    // The upload time is told relative to now: a pane kept while hidden tells it anew when
    // it shows again, and leaves alone a row whose text has not moved.
    void theUploadTimeMovesOnAtTheNextShowing_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("within the minute") << 30 << "Now";
        QTest::newRow("past an hour") << 3700 << "1h ago";
        QTest::newRow("past a day") << 90000 << "1d ago";
    }
    void theUploadTimeMovesOnAtTheNextShowing()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        PaneStage stage;
        stage.show();
        QCOMPARE(stage.item("resume.uploaded")->property("text").toString(), "Now");

        stage.pane()->setVisible(false);
        stage.clock.advance(std::chrono::seconds(seconds));
        QSignalSpy changed(stage.model->resumesModel(), &QAbstractItemModel::dataChanged);
        stage.pane()->setVisible(true);
        settleNetwork(stage.fx.network);
        QTRY_COMPARE(stage.item("resume.uploaded")->property("text").toString(), text);
        QCOMPARE(changed.size(), text == "Now" ? 0 : 1);
        QVERIFY2(stage.mount.warnings.isEmpty(), qPrintable(stage.mount.warnings.join('\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestResumePane)
#include "tst_resumepane.moc"
