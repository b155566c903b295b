#include "NetworkFixture.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The network screen's state over the loopback backend on a manual clock: its loads on
// appearance and the force rule, the debounced search, late and failed answers, the import
// flag it reconciles, the removal, and hiding.

namespace {

// A successful import reply as the sheet hands it over.
VaultImportResponse storedReply(int total)
{
    VaultImportResponse reply;
    reply.success = true;
    reply.importInfo = VaultImportResponse::ImportInfo{};
    reply.importInfo->totalConnections = total;
    return reply;
}

} // namespace

class TestNetworkHomeModel : public QObject
{
    Q_OBJECT

private slots:
    void appearingLoadsEachKindOnceAndAgainSendsNothing()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 2), f.listing({f.person(1, "Ada"), f.person(2, "Bo")}), f.activeCoverage(2));
        f.appearLoaded();
        QCOMPARE(f.requests("GET", f.status), 1);
        QCOMPARE(f.requests("GET", f.people), 1);
        QCOMPARE(f.requests("GET", f.coverage), 1);
        QCOMPARE(f.model->peopleModel()->count(), 2);
        QVERIFY(f.model->showsCoverage());
        QVERIFY(f.store->hasImportedNetworkContacts());

        f.model->disappear();
        f.model->appear();
        f.settle();
        QCOMPARE(f.client.backend.requestCount(), 3);
    }

    // What failed is asked again on the next appearance: the status and the coverage, not
    // the people (a failed people load has finished loading).
    void failedLoadsAreRetriedOnTheNextAppearance()
    {
        NetworkFixture f;
        f.backend().on("GET", f.status, FakeReply::json(500, QJsonObject{}));
        f.backend().on("GET", f.people, FakeReply::json(500, QJsonObject{}));
        f.backend().on("GET", f.coverage, FakeReply::json(500, QJsonObject{}));
        f.appearLoaded();
        QVERIFY(f.model->importStatusFailed());
        QCOMPARE(f.model->errorMessage(), std::optional(NetworkHomeModel::peopleFailedMessage()));
        f.model->disappear();
        f.model->appear();
        f.settle();
        QCOMPARE(f.requests("GET", f.status), 2);
        QCOMPARE(f.requests("GET", f.people), 1);
        QCOMPARE(f.requests("GET", f.coverage), 2);
    }

    void threeQuickKeystrokesSendOneSearch()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        for (const QString &text : {QStringLiteral("a"), QStringLiteral("ad"), QStringLiteral("ada ")}) {
            f.model->setSearchText(text);
            f.clock.advance(299ms);
        }
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 1);
        f.clock.advance(1ms);
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 2);
        QCOMPARE(f.backend().lastRequest().queryValue("search"), QStringLiteral("ada"));

        // White space alone searches for nothing.
        f.model->setSearchText(QStringLiteral("   "));
        f.clock.advance(300ms);
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 3);
        QVERIFY(!f.backend().lastRequest().hasQuery);
    }

    // Only the load started last writes: an answer to an earlier search that arrives late
    // changes nothing.
    void aLateAnswerToAnEarlierSearchIsDropped()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().onRegex("GET", QRegularExpression("^/api/network/people$"), [](const RecordedRequest &request) {
            const QString search = request.queryValue("search");
            const FakeReply reply = FakeReply::json(200, NetworkFixture::listing({NetworkFixture::person(search.size(), search)}));
            return search == u"old" ? reply.heldUntil("old") : reply;
        });
        f.backend().removeRoute("GET", f.people);
        f.model->setSearchText(QStringLiteral("old"));
        f.clock.advance(300ms);
        QVERIFY(f.backend().waitForRequestCount(4));
        f.model->setSearchText(QStringLiteral("newer"));
        f.clock.advance(300ms);
        spinUntil([&f] { return !f.model->people().isEmpty() && f.model->people().first().name == u"newer"; });
        f.backend().releaseGate("old");
        f.settle();
        QCOMPARE(f.model->people().first().name, QStringLiteral("newer"));
        QVERIFY(!f.model->isLoading());
    }

    void importFlag_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<QJsonValue>("status"); // null: the status load fails
        QTest::addColumn<QJsonArray>("people");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("rememberedAfter");
        const QJsonArray none;
        const QJsonArray networkPeople{NetworkFixture::person(1, "Ada", "linkedin_contacts"),
                                       NetworkFixture::person(2, "Bo", "contacts")};
        const QJsonArray otherPeople{NetworkFixture::person(1, "Ada", "contacts")};
        QTest::newRow("active status") << false << QJsonValue(NetworkFixture::vault(true, 5)) << none << true
                                       << qint64(5) << true;
        QTest::newRow("active with none clears the flag")
            << true << QJsonValue(NetworkFixture::vault(true, 0)) << none << false << qint64(0) << false;
        QTest::newRow("inactive, vault people listed count all people")
            << false << QJsonValue(NetworkFixture::vault(false, 0)) << networkPeople << true << qint64(2) << false;
        QTest::newRow("inactive, only other people") << false << QJsonValue(NetworkFixture::vault(false, 9)) << otherPeople
                                                     << false << qint64(0) << false;
        QTest::newRow("failed status falls back to the flag")
            << true << QJsonValue() << none << true << qint64(0) << true;
        QTest::newRow("failed status, no flag") << false << QJsonValue() << none << false << qint64(0) << false;
    }
    void importFlag()
    {
        QFETCH(bool, remembered);
        QFETCH(QJsonValue, status);
        QFETCH(QJsonArray, people);
        QFETCH(bool, imported);
        QFETCH(qint64, count);
        QFETCH(bool, rememberedAfter);
        NetworkFixture f;
        if (remembered)
            f.store->recordNetworkContactsImported();
        f.serve(status.toObject(), f.listing(people), QJsonObject{});
        if (status.isNull())
            f.backend().on("GET", f.status, FakeReply::json(503, QJsonObject{}));
        // Before any status, the remembered flag speaks.
        QCOMPARE(f.model->hasImportedConnections(), remembered);
        f.appearLoaded();
        QCOMPARE(f.model->hasImportedConnections(), imported);
        QCOMPARE(f.model->importedConnectionCount(), count);
        QCOMPARE(f.store->hasImportedNetworkContacts(), rememberedAfter);
        QCOMPARE(f.model->importStatusFailed(), status.isNull());
    }

    void anImportReplyDecidesTheCount()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 900), f.listing({}), f.activeCoverage(900));
        f.appearLoaded();
        f.model->acceptImport(storedReply(120));
        f.settle();
        QCOMPARE(f.model->importedConnectionCount(), qint64(120));
        QCOMPARE(f.model->importPanelTitle(), QStringLiteral("Stored 120 connections"));
        QCOMPARE(f.model->pillTitle(), QStringLiteral("120"));
        // Status, people and coverage are all asked again.
        QCOMPARE(f.client.backend.requestCount(), 6);
    }

    void failedPeopleLoads_data()
    {
        QTest::addColumn<bool>("listedFirst");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("keepsList");
        QTest::newRow("nothing listed") << false << "" << false;
        QTest::newRow("same text again") << true << "" << true;
        QTest::newRow("a new text") << true << "zed" << false;
    }
    // A failed reload of the same search keeps its list; a failure for a new search does not
    // show the old search's people.
    void failedPeopleLoads()
    {
        QFETCH(bool, listedFirst);
        QFETCH(QString, search);
        QFETCH(bool, keepsList);
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing(listedFirst ? QJsonArray{f.person(1, "Ada")} : QJsonArray{}),
                f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("GET", f.people, FakeReply::json(500, QJsonObject{}));
        if (search.isEmpty()) {
            f.model->refreshNetworkData();
        } else {
            f.model->setSearchText(search);
            f.clock.advance(300ms);
        }
        f.settle();
        QCOMPARE(f.model->people().size(), keepsList ? 1 : 0);
        QCOMPARE(f.model->peopleModel()->count(), keepsList ? 1 : 0);
        QCOMPARE(f.model->errorMessage().has_value(), !keepsList);
        QVERIFY(f.model->hasLoaded());
    }

    void aRemovalIsSentOnceAndReloadsEverything()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("DELETE", f.imports, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("removal"));
        f.model->setShowClearConnectionsConfirm(true);
        f.model->clearConnections();
        f.model->clearConnections();
        QVERIFY(!f.model->showClearConnectionsConfirm());
        QVERIFY(f.model->isClearingConnections());
        f.serve(f.vault(false, 0), f.listing({}), QJsonObject{});
        f.backend().releaseGate("removal");
        f.settle();
        QCOMPARE(f.requests("DELETE", f.imports), 1);
        QVERIFY(!f.model->isClearingConnections());
        QCOMPARE(f.requests("GET", f.status), 2);
        QCOMPARE(f.requests("GET", f.people), 2);
        QCOMPARE(f.requests("GET", f.coverage), 2);
        QVERIFY(f.model->people().isEmpty());
        QVERIFY(!f.model->showsCoverage());
        QVERIFY(!f.store->hasImportedNetworkContacts());
        QCOMPARE(f.client.eventsNamed("network_connections_cleared").size(), 1);
        QCOMPARE(f.model->importPanelTitle(), QStringLiteral("Import LinkedIn connections"));
    }

    void aFailedRemovalKeepsEverything()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("DELETE", f.imports, FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Locked"}}));
        f.model->clearConnections();
        f.settle();
        QCOMPARE(f.model->clearConnectionsError(), std::optional(NetworkHomeModel::clearFailedMessage()));
        QCOMPARE(f.model->people().size(), 1);
        QVERIFY(f.model->showsCoverage());
        QVERIFY(f.model->vaultStatus().has_value());
        QVERIFY(!f.model->isClearingConnections());
        QCOMPARE(f.client.backend.requestCount(), 4);
    }

    void hidingMidRemoval_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("removed") << true;
        QTest::newRow("refused") << false;
    }
    // Hiding does not abandon a removal already sent: its outcome is applied, and the
    // reloads it would start wait for the next appearance.
    void hidingMidRemoval()
    {
        QFETCH(bool, accepted);
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("DELETE", f.imports, FakeReply::json(accepted ? 200 : 500, QJsonObject{{"success", accepted}}).heldUntil("removal"));
        f.model->clearConnections();
        QVERIFY(f.backend().waitForRequestCount(4));
        f.model->disappear();
        f.backend().releaseGate("removal");
        f.settle();
        QVERIFY(!f.model->isClearingConnections());
        QCOMPARE(f.client.backend.requestCount(), 4);
        QCOMPARE(f.model->people().isEmpty(), accepted);
        QCOMPARE(f.store->hasImportedNetworkContacts(), !accepted);
        QCOMPARE(f.model->clearConnectionsError().has_value(), !accepted);
        QCOMPARE(f.client.eventsNamed("network_connections_cleared").size(), accepted ? 1 : 0);

        f.serve(f.vault(false, 0), f.listing({}), QJsonObject{});
        f.model->appear();
        f.settle();
        QCOMPARE(f.client.backend.requestCount(), accepted ? 7 : 4);
        if (accepted)
            QVERIFY(!f.model->hasImportedConnections());
    }

    // Leaving while the removal's reloads run stops them; the next appearance makes them.
    void hidingDuringTheReloadsOfARemoval()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("DELETE", f.imports, FakeReply::json(200, QJsonObject{{"success", true}}));
        f.backend().on("GET", f.status, FakeReply::json(200, f.vault(false, 0)).heldUntil("status"));
        f.backend().on("GET", f.people, FakeReply::json(200, f.listing({})));
        f.model->clearConnections();
        QVERIFY(f.backend().waitForRequestCount(5));
        f.model->disappear();
        QVERIFY(!f.model->isClearingConnections());
        QVERIFY(!f.model->isLoadingImportStatus());
        f.backend().releaseGate("status");
        f.settle();
        QCOMPARE(f.client.backend.requestCount(), 5);
        f.model->appear();
        f.settle();
        QCOMPARE(f.requests("GET", f.status), 3);
        QCOMPARE(f.requests("GET", f.people), 2);
        QCOMPARE(f.requests("GET", f.coverage), 2);
        QVERIFY(!f.model->hasImportedConnections());
    }

    void hidingStopsTheLoadsAndTheirAnswersChangeNothing()
    {
        NetworkFixture f;
        f.backend().on("GET", f.status, FakeReply::json(200, f.vault(true, 1)).heldUntil("answers"));
        f.backend().on("GET", f.people, FakeReply::json(200, f.listing({f.person(1, "Ada")})).heldUntil("answers"));
        f.backend().on("GET", f.coverage, FakeReply::json(200, f.activeCoverage(1)).heldUntil("answers"));
        f.model->appear();
        QVERIFY(f.backend().waitForRequestCount(3));
        f.model->setSearchText(QStringLiteral("ada"));
        f.model->disappear();
        QVERIFY(!f.model->isLoading());
        QVERIFY(!f.model->isLoadingImportStatus());
        f.backend().releaseGate("answers");
        f.clock.advance(1s);
        f.settle();
        QVERIFY(!f.model->hasLoaded());
        QVERIFY(!f.model->hasLoadedImportStatus());
        QVERIFY(!f.model->coverage());
        QCOMPARE(f.client.backend.requestCount(), 3);
    }

    // A search typed just before the screen went is asked for when it shows again: the list
    // answers the field, not the search before it. An answered search is not asked again.
    void aSearchCutShortByHidingIsAskedForOnTheNextAppearance()
    {
        NetworkFixture f;
        f.serve(f.vault(true, 2), f.listing({f.person(1, "Ada"), f.person(2, "Bo")}), f.activeCoverage(2));
        f.appearLoaded();
        f.model->setSearchText(QStringLiteral("ada"));
        f.clock.advance(100ms);
        f.model->disappear();
        f.clock.advance(1s);
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 1);

        f.model->appear();
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 2);
        QCOMPARE(f.backend().lastRequest().queryValue("search"), QStringLiteral("ada"));

        f.model->disappear();
        f.model->appear();
        f.settle();
        QCOMPARE(f.requests("GET", f.people), 2);
    }

    // A screen its host keeps while hidden asks afresh for all three at each later showing,
    // as a screen made for it would: an import made elsewhere meanwhile shows. What it showed
    // stands while the answers come.
    void aKeptScreenAsksAfreshWhenShownAgain()
    {
        NetworkFixture f;
        f.model->setProperty("reloadsWhenShownAgain", true);
        f.serve(f.vault(false, 0), f.listing({}), f.activeCoverage(0));
        f.appearLoaded();
        QVERIFY(!f.model->hasImportedConnections());
        f.model->disappear();

        // Imported from the checklist while the screen was hidden.
        f.serve(f.vault(true, 2), f.listing({f.person(1, "Ada"), f.person(2, "Bo")}), f.activeCoverage(2));
        f.model->appear();
        QVERIFY(f.model->hasLoaded());
        f.settle();
        QCOMPARE(f.requests("GET", f.status), 2);
        QCOMPARE(f.requests("GET", f.people), 2);
        QCOMPARE(f.requests("GET", f.coverage), 2);
        QVERIFY(f.model->hasImportedConnections());
        QCOMPARE(f.model->importedConnectionCount(), 2);
        QCOMPARE(f.model->peopleModel()->count(), 2);
        QVERIFY(f.model->showsCoverage());
    }

    void aKeptScreenForgetsWhatItsLastShowingSaid_data()
    {
        QTest::addColumn<QJsonObject>("vaultMeanwhile");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pill");
        QTest::newRow("a newer import elsewhere")
            << NetworkFixture::vault(true, 800) << qint64(800) << "Connections.csv active" << "800";
        QTest::newRow("the vault emptied elsewhere")
            << NetworkFixture::vault(false, 0) << qint64(0) << "Import LinkedIn connections" << "Private";
    }
    // A kept screen shown again says what a new screen would: the count of the import made
    // on it last time, and a removal's failure, belong to that showing.
    void aKeptScreenForgetsWhatItsLastShowingSaid()
    {
        QFETCH(QJsonObject, vaultMeanwhile);
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QFETCH(QString, pill);
        NetworkFixture f;
        f.model->setProperty("reloadsWhenShownAgain", true);
        f.serve(f.vault(true, 500), f.listing({}), f.activeCoverage(500));
        f.appearLoaded();
        f.model->acceptImport(storedReply(500));
        f.backend().on("DELETE", f.imports, FakeReply::json(500, QJsonObject{}));
        f.model->clearConnections();
        f.settle();
        QCOMPARE(f.model->importPanelTitle(), QStringLiteral("Stored 500 connections"));
        QVERIFY(!f.model->clearConnectionsError().value_or(QString()).isEmpty());
        f.model->disappear();

        f.serve(vaultMeanwhile, f.listing({}), f.activeCoverage(count));
        f.model->appear();
        QVERIFY(!f.model->lastImportResult());
        QVERIFY(!f.model->clearConnectionsError());
        f.settle();
        QCOMPARE(f.model->importedConnectionCount(), count);
        QCOMPARE(f.model->importPanelTitle(), title);
        QCOMPARE(f.model->pillTitle(), pill);
    }

    // The screen's own sheet finishing while the screen is away: its count is news there.
    void anImportAcceptedWhileHiddenShowsOnReturn()
    {
        NetworkFixture f;
        f.model->setProperty("reloadsWhenShownAgain", true);
        f.serve(f.vault(false, 0), f.listing({}), f.activeCoverage(0));
        f.appearLoaded();
        f.model->disappear();
        f.serve(f.vault(true, 300), f.listing({}), f.activeCoverage(300));
        f.model->acceptImport(storedReply(300));
        f.model->appear();
        f.settle();
        QCOMPARE(f.model->importPanelTitle(), QStringLiteral("Stored 300 connections"));
        QCOMPARE(f.model->pillTitle(), QStringLiteral("300"));
        QCOMPARE(f.requests("GET", f.status), 2);
    }

    // A removal refused after the user left a kept screen: its message waits for the return,
    // and goes with the showing after the one that told it.
    void aRemovalRefusedWhileHiddenShowsOnReturn()
    {
        NetworkFixture f;
        f.model->setProperty("reloadsWhenShownAgain", true);
        f.serve(f.vault(true, 1), f.listing({f.person(1, "Ada")}), f.activeCoverage(1));
        f.appearLoaded();
        f.backend().on("DELETE", f.imports, FakeReply::json(500, QJsonObject{{"success", false}}).heldUntil("removal"));
        f.model->clearConnections();
        QVERIFY(f.backend().waitForRequestCount(4));
        f.model->disappear();
        f.backend().releaseGate("removal");
        f.settle();

        f.model->appear();
        QCOMPARE(f.model->clearConnectionsError(), std::optional(NetworkHomeModel::clearFailedMessage()));
        f.settle();
        QCOMPARE(f.model->clearConnectionsError(), std::optional(NetworkHomeModel::clearFailedMessage()));
        QCOMPARE(f.model->people().size(), 1);

        f.model->disappear();
        f.model->appear();
        QVERIFY(!f.model->clearConnectionsError());
    }

    // The sheet's controller is made for each opening; a closed sheet's late success does not
    // reach the screen.
    void theImportSheetGetsAFreshControllerEachTime()
    {
        NetworkFixture f;
        QVERIFY(!f.model->importController());
        f.model->openImport(QStringLiteral("network_home_header"));
        QPointer<NetworkImportController> first = f.model->importController();
        QVERIFY(first);
        QCOMPARE(f.client.eventsNamed("network_import_opened").first().properties.value("source").toString(),
                 QStringLiteral("network_home_header"));
        f.model->setShowImport(false);
        QVERIFY(!f.model->importController());
        f.model->openImport(QStringLiteral("network_home_panel"));
        QVERIFY(f.model->importController() && f.model->importController() != first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestNetworkHomeModel)
#include "tst_networkhomemodel.moc"
