#include "feed/FeedFixture.h"
#include "core/AppEvents.h"
#include "feed/JobListController.h"
#include "harness/TestRegistry.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobStatusEvents.h"
#include "sidebar/SidebarViewModel.h"
#include "state/ActionToastCoordinator.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The job list's actions over the real controller, feed and sidebar on the loopback backend:
// each settles once, says what happened, and acts only on the job the user acted on.

namespace {

const QRegularExpression actionPath(QStringLiteral("^/api/roleseek/jobs/(\\d+)/action$"));

QString actionOf(qint64 jobId) { return QStringLiteral("/api/roleseek/jobs/%1/action").arg(jobId); }

// A folder of `ids` with the given status, served by pages; every action is accepted
// (unless it is held on a gate by the test).
struct ListWorld
{
    explicit ListWorld(QList<qint64> ids, const QString &status = {}, SidebarSection section = SidebarSection::NewJobs)
        : rows(std::move(ids))
    {
        f.client.backend.on("GET", "/api/roleseek/jobs", [this, status](const RecordedRequest &request) {
            const int limit = std::max(1, request.queryValue("limit").toInt());
            const int offset = std::max(0, request.queryValue("offset").toInt());
            QJsonArray page;
            for (qint64 id : rows.mid(offset, limit))
                page.append(feedJobJson(id, status));
            return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", page}, {"total", rows.size()},
                                                    {"has_more", offset + limit < rows.size()}});
        });
        f.client.backend.on("GET", "/api/roleseek/jobs/count", [this](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"total", rows.size()}});
        });
        f.client.backend.onRegex("POST", actionPath, [this](const RecordedRequest &request) {
            rows.removeAll(actionPath.match(request.path).captured(1).toLongLong());
            return FakeReply::json(200, QJsonObject{{"success", true}});
        });
        SidebarViewModel::Dependencies sidebarDependencies;
        sidebarDependencies.apiClient = f.client.client.get();
        sidebarDependencies.preferences = [] { return JobPreferences(); };
        sidebarDependencies.browseFilters = &f.browse;
        sidebarDependencies.schedulesBackgroundCountRetries = false;
        sidebarDependencies.clock = &f.clock;
        sidebar = std::make_unique<SidebarViewModel>(sidebarDependencies);
        sidebar->setSection(section, true, true);
        controller = makeController();
        controller->setSection(section);
        Pending<void>(controller->appearTask()).result();
    }

    std::unique_ptr<JobListController> makeController()
    {
        JobFeedViewModel::Dependencies dependencies;
        dependencies.apiClient = f.client.client.get();
        dependencies.appState = f.store.get();
        dependencies.applyConfirmation = f.prompts.get();
        dependencies.browseFilters = &f.browse;
        dependencies.clock = &f.clock;
        dependencies.arriveAtReveal = [this](ResourceRevealRequestID id, ResourceRevealKind kind) {
            return f.reveal.arrive(id, kind);
        };
        auto made = std::make_unique<JobListController>(dependencies);
        made->setSidebar(sidebar.get());
        return made;
    }

    QList<qint64> ids() const
    {
        QList<qint64> out;
        for (const JobPosting &job : controller->feed()->jobs())
            out.append(job.id());
        return out;
    }

    void loadPages(int count)
    {
        while (int(controller->feed()->jobs().size()) < count && controller->feed()->hasMore())
            Pending<void>(controller->feed()->loadMore()).result();
    }

    int actionRequests() const
    {
        int count = 0;
        for (const RecordedRequest &request : f.client.backend.requests())
            count += request.method == u"POST" && actionPath.match(request.path).hasMatch() ? 1 : 0;
        return count;
    }

    FeedFixture f;
    QList<qint64> rows;
    std::unique_ptr<SidebarViewModel> sidebar;
    std::unique_ptr<JobListController> controller;
};

