/*
 * Checks how starring a company in the list model settles: the star changes at the press, the
 * write waits on a gated fake reply, and the answer confirms or reverts it. Model state, the
 * app-wide change signal, analytics and the fixture's counters are compared once the gate is open.
 * One test puts the detail pane's controller beside the list, so that two writes for the same
 * company meet. Replies are queued before the press, because the write picks up what is already
 * waiting.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companies/CompanyFavoriteEvents.h"
#include "core/AppEvents.h"
#include "harness/NetworkSettle.h"

#include <QSignalSpy>
#include <QTest>

class TestCompanyFavorites : public QObject
{
    Q_OBJECT
private slots:
    // Optimistic star, then the server's word: a refusal ("success": false) or an error is a
    // failure that reverts the star and announces nothing.
    void toggleSettlesOnServerAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("expectedFavorite");
        QTest::addColumn<bool>("announced");
        QTest::newRow("confirmed") << 200 << QJsonObject{{"success", true}, {"is_favorite", true}} << true << true;
        QTest::newRow("confirmed without state") << 200 << QJsonObject{{"success", true}} << true << true;
        // A confirmed write that ends with the star off: the press asked for true, the server
        // answered false, so the change is still announced and is counted as company_unfavorited.
        QTest::newRow("server keeps it off") << 200 << QJsonObject{{"success", true}, {"is_favorite", false}} << false << true;
        // is_favorite says true here, yet the star ends off: with "success": false the rest of the
        // reply counts for nothing.
        QTest::newRow("success false") << 200 << QJsonObject{{"success", false}, {"is_favorite", true}} << false << false;
        QTest::newRow("server error") << 500 << QJsonObject{{"success", false}} << false << false;
    }
    void toggleSettlesOnServerAnswer()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(bool, expectedFavorite);
        QFETCH(bool, announced);
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(4, "Acme", 3)};
        f.load();
        f.client.backend.enqueue("POST", "/api/roleseek/companies/4/favorite", FakeReply::json(status, reply).heldUntil("favorite"));
        // The event object is shared by all rows, so each row makes its own spy, before the press,
        // and counts just the signals of its own write.
        QSignalSpy events(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange);
        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(4));
        // The star is on before any answer exists, because the reply is still behind its gate.
        QVERIFY(f.model->favoriteState(4));
        QVERIFY(f.model->isFavoriteUpdateInFlight(4));
        f.client.backend.releaseGate("favorite");
        const std::optional<bool> confirmed = toggle.result();
        // The result is empty after a failure and otherwise holds a value, even when that value is
        // false.
        QCOMPARE(confirmed.has_value(), announced);
        QCOMPARE(f.model->favoriteState(4), expectedFavorite);
        QVERIFY(!f.model->isFavoriteUpdateInFlight(4));
        QCOMPARE(events.size(), announced ? 1 : 0);
        const int starredEvents = int(f.client.eventsNamed("company_favorited").size());
        const int unstarredEvents = int(f.client.eventsNamed("company_unfavorited").size());
        QCOMPARE(starredEvents, announced && expectedFavorite ? 1 : 0);
        QCOMPARE(unstarredEvents, announced && !expectedFavorite ? 1 : 0);
        QCOMPARE(f.starredRecords, announced && expectedFavorite ? 1 : 0);
        if (starredEvents)
            QCOMPARE(f.client.eventsNamed("company_favorited")[0].properties.value("source").toString(), "all");
    }

    // Changes announced by others during our write are held back; the server's answer wins,
    // and after a failed write the latest announced state does.
    void outsideChangesWaitForTheWrite_data()
    {
        QTest::addColumn<bool>("writeSucceeds");
        QTest::addColumn<bool>("expectedFavorite");
        QTest::newRow("write succeeds: confirmed state wins") << true << true;
        QTest::newRow("write fails: announced state wins") << false << false;
    }
    // The states are picked so that the wrong source gives the wrong end. On success the request
    // and the last announcement say false and the reply says true: true wins. On failure the state
    // before the press was true and the last announcement was false: false wins, so a plain revert
    // would not pass.
    void outsideChangesWaitForTheWrite()
    {
        QFETCH(bool, writeSucceeds);
        QFETCH(bool, expectedFavorite);
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(4, "Acme", 3, true)};
        f.load();
        // Unstar, then hear "favourite true" and "favourite false" from elsewhere mid-write.
        f.client.backend.enqueue("DELETE", "/api/roleseek/companies/4/favorite",
                                 FakeReply::json(writeSucceeds ? 200 : 503,
                                                 QJsonObject{{"success", writeSucceeds}, {"is_favorite", true}})
                                     .heldUntil("favorite"));
        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(4));
        QVERIFY(!f.model->favoriteState(4));
        f.model->receiveFavoriteChange(4, true);
        f.model->receiveFavoriteChange(4, false);
        QVERIFY(!f.model->favoriteState(4)); // deferred, not applied
        // A press during the write completes at once with no value and sends nothing, which the
        // write count of 1 confirms below.
        Pending<std::optional<bool>> second(f.model->toggleFavorite(4));
        QVERIFY(second.done() && !second.result());
        f.client.backend.releaseGate("favorite");
        toggle.result();
        QCOMPARE(f.model->favoriteState(4), expectedFavorite);
        QCOMPARE(f.favoriteWriteCount(), 1);
    }

    // In favourites mode the optimistic unstar also takes the row out of the list. The failed
    // write must bring it back in its old place: Acme before Bolt, not after it.
    void favoritesModeHidesUnstarredAtOnceAndRestoresOnFailure()
    {
        CompaniesFixture f;
        f.favoriteCompanies = {CompaniesFixture::company(4, "Acme", 3, true), CompaniesFixture::company(5, "Bolt", 1, true)};
        f.load(CompanyListMode::Favorites);
        f.client.backend.enqueue("DELETE", "/api/roleseek/companies/4/favorite",
                                 FakeReply::json(500, QJsonObject{}).heldUntil("favorite"));
        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(4));
        QCOMPARE(f.visibleNames(CompanyListMode::Favorites), QStringList({"Bolt"}));
        f.client.backend.releaseGate("favorite");
        toggle.result();
        QCOMPARE(f.visibleNames(CompanyListMode::Favorites), QStringList({"Acme", "Bolt"}));
    }

    // The list stars a company and the detail pane, showing the new star, unstars it before
    // the first answer came; the server would answer the second write at once and the first
    // later. Both surfaces end where the last press put them: the second write waits for the
    // first one's answer, so the server and the answers follow the order of the presses.
    void starsOfTwoSurfacesEndWhereTheLastPressPutThem()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(4, "Acme", 3)};
        f.load();
        const QString path = "/api/roleseek/companies/4/favorite";
        f.client.backend.enqueue("POST", path, FakeReply::json(200, QJsonObject{{"success", true}, {"is_favorite", true}}).heldUntil("on"));
        // No gate here: a DELETE sent too early would be answered before the held POST, and
        // exchange would show it.
        f.client.backend.enqueue("DELETE", path, FakeReply::json(200, QJsonObject{{"success", true}, {"is_favorite", false}}));
        QStringList exchange;
        connect(&f.client.backend, &FakeBackend::requestReceived, this,
                [&](const RecordedRequest &request) { exchange << "sent " + request.method; });
        connect(&f.client.backend, &FakeBackend::replyFinished, this,
                [&](int index) { exchange << "answered " + f.client.backend.requests().at(index).method; });

        Pending<std::optional<bool>> listStar(f.model->toggleFavorite(4));
        // Built after the list's press, so the detail's controller starts from the optimistic star
        // and its own press means unstar.
        CompanyDetailBrowseViewModel detail(f.model->visibleCompanies(CompanyListMode::All).first(), f.detailDependencies());
        CompanyFavoriteController *star = detail.favorite();
        QVERIFY(star->isFavorite());
        star->toggleStar();
        QVERIFY(!star->isFavorite());

        const QNetworkAccessManager &network = *f.client.client->session();
        QTRY_COMPARE(f.client.backend.heldReplyCount("on"), 1);
        // The one held reply and the one open reply are the same POST: the unstar was pressed, but
        // its DELETE is not sent yet.
        QTRY_COMPARE(openReplies(network), 1);
        f.client.backend.releaseGate("on");
        QTRY_VERIFY(!star->isUpdating() && !f.model->isFavoriteUpdateInFlight(4));
        listStar.result();
        // Lets remaining traffic end, so that a late request or answer would still show up in the
        // comparisons below.
        settleNetwork(network);

        QVERIFY(!f.model->favoriteState(4));
        QVERIFY(!star->isFavorite());
        QCOMPARE(exchange, QStringList({"sent POST", "answered POST", "sent DELETE", "answered DELETE"}));
    }

    // Nothing is loaded, so no list holds company 77: the toggle ends without a value, sends no
    // write and leaves no star behind.
    void unknownOrSimilarOnlyIdIsNotToggled()
    {
        CompaniesFixture f;
        const std::optional<bool> result = Pending<std::optional<bool>>(f.model->toggleFavorite(77)).result();
        QVERIFY(!result);
        QVERIFY(f.favoriteWriteCount() == 0);
        QVERIFY(!f.model->favoriteState(77));
    }
};

PELLORA_TEST_MAIN(TestCompanyFavorites)
#include "tst_companyfavorites.moc"
