/*
 * Feeds literal JSON to the fromJson() functions of the search focus records, and literal
 * arguments to the colour, selection and text helpers, with no client or backend. The records
 * differ in strictness: a mistyped field can refuse a focus, and one bad focus refuses its whole
 * list, while a jobs page still decodes and drops or replaces what it cannot read. The selection
 * tests cover two separate rules, one for a replaced list and one for a changed detail.
 */
#include "harness/TestRegistry.h"

#include "preferences/SearchFocus.h"
#include "preferences/SearchFocusCreateResponse.h"
#include "preferences/SearchFocusJobsResponse.h"
#include "preferences/SearchFocusListResponse.h"
#include "preferences/SearchFocusPalette.h"
#include "preferences/SearchFocusSelectionReconciliation.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The search focus wire records as the server may send them, the focus colours and the
// fixed texts of the workspace.
class TestSearchFocusRecords : public QObject
{
    Q_OBJECT

    static QJsonObject focus(qint64 id, QJsonObject extra = {})
    {
        // The id argument replaces any id in extra, whereas a name or query given there is kept.
        // focus(7) alone gives Focus 7 and Work 7, the least a valid focus needs.
        extra.insert("id", id);
        if (!extra.contains("name"))
            extra.insert("name", QStringLiteral("Focus %1").arg(id));
        if (!extra.contains("query"))
            extra.insert("query", QStringLiteral("Work %1").arg(id));
        return extra;
    }
    static QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    void focusStatusAndDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no status") << QByteArray(R"({"id":1,"name":"A","query":"q"})") << int(SearchFocus::Status::Unknown) << true;
        // A status of the wrong type, like the unknown word in the next row, becomes Unknown
        // instead of refusing the focus.
        QTest::newRow("numeric status") << QByteArray(R"({"id":1,"name":"A","query":"q","status":3})") << int(SearchFocus::Status::Unknown) << true;
        QTest::newRow("unknown word") << QByteArray(R"({"id":1,"name":"A","query":"q","status":"indexing"})") << int(SearchFocus::Status::Unknown) << true;
        QTest::newRow("ready") << QByteArray(R"({"id":1,"name":"A","query":"q","status":"ready"})") << int(SearchFocus::Status::Ready) << true;
        QTest::newRow("failed, disabled") << QByteArray(R"({"id":1,"name":"A","query":"q","status":"failed","enabled":false})") << int(SearchFocus::Status::Failed) << false;
        // Null counts as absent and gives the default true; a string here is refused, as
        // focusRefusals() shows.
        QTest::newRow("enabled null") << QByteArray(R"({"id":1,"name":"A","query":"q","enabled":null,"status":"pending"})") << int(SearchFocus::Status::Pending) << true;
        QTest::newRow("snake case keys") << QByteArray(R"({"id":1,"name":"A","query":"q","title_exclusions":["x"],"display_order":4})") << int(SearchFocus::Status::Unknown) << true;
    }
    void focusStatusAndDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, status);
        QFETCH(bool, enabled);
        const auto decoded = SearchFocus::fromJson(parse(json));
        QVERIFY(decoded);
        QCOMPARE(int(decoded->status), status);
        QCOMPARE(decoded->enabled, enabled);
        // The raw JSON tells the snake case row from the others, whose exclusions are absent and
        // must decode to an empty list.
        if (json.contains("title_exclusions")) {
            QCOMPARE(decoded->titleExclusions, QStringList{"x"});
            QCOMPARE(decoded->displayOrder, 4);
        } else {
            QVERIFY(decoded->titleExclusions.isEmpty());
        }
    }

    // Each body departs from a valid focus in one point. An optional field may be absent, but
    // present with the wrong type it refuses the focus, as 5 does for createdAt and an object for
    // titleExclusions.
    void focusRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no query") << QByteArray(R"({"id":1,"name":"A"})");
        QTest::newRow("no name") << QByteArray(R"({"id":1,"query":"q"})");
        QTest::newRow("id a string") << QByteArray(R"({"id":"1","name":"A","query":"q"})");
        QTest::newRow("enabled a string") << QByteArray(R"({"id":1,"name":"A","query":"q","enabled":"yes"})");
        QTest::newRow("revision a string") << QByteArray(R"({"id":1,"name":"A","query":"q","revision":"2"})");
        QTest::newRow("exclusions an object") << QByteArray(R"({"id":1,"name":"A","query":"q","titleExclusions":{}})");
        QTest::newRow("created a number") << QByteArray(R"({"id":1,"name":"A","query":"q","createdAt":5})");
    }
    void focusRefusals()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!SearchFocus::fromJson(parse(json)));
    }

    void focusEncodesItsOwnKeys()
    {
        const auto decoded = SearchFocus::fromJson(focus(7, {{"status", "ready"}, {"createdAt", "2026-01-01"}}));
        QVERIFY(decoded);
        const QJsonObject encoded = decoded->toJson();
        QCOMPARE(encoded.value("status").toString(), QStringLiteral("ready"));
        // Written even though the input had none, while updatedAt, which has no value, is left
        // out.
        QVERIFY(encoded.contains("titleExclusions"));
        QVERIFY(!encoded.contains("updatedAt"));
        QCOMPARE(SearchFocus::fromJson(encoded), decoded);
    }

    void listIsStrict()
    {
        const QJsonObject good{{"success", true}, {"focuses", QJsonArray{focus(1), focus(2)}}};
        const auto list = SearchFocusListResponse::fromJson(good);
        // The record and its focuses field are each optional, so both are checked before the size
        // is read.
        QVERIFY(list && list->focuses);
        QCOMPARE(list->focuses->size(), 2);
        QJsonObject lacking = focus(3);
        lacking.remove("query");
        // focus(1) is good, yet the list is refused because its neighbour lacks a query. A jobs
        // page, by contrast, keeps its good entries.
        QVERIFY(!SearchFocusListResponse::fromJson({{"success", true}, {"focuses", QJsonArray{focus(1), lacking}}}));
        QVERIFY(!SearchFocusListResponse::fromJson({{"success", "true"}, {"focuses", QJsonArray{}}}));
        QVERIFY(!SearchFocusCreateResponse::fromJson({{"success", true}, {"focus", "nope"}}));
    }

    // An invalid QVariant in the total column stands for a page without a total.
    void jobsPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("received");
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<bool>("lowerBound");
        QTest::addColumn<bool>("hasMore");
        // Two jobs are kept, but the received count is 3 because it includes the entry that could
        // not be decoded.
        QTest::newRow("one bad job of three")
            << QByteArray(R"({"success":true,"jobs":[{"id":1,"title":"A","companyName":"C"},{"id":"x"},{"id":3,"title":"B","companyName":"C"}]})")
            << 2 << 3 << QVariant() << false << false;
        QTest::newRow("jobs a string") << QByteArray(R"({"success":true,"jobs":"none","total":4})") << 0 << 0 << QVariant(4) << false << false;
        QTest::newRow("pagination wins")
            << QByteArray(R"({"jobs":[],"total":40,"hasMore":false,"pagination":{"total":120,"hasMore":true}})") << 0 << 0
            << QVariant(120) << false << true;
        // The pagination object is there but holds none of the values asked for, so the top-level
        // ones apply.
        QTest::newRow("pagination without the field")
            << QByteArray(R"({"jobs":[],"hasMore":true,"totalIsLowerBound":true,"pagination":{"limit":50}})") << 0 << 0
            << QVariant() << true << true;
        QTest::newRow("pagination a string") << QByteArray(R"({"total":9,"pagination":"page 2"})") << 0 << 0 << QVariant(9) << false << false;
        // One mistyped field spoils the pagination object as a whole: its hasMore of true is
        // ignored too, and the top-level total of 9 is used.
        QTest::newRow("mistyped pagination field")
            << QByteArray(R"({"total":9,"pagination":{"total":"many","hasMore":true}})") << 0 << 0 << QVariant(9) << false << false;
        // Wrong types are read as absent: the string 9 gives no total, and 1 is not accepted as
        // true.
        QTest::newRow("mistyped top level") << QByteArray(R"({"success":"yes","total":"9","hasMore":1})") << 0 << 0 << QVariant() << false << false;
    }
    void jobsPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, jobs);
        QFETCH(int, received);
        QFETCH(QVariant, total);
        QFETCH(bool, lowerBound);
        QFETCH(bool, hasMore);
        const auto page = SearchFocusJobsResponse::fromJson(parse(json));
        QVERIFY(page);
        QCOMPARE(page->jobs.value_or(QList<APIJobPosting>()).size(), jobs);
        QCOMPARE(page->receivedJobCount, received);
        QCOMPARE(page->pageTotal() ? QVariant(*page->pageTotal()) : QVariant(), total);
        QCOMPARE(page->pageTotalIsLowerBound(), lowerBound);
        QCOMPARE(page->pageHasMore(), hasMore);
    }

    // Colours repeat every five ids, with the remainder brought into 0 to 4. 7 gives 2, and -1 has
    // to give 4, where the % operator of C++ would leave -1.
    void palette_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("sameAs");
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("4") << qint64(4) << qint64(4);
        QTest::newRow("5") << qint64(5) << qint64(0);
        QTest::newRow("7") << qint64(7) << qint64(2);
        QTest::newRow("-1") << qint64(-1) << qint64(4);
        QTest::newRow("-5") << qint64(-5) << qint64(0);
    }
    void palette()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, sameAs);
        QCOMPARE(SearchFocusPalette::color(id), SearchFocusPalette::color(sameAs));
        QSet<QRgb> distinct;
        for (qint64 i = 0; i < 5; ++i)
            distinct.insert(SearchFocusPalette::color(i).rgb());
        QCOMPARE(distinct.size(), 5);
        // Ties id 2 to one exact colour, so shifting the cycle would fail even with five distinct
        // colours.
        QCOMPARE(SearchFocusPalette::color(2), QColor::fromRgbF(0.31f, 0.82f, 0.66f));
    }

    void selectorLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << "0 focuses";
        QTest::newRow("one") << 1 << "1 focus";
        QTest::newRow("two") << 2 << "2 focuses";
    }
    void selectorLabels()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QCOMPARE(SearchFocusWorkspaceViewModel::selectorCountLabel(count), label);
    }

    void listUpdateReconciliation_data()
    {
        using Ids = QList<qint64>;
        QTest::addColumn<Ids>("oldIds");
        QTest::addColumn<Ids>("newIds");
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<QVariant>("detail");
        QTest::addColumn<QVariant>("protectedDetail");
        QTest::addColumn<QVariant>("wantSelected");
        QTest::addColumn<QVariant>("wantDetail");
        const QVariant none;
        // 2 has left the list, but as the protected detail it stays open, and no selection is put
        // in its place.
        QTest::newRow("protected detail dropped stays open") << Ids{1, 2} << Ids{3} << none << QVariant(2) << QVariant(2) << none << QVariant(2);
        // The same removal without protection moves both selection and detail to 3, the first id
        // of the new list.
        QTest::newRow("unprotected user pick moves to first") << Ids{1, 2} << Ids{3, 4} << QVariant(2) << QVariant(2) << none << QVariant(3) << QVariant(3);
        QTest::newRow("emptied list clears both") << Ids{1, 2} << Ids{} << QVariant(2) << QVariant(2) << none << none << none;
        // 9 is in neither list, so it does not count as removed and stays open; selection 1 is
        // cleared although it is still listed.
        QTest::newRow("detail never listed stays, selection cleared") << Ids{1} << Ids{1, 2} << QVariant(1) << QVariant(9) << none << none << QVariant(9);
        // Detail 2 is gone while selection 1 is still listed, so the detail moves to 1 and the
        // selection does not change.
        QTest::newRow("detail follows a kept selection") << Ids{1, 2} << Ids{1, 3} << QVariant(1) << QVariant(2) << none << QVariant(1) << QVariant(1);
        // 9 was open before it was listed; once it arrives with nothing selected, it becomes the
        // selection as well.
        QTest::newRow("listed detail becomes the selection") << Ids{1} << Ids{1, 9} << none << QVariant(9) << none << QVariant(9) << QVariant(9);
        // Just the order changed. Selection and detail may point to different ids, and neither is
        // pulled to the other.
        QTest::newRow("both kept") << Ids{1, 2} << Ids{2, 1} << QVariant(1) << QVariant(2) << none << QVariant(1) << QVariant(2);
    }
    void listUpdateReconciliation()
    {
        QFETCH(QList<qint64>, oldIds);
        QFETCH(QList<qint64>, newIds);
        QFETCH(QVariant, selected);
        QFETCH(QVariant, detail);
        QFETCH(QVariant, protectedDetail);
        QFETCH(QVariant, wantSelected);
        QFETCH(QVariant, wantDetail);
        // Turns an invalid QVariant, the table's way of writing no id, into nullopt.
        const auto id = [](const QVariant &v) { return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt; };
        const auto result = SearchFocusSelectionReconciliation::reconciled(oldIds, newIds, id(selected), id(detail),
                                                                           id(protectedDetail));
        QCOMPARE(result.selected, id(wantSelected));
        QCOMPARE(result.detail, id(wantDetail));
    }

    // In these cases an id comes back when the first argument is in the list and the second is
    // empty, as with 2 in {1, 2}. A second argument of 1 gives none, and so does 5, which is not
    // listed.
    void detailChangeReconciliation()
    {
        using SearchFocusSelectionReconciliation::detailChangeSelection;
        QCOMPARE(detailChangeSelection(2, std::nullopt, {1, 2}), 2);
        QCOMPARE(detailChangeSelection(2, 1, {1, 2}), std::nullopt);
        QCOMPARE(detailChangeSelection(5, std::nullopt, {1, 2}), std::nullopt);
        QCOMPARE(detailChangeSelection(std::nullopt, std::nullopt, {1, 2}), std::nullopt);
    }

    // Loads and writes differ in what they accept from the server. For a load, the underscore in
    // focus_limit is enough to have it replaced by the generic sentence; for a write it is shown
    // as it came. An empty message gives way to the generic sentence in both.
    void messages_data()
    {
        QTest::addColumn<QVariant>("serverMessage");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("write");
        const QString genericLoad = "Pellora couldn't refresh Search Focus results. Check your connection and try again.";
        const QString genericWrite = "Couldn't save this Search Focus. It was not created — try again in a moment.";
        QTest::newRow("plain") << QVariant("Too many focuses") << "Too many focuses" << "Too many focuses";
        QTest::newRow("underscore") << QVariant("focus_limit") << genericLoad << "focus_limit";
        QTest::newRow("empty") << QVariant("") << genericLoad << genericWrite;
        QTest::newRow("none") << QVariant() << genericLoad << genericWrite;
    }
    void messages()
    {
        QFETCH(QVariant, serverMessage);
        QFETCH(QString, load);
        QFETCH(QString, write);
        // The row without a message uses serverError(500), which is given a status alone. The
        // empty string goes through serverErrorDetailed() and must end in the same texts.
        const APIError error = serverMessage.isValid()
                                   ? APIError::serverErrorDetailed(400, serverMessage.toString(), std::nullopt)
                                   : APIError::serverError(500);
        QCOMPARE(SearchFocusWorkspaceViewModel::friendlyMessage(error), load);
        QCOMPARE(SearchFocusWorkspaceViewModel::friendlyWriteMessage(error), write);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSearchFocusRecords)
#include "tst_searchfocusrecords.moc"