// The main window's undo toast: shown and hidden by the app-wide events as in the app, its
// undo sent to the loopback backend.
struct ToastOnScreen
{
    explicit ToastOnScreen(FeedFixture &f)
        : coordinator([&f] {
              ActionToastCoordinator::Dependencies dependencies;
              APIClient *api = f.client.client.get();
              dependencies.undoRequest = [api](qint64 jobId, JobAction action) {
                  return JobEndpoints::updateJobStatus(*api, jobId, action);
              };
              dependencies.sessionGeneration = [api] { return api->currentGeneration().value; };
              dependencies.clock = &f.clock;
              return dependencies;
          }())
    {
        QObject::connect(&AppEvents::shared(), &AppEvents::pelloraActionToast, &coordinator, [this](const QVariantMap &info) {
            const auto previous = JobUserStatuses::fromRawValue(info.value("previousStatus").toString());
            coordinator.present(info.value("jobId").toLongLong(), *JobActions::fromRawValue(info.value("action").toString()),
                                info.value("title").toString(), previous);
        });
        QObject::connect(&AppEvents::shared(), &AppEvents::pelloraToastDismiss, &coordinator,
                         &ActionToastCoordinator::dismiss);
    }

    ActionToastCoordinator coordinator;
};

} // namespace

class TestJobListActions : public QObject
{
    Q_OBJECT
private slots:
    // The keys act only where the job's status offers the action, as in the detail pane:
    // a stray key never moves an applied job out of Applied. Z is the selected job's undo,
    // offered by a status, and is not itself offered for undo.
    void triageKeysFollowTheJobsStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action"); // empty: the key is not taken
        QTest::newRow("d on applied") << "applied_confirmed" << int(SidebarSection::Applied) << "d" << QString();
        QTest::newRow("s on applied") << "applied_confirmed" << int(SidebarSection::Applied) << "s" << QString();
        QTest::newRow("a on applied") << "applied_confirmed" << int(SidebarSection::Applied) << "a" << QString();
        QTest::newRow("s on check later") << "check_later" << int(SidebarSection::CheckLater) << "s" << QString();
        QTest::newRow("a on not interested") << "not_interested" << int(SidebarSection::NotInterested) << "a" << QString();
        QTest::newRow("d on check later") << "check_later" << int(SidebarSection::CheckLater) << "d" << "not_interested";
        QTest::newRow("s on new") << QString() << int(SidebarSection::NewJobs) << "s" << "check_later";
        QTest::newRow("A on new") << QString() << int(SidebarSection::NewJobs) << "A" << "confirm_applied";
        QTest::newRow("z on new") << QString() << int(SidebarSection::NewJobs) << "z" << QString();
        QTest::newRow("z on check later") << "check_later" << int(SidebarSection::CheckLater) << "z" << "undo";
        QTest::newRow("Z on applied") << "applied_confirmed" << int(SidebarSection::Applied) << "Z" << "undo";
        QTest::newRow("z on not interested") << "not_interested" << int(SidebarSection::NotInterested) << "z" << "undo";
    }
    void triageKeysFollowTheJobsStatus()
    {
        QFETCH(QString, status);
        QFETCH(int, section);
        QFETCH(QString, key);
        QFETCH(QString, action);
        ListWorld w({21, 22}, status, SidebarSection(section));
        w.controller->selectRow(0);
        QSignalSpy toastSpy(&AppEvents::shared(), &AppEvents::pelloraActionToast);
        QSignalSpy noticeSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        QCOMPARE(w.controller->handleTriageKey(key), !action.isEmpty());
        if (action.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(w.actionRequests(), 0);
            QCOMPARE(toastSpy.count(), 0);
            QCOMPARE(noticeSpy.count(), 0);
            return;
        }
        QTRY_COMPARE(w.f.client.backend.requestCount("POST", actionOf(21)), 1);
        QCOMPARE(w.f.client.backend.requests("POST", actionOf(21)).first().jsonObject().value("action").toString(), action);
        QCOMPARE(noticeSpy.count(), 0);
        // A keyboard move offers its undo, as the detail pane's keys do; an undo offers none.
        QCOMPARE(toastSpy.count(), action == u"undo" ? 0 : 1);
        if (action != u"undo")
            QCOMPARE(toastSpy.first().first().toMap().value("jobId").toLongLong(), 21);
    }

    // The answer of a triage arrives after the list has gone (another section opened): the
    // move is still confirmed or reverted. A key's refusal says so, as the detail pane's keys
    // do, and takes its undo toast away: there is nothing to undo; the row menu's shows only
    // as its row coming back.
    void aTriageSettlesAfterTheListHasGone_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("menu, accepted") << false << 200 << false;
        QTest::newRow("menu, refused") << false << 500 << true;
        QTest::newRow("menu, success false") << false << 200 << true;
        QTest::newRow("key, accepted") << true << 200 << false;
        QTest::newRow("key, refused") << true << 500 << true;
        QTest::newRow("key, success false") << true << 200 << true;
    }
    void aTriageSettlesAfterTheListHasGone()
    {
        QFETCH(bool, byKey);
        QFETCH(int, status);
        QFETCH(bool, refused);
        ListWorld w({31, 32});
        ToastOnScreen toast(w.f);
        w.f.client.backend.enqueue("POST", actionOf(31),
                                   FakeReply::json(status, QJsonObject{{"success", !refused}}).heldUntil("answer"));
        QSignalSpy confirmedSpy(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);
        QSignalSpy revertedSpy(&AppEvents::shared(), &AppEvents::pelloraActionReverted);
        QSignalSpy noticeSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        if (byKey) {
            w.controller->selectRow(0);
            QVERIFY(w.controller->handleTriageKey("s"));
        } else {
            w.controller->performRowAction("check_later", 31);
        }
        QVERIFY(w.f.prompts->hasScheduledFollowUp(31));
        QTRY_COMPARE(w.f.client.backend.heldReplyCount("answer"), 1);
        w.controller.reset();
        w.f.client.backend.releaseGate("answer");
        QTRY_COMPARE(confirmedSpy.count() + revertedSpy.count(), 1);
        QCOMPARE(revertedSpy.count(), refused ? 1 : 0);
        QCOMPARE(w.f.prompts->hasScheduledFollowUp(31), !refused);
        QCoreApplication::processEvents();
        QCOMPARE(noticeSpy.count(), refused && byKey ? 1 : 0);
        if (refused && byKey)
            QVERIFY(noticeSpy.first().first().toMap().value("message").toString().contains("Role 31"));
        // Only an accepted key move leaves an undo, and only that undo reaches the server.
        const bool undoable = byKey && !refused;
        QCOMPARE(toast.coordinator.isActive(), undoable);
        const auto undos = [&w] {
            int count = 0;
            for (const RecordedRequest &request : w.f.client.backend.requests("POST", actionOf(31)))
                count += request.jsonObject().value("action").toString() == u"undo" ? 1 : 0;
            return count;
        };
        toast.coordinator.undo();
        if (undoable)
            QTRY_COMPARE(confirmedSpy.count(), 2); // the undo's own confirmation
        QCoreApplication::processEvents();
        QCOMPARE(undos(), undoable ? 1 : 0);
        QCOMPARE(w.f.client.backend.requestCount("POST", actionOf(31)), undoable ? 2 : 1);
    }

    // Deep in a long folder a triage keeps the loaded pages and the place: the next job is
    // the one after the moved row, and the next page continues where the rows end.
    void aTriageBelowTheFirstPageKeepsTheLoadedRows()
    {
        QList<qint64> ids;
        for (qint64 id = 1000; id < 1200; ++id)
            ids.append(id);
        ListWorld w(ids);
        w.loadPages(120);
        QCOMPARE(w.ids().size(), 120);
        const int feedLoadsBefore = w.f.feedRequests();
        w.controller->selectRow(100);
        QCOMPARE(w.controller->selectedJobId(), std::optional<qint64>(1100));
        QVERIFY(w.controller->handleTriageKey("s"));
        QCOMPARE(w.controller->selectedJobId(), std::optional<qint64>(1101));
        QTRY_COMPARE(w.f.client.backend.requestCount("POST", actionOf(1100)), 1);
        w.f.clock.advance(JobListController::removalDelay);
        QTRY_COMPARE(w.controller->feed()->pendingOptimisticMutationCount(1100), 0);
        QTRY_VERIFY(!w.ids().contains(1100));
        // Settled without throwing the reader back to the first page.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(w.ids().size(), 119);
        QCOMPARE(w.ids().at(100), 1101);
        QCOMPARE(w.controller->selectedJobId(), std::optional<qint64>(1101));
        QCOMPARE(w.controller->selectedRow(), 100);
        QCOMPARE(w.f.feedRequests(), feedLoadsBefore);
        // The next page starts after the rows shown: no job is skipped or shown twice.
        Pending<void>(w.controller->feed()->loadMore()).result();
        const QList<qint64> after = w.ids();
        QCOMPARE(after.size(), 159);
        QCOMPARE(after.at(119), 1120);
        QCOMPARE(QSet<qint64>(after.begin(), after.end()).size(), 159);
    }

    // The detail column hears of a job after its row has been handed over, so that it can
    // draw the job's header from the row at once; by keys, clicks and a triage's advance.
    void theOpenedRowIsHandedToTheDetail()
    {
        ListWorld w({41, 42, 43});
        w.controller->selectRow(1);
        QCOMPARE(w.sidebar->detailJobId(), std::optional<qint64>(42));
        QCOMPARE(w.sidebar->detailRow(42)->title(), QStringLiteral("Role 42"));
        QVERIFY(!w.sidebar->detailRow(41));
        w.controller->moveSelection(1);
        QCOMPARE(w.sidebar->detailRow(43)->title(), QStringLiteral("Role 43"));
        QVERIFY(!w.sidebar->detailRow(42));
        w.controller->selectRow(0);
        QVERIFY(w.controller->handleTriageKey("s"));
        QCOMPARE(w.sidebar->detailJobId(), std::optional<qint64>(42));
        QCOMPARE(w.sidebar->detailRow(42)->title(), QStringLiteral("Role 42"));
    }

    // While the user rests on a job, the next row's detail is read into the client's cache:
    // once, not again when cached, and nothing after the last row.
    void theNextRowsDetailIsReadAheadOnceTheSelectionRests()
    {
        // Six rows: the feed reads the first four details ahead by itself, so the list's own
        // read-ahead is watched on the sixth.
        ListWorld w({51, 52, 53, 54, 55, 56});
        const QRegularExpression detailPath(QStringLiteral("^/api/roleseek/jobs/(\\d+)$"));
        w.f.client.backend.onRegex("GET", detailPath, [&detailPath](const RecordedRequest &request) {
            const qint64 id = detailPath.match(request.path).captured(1).toLongLong();
            QJsonObject job = feedJobJson(id);
            job.insert("description", QStringLiteral("About role %1.").arg(id));
            return FakeReply::json(200, QJsonObject{{"success", true}, {"job", job}});
        });
        // The read-ahead's reads: those that accept a cached answer (other readers of a job's
        // detail, such as the apply-confirmation checks, always ask for a fresh one).
        const auto detailReads = [&w, &detailPath] {
            QList<qint64> ids;
            for (const RecordedRequest &request : w.f.client.backend.requests()) {
                const bool fresh = std::any_of(request.headers.begin(), request.headers.end(), [](const auto &header) {
                    return header.first.compare("Cache-Control", Qt::CaseInsensitive) == 0 && header.second.contains("no-cache");
                });
                if (request.method == u"GET" && !fresh && detailPath.match(request.path).hasMatch())
                    ids.append(detailPath.match(request.path).captured(1).toLongLong());
            }
            return ids;
        };
        const auto readsOf = [&detailReads](qint64 id) { return int(detailReads().count(id)); };
        // Every request so far, for a failure to show where a second read came from.
        const auto traffic = [&w] {
            QStringList lines;
            for (const RecordedRequest &request : w.f.client.backend.requests()) {
                lines.append(QStringLiteral("#%1 connection %2.%3 %4 %5 %6")
                                 .arg(request.index)
                                 .arg(request.connectionId)
                                 .arg(request.indexOnConnection)
                                 .arg(request.method, QString::fromLatin1(request.target),
                                      QString::fromLatin1(request.header("X-Request-ID"))));
            }
            return lines.join(u'\n');
        };
        const auto cached = [&w](qint64 id) {
            return JobEndpoints::cachedJobDetailForDisplay(*w.f.client.client, id).has_value();
        };
        w.controller->selectRow(4);
        w.f.clock.advance(JobListController::detailPrefetchDelay);
        QTRY_VERIFY2(readsOf(56) == 1, qPrintable(traffic()));
        QTRY_VERIFY(cached(56));
        // Back and forth over a row whose detail is cached: nothing more is read for it.
        w.controller->moveSelection(1);
        w.controller->moveSelection(-1);
        w.f.clock.advance(JobListController::detailPrefetchDelay);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(readsOf(56), 1);
        // The last row has no next one. The feed's own reads (one at a time) are over first.
        QTRY_VERIFY(cached(54));
        const int before = int(detailReads().size());
        w.controller->selectRow(5);
        w.f.clock.advance(JobListController::detailPrefetchDelay);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(int(detailReads().size()), before);
    }
};

#include "tst_joblistactions.moc"
PELLORA_TEST_MAIN(TestJobListActions)
