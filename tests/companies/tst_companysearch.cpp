/*
 * Drives search text through the companies model and compares the queries the backend received,
 * the rows shown and the search_performed events. Each test builds its own CompaniesFixture,
 * prepares lists and replies, sets the text, lets the typing pause pass and, where a request is
 * expected, waits for the model to settle before comparing. Replies are keyed by query text in
 * searchReplies. An entry in heldGates, "search:" plus the text, keeps that reply back until the
 * test releases it, which is how the tests put replies out of order.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include <QTest>

using namespace std::chrono_literals;

class TestCompanySearch : public QObject
{
    Q_OBJECT
private slots:
    void debouncesAndQualification_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QStringList>("serverQueries");
        // The expected list holds the whole word alone, so an extra query for a prefix such as
        // "str" would fail this row.
        QTest::newRow("typed quickly: one search for the word") << "stripe" << 100 << QStringList{"stripe"};
        QTest::newRow("one letter never searches") << " s " << 200 << QStringList{};
        // Two code units but one visible character: a minimum length checked with QString::size()
        // would let this through.
        QTest::newRow("letter and combining accent is one") << QString::fromUtf8("e\u0301") << 200 << QStringList{};
        // The comparison is exact, so folding the letters to plain "ST" before sending would fail
        // here.
        QTest::newRow("two full-width letters, sent as typed")
            << QString::fromUtf8("\uFF33\uFF34") << 200 << QStringList{QString::fromUtf8("\uFF33\uFF34")};
    }
    void debouncesAndQualification()
    {
        QFETCH(QString, text);
        QFETCH(int, gapMs);
        QFETCH(QStringList, serverQueries);
        CompaniesFixture f;
        f.type(text, gapMs);
        f.pauseTyping();
        // Rows that expect no query have no reply to wait for.
        if (!serverQueries.isEmpty())
            QTRY_VERIFY(!f.model->isSearchResolving());
        // Queued work gets a turn first, so that an unexpected query would already be in the list
        // when it is compared.
        QCoreApplication::processEvents();
        QCOMPARE(f.searchQueries, serverQueries);
        QCOMPARE(f.model->serverSearchCompanies().has_value(), !serverQueries.isEmpty());
    }

    // The length sent is what the person typed, trimmed, in the characters they see.
    void searchCountsTheCharactersTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("plain letters, trimmed") << " stripe " << 6;
        // Six code units, five characters: the accent belongs to the e before it.
        QTest::newRow("letters with combining accents") << QStringLiteral("e\u0301cole") << 5;
        // The rocket is a surrogate pair, so QString::size() would give 7 here.
        QTest::newRow("an emoji outside the basic plane") << QStringLiteral("\U0001F680 labs") << 6;
        // Two regional indicators make one flag. With the space and "bank" that is 1 + 5 = 6
        // characters, from nine code units.
        QTest::newRow("a flag") << QStringLiteral("\U0001F1E9\U0001F1EA bank") << 6;
        // Woman, joiner and laptop show as one character, so the text counts 1 + 3 = 4, from eight
        // code units.
        QTest::newRow("an emoji joined by a zero-width joiner") << QStringLiteral("\U0001F469\u200D\U0001F4BB co") << 4;
    }
    void searchCountsTheCharactersTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        CompaniesFixture f;
        f.model->setSearchText(text);
        f.pauseTyping();
        QTRY_VERIFY(!f.model->isSearchResolving());
        const auto events = f.client.eventsNamed("search_performed");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].properties.value("query_length").toInt(), length);
    }

    // The reply to an older query arrives after a newer one: the newer state stays.
    void lateReplyForOlderQueryNeverWins()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Stripe", 10), CompaniesFixture::company(2, "Strava", 4)};
        f.load();
        // The two replies differ in both company and resolution kind, so a late overwrite would
        // show in either check below.
        f.searchReplies["str"] = QJsonObject{{"success", true}, {"companies", QJsonArray{CompaniesFixture::company(2, "Strava", 4)}},
                                             {"resolution", CompaniesFixture::resolution("corrected")}};
        f.searchReplies["stri"] = QJsonObject{{"success", true}, {"companies", QJsonArray{CompaniesFixture::company(1, "Stripe", 10)}},
                                              {"resolution", CompaniesFixture::resolution("exact")}};
        f.heldGates = {"search:str"};
        f.model->setSearchText("str");
        f.pauseTyping();
        // The first request must have arrived before the text changes; otherwise "stri" could
        // replace "str" before it was ever sent, and no late reply would exist.
        QTRY_COMPARE(f.searchQueries, QStringList({"str"}));
        f.model->setSearchText("stri");
        f.pauseTyping();
        QTRY_COMPARE(f.searchQueries, QStringList({"str", "stri"}));
        QTRY_VERIFY(!f.model->isSearchResolving());
        // The newer search has settled by now, so this reply is the older one arriving last.
        f.client.backend.releaseGate("search:str");
        QTRY_COMPARE(f.client.backend.heldReplyCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(f.visibleNames(CompanyListMode::All), QStringList({"Stripe"}));
        QCOMPARE(f.model->resolutionKindName(), "exact");
        // One event for each query: being overtaken does not take the older search out of the
        // count.
        QCOMPARE(f.client.eventsNamed("search_performed").size(), 2);
    }

    void replyAfterFilterCommitIsDropped()
    {
        CompaniesFixture f;
        f.heldGates = {"search:ac"};
        f.model->setSearchText("ac");
        f.pauseTyping();
        QTRY_COMPARE(f.searchQueries.size(), 1);
        // The commit happens while the reply is held, so the reply belongs to a search made before
        // the filter change.
        f.browse.commitFilterChange(false);
        f.client.backend.releaseGate("search:ac");
        QTRY_VERIFY(!f.model->isSearchResolving());
        // A dropped reply leaves neither a result nor an error, and the model still stops
        // resolving.
        QVERIFY(!f.model->searchResolution());
        QVERIFY(!f.model->searchResolutionError());
    }

    void unfitReplyFails_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        // The resolution is valid here, so the success flag alone has to make the reply fail.
        QTest::newRow("success false") << QJsonObject{{"success", false}, {"resolution", CompaniesFixture::resolution("exact")}};
        QTest::newRow("no resolution") << QJsonObject{{"success", true}, {"companies", QJsonArray{CompaniesFixture::company(1, "Acme", 3)}}};
        // The kind is matched with regard to case: "exact" is accepted elsewhere in these tests,
        // "Exact" is not.
        QTest::newRow("unknown kind") << QJsonObject{{"success", true}, {"resolution", CompaniesFixture::resolution("Exact")}};
    }
    void unfitReplyFails()
    {
        QFETCH(QJsonObject, reply);
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Acme", 3)};
        f.load();
        f.searchReplies["acme"] = reply;
        f.model->setSearchText("acme");
        f.pauseTyping();
        QTRY_VERIFY(!f.model->isSearchResolving());
        QCOMPARE(f.model->searchResolutionErrorText(), "Couldn't search companies right now.");
        // Acme is loaded and matches the text, yet no row shows: a failed search does not fall
        // back to the loaded list, which itself stays intact.
        QVERIFY(f.visibleNames(CompanyListMode::All).isEmpty());
        QCOMPARE(f.model->companies().size(), 1);
    }

    void resultsMergeOnceAndKeepLoadedValues()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Acme", 30), CompaniesFixture::company(2, "Other", 5)};
        f.load();
        const QJsonObject acmeWithoutCount{{"id", 1}, {"name", "Acme"}};
        // Company 1 comes twice and without a job count, and company 9 is in both lists, so one
        // reply covers repeats, missing values and overlap.
        f.searchReplies["ac"] = QJsonObject{
            {"success", true},
            {"companies", QJsonArray{acmeWithoutCount, CompaniesFixture::company(9, "Acme Labs", 2), acmeWithoutCount}},
            {"similar_companies", QJsonArray{CompaniesFixture::company(9, "Acme Labs", 2), CompaniesFixture::company(7, "Acne", 1)}},
            {"resolution", CompaniesFixture::resolution("corrected")}};
        f.model->setSearchText("ac");
        f.pauseTyping();
        QTRY_VERIFY(!f.model->isSearchResolving());
        QCOMPARE(f.visibleNames(CompanyListMode::All), QStringList({"Acme", "Acme Labs"}));
        // The count of 30 comes from the first load; a result that lacks the field must not reset
        // it.
        QCOMPARE(f.model->visibleCompanies(CompanyListMode::All)[0].totalJobCount, 30);
        // Acme Labs is already a direct result, so only Acne is left as similar.
        QCOMPARE(f.model->similarCompanies().size(), 1);
        QCOMPARE(f.model->similarCompanies()[0].name, "Acne");
        QStringList loaded;
        for (const CompanyListItem &row : f.model->companies())
            loaded << row.name;
        // Loaded companies keep their places and the new result is appended once. The similar
        // company is not added to the list.
        QCOMPARE(loaded, QStringList({"Acme", "Other", "Acme Labs"}));
    }

    void favoritesModeSearchesLocally()
    {
        CompaniesFixture f;
        f.favoriteCompanies = {CompaniesFixture::company(1, "Acme", 3, true), CompaniesFixture::company(2, "Bolt", 8, true)};
        f.load(CompanyListMode::Favorites);
        f.model->setSearchText("ac");
        // Checked before the pause: setting the text alone must not put the model into a waiting
        // state in this mode.
        QVERIFY(!f.model->isSearchResolving());
        f.pauseTyping();
        QCOMPARE(f.visibleNames(CompanyListMode::Favorites), QStringList({"Acme"}));
        QVERIFY(f.searchQueries.isEmpty());
        // The search is counted although no request was sent.
        QCOMPARE(f.client.eventsNamed("search_performed").size(), 1);
        QCOMPARE(f.client.eventsNamed("search_performed")[0].properties.value("mode").toString(), "favorites");
    }
};

PELLORA_TEST_MAIN(TestCompanySearch)
#include "tst_companysearch.moc"
