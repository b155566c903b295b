/*
 * Feeds literal JSON bodies to Json::decode and checks either the decoded fields or the fact that
 * the body is refused. One helper turns each decode result into an optional, so a table row can
 * state with a bool whether its body must decode. Most tests come in pairs: Qt Test runs the slot
 * ending in _data first to fill a table, then runs the slot of the same name once per row,
 * fetching the columns by name. The tests share no state, so they may run alone or in any order.
 */
#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "network/NetworkCoverageResponse.h"
#include "network/NetworkPeopleResponse.h"
#include "network/VaultImportResponse.h"
#include "network/VaultImportStatusResponse.h"

#include <QTest>

// The network replies as the service sends them: the upload's lenient import details and
// strict envelope, the strict status and people replies, and the coverage summary that
// falls back field by field.

namespace {

// Reduces a decode result to the value or nothing; the reason for a refusal is dropped, so these
// tests can only say that a body failed, not why. T appears nowhere in the parameters, so callers
// must name it. value() is read only once ok() has held.
template<typename T>
std::optional<T> decoded(const QByteArray &body)
{
    const auto result = Json::decode<T>(body);
    return result.ok() ? std::optional(result.value()) : std::nullopt;
}

} // namespace

// Qt Test finds tests through the meta-object, as private slots; a test function declared outside
// that section would compile but not run.
class TestNetworkRecords : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the raw JSON value that importCounts() splices into a body, so the text rows
    // carry their own escaped quotes: 310 and "310" are different inputs that must give the same
    // count.
    void importCounts_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // The type streamed into a row must match the column's type exactly, which is why the rows
        // spell out std::optional<qint64>(310) rather than a bare 310.
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("number") << QByteArray("310") << std::optional<qint64>(310);
        QTest::newRow("text") << QByteArray("\"310\"") << std::optional<qint64>(310);
        // One leading sign is part of the number. Negative counts are read as they stand: "-3"
        // gives -3, not an absent count.
        QTest::newRow("plus sign") << QByteArray("\"+12\"") << std::optional<qint64>(12);
        QTest::newRow("minus sign") << QByteArray("\"-3\"") << std::optional<qint64>(-3);
        // Text has to be an integer from its first character to its last. "12a" must not be read
        // as 12, nor "1e3" as 1000, and a leading space is not trimmed.
        QTest::newRow("letters after") << QByteArray("\"12a\"") << std::optional<qint64>();
        QTest::newRow("leading space") << QByteArray("\" 12\"") << std::optional<qint64>();
        QTest::newRow("exponent text") << QByteArray("\"1e3\"") << std::optional<qint64>();
        // 2^64 lies beyond the qint64 maximum of 9223372036854775807. It has to give no count;
        // wrapped to 64 bits it would pass for a real count of 0.
        QTest::newRow("2^64 as text") << QByteArray("\"18446744073709551616\"") << std::optional<qint64>();
        QTest::newRow("sign alone") << QByteArray("\"+\"") << std::optional<qint64>();
        QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<qint64>();
        // A fraction is neither rounded nor cut to 2; only whole numbers are counts.
        QTest::newRow("fraction") << QByteArray("2.5") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
        QTest::newRow("boolean") << QByteArray("true") << std::optional<qint64>();
    }
    // A count the service may send as text or number; anything else is no count, never a
    // failed reply.
    void importCounts()
    {
        QFETCH(QByteArray, stored);
        QFETCH(std::optional<qint64>, expected);
        const auto reply = decoded<VaultImportResponse>(
            R"({"success": true, "import": {"stored_connections": )" + stored + R"(, "total_connections": 99}})");
        // Guards the dereferences below: a failed QVERIFY returns from the slot. It also proves
        // that an unreadable count costs neither the reply nor its import part.
        QVERIFY(reply && reply->importInfo);
        QCOMPARE(reply->importInfo->storedConnections, expected);
        // An absent stored count gives way to the total. No row stores 99, so the result shows
        // which field it came from: "310" yields 310, while 2.5 yields 99.
        QCOMPARE(reply->storedCount(), expected.value_or(99));
    }

    // Rows whose body is refused still need a value in every column; their 0 and empty id are
    // fillers that importReplies() does not compare.
    void importReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<qint64>("storedCount");
        QTest::addColumn<QString>("id");
        // The total is also accepted under the camel-case key and as text, so with no stored count
        // storedCount() gives 310. The numeric id 42 is kept as the text "42".
        QTest::newRow("id number, total as text, no stored")
            << QByteArray(R"({"success": true, "import": {"id": 42, "totalConnections": "310"}})") << true << qint64(310)
            << "42";
        QTest::newRow("id text") << QByteArray(R"({"import": {"id": "imp-1", "stored_connections": 5}})") << true
                                 << qint64(5) << "imp-1";
        // Inside the import part a wrong type costs only that detail: an array as id leaves no id,
        // and the number among the errors does not fail the reply. With neither count present,
        // storedCount() is 0.
        QTest::newRow("id of another type")
            << QByteArray(R"({"import": {"id": [1], "errors": ["a", 2]}})") << true << qint64(0) << "";
        QTest::newRow("no import") << QByteArray(R"({"success": false, "error": "Bad file"})") << true << qint64(0) << "";
        // From here the envelope is strict: a top-level field of the wrong type refuses the whole
        // body. The privacy part is nested like the import but follows the strict rule, so "no" in
        // place of a boolean fails the reply.
        QTest::newRow("success as text") << QByteArray(R"({"success": "true"})") << false << qint64(0) << "";
        QTest::newRow("import not an object") << QByteArray(R"({"import": 3})") << false << qint64(0) << "";
        QTest::newRow("privacy field mistyped")
            << QByteArray(R"({"privacy": {"raw_file_stored": "no"}})") << false << qint64(0) << "";
        QTest::newRow("message mistyped") << QByteArray(R"({"message": 7})") << false << qint64(0) << "";
        QTest::newRow("not an object") << QByteArray("[]") << false << qint64(0) << "";
    }
    void importReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(qint64, storedCount);
        QFETCH(QString, id);
        const auto reply = decoded<VaultImportResponse>(body);
        // Compared before the early return, so a row can end there only if its refusal was
        // expected.
        QCOMPARE(reply.has_value(), decodes);
        if (!reply)
            return;
        QCOMPARE(reply->storedCount(), storedCount);
        QCOMPARE(reply->importInfo ? reply->importInfo->id.value_or(QString()) : QString(), id);
    }

    // The skipped count is read as leniently as the stored one, so "2" gives 2, and the error
    // lines keep their order. The fourth privacy member has no key in this body and must stay
    // nullopt.
    void importErrorsAndPrivacy()
    {
        const auto reply = decoded<VaultImportResponse>(
            R"({"success": true, "message": "ok", "import": {"errors": ["row 3", "row 9"], "skipped_connections": "2"},
                "privacy": {"raw_file_stored": false, "encrypted_contact_payloads": true, "match_keys": "hashed"}})");
        QVERIFY(reply);
        QCOMPARE(reply->importInfo->errors, QStringList({"row 3", "row 9"}));
        QCOMPARE(reply->importInfo->skippedConnections, std::optional<qint64>(2));
        QCOMPARE(reply->privacy,
                 std::optional(VaultImportResponse::Privacy{false, true, QStringLiteral("hashed"), std::nullopt}));
    }

    // hasConnections() needs both the active flag and a count above zero: 12 while active is true,
    // but 0 while active and 50 while inactive are both false.
    void statusReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasConnections");
        QTest::newRow("active with connections")
            << QByteArray(R"({"active": true, "total_connections": 12, "imported_at": "yesterday"})") << true << true;
        QTest::newRow("active, none") << QByteArray(R"({"active": true, "total_connections": 0})") << true << false;
        QTest::newRow("inactive") << QByteArray(R"({"active": false, "total_connections": 50})") << true << false;
        // Here the count must be present and be a JSON number. The text "5", which the import
        // details would accept, refuses the reply.
        QTest::newRow("no count") << QByteArray(R"({"active": true})") << false << false;
        QTest::newRow("count as text") << QByteArray(R"({"active": true, "total_connections": "5"})") << false << false;
        QTest::newRow("provider mistyped")
            << QByteArray(R"({"active": true, "total_connections": 1, "encryption_provider": 1})") << false << false;
        // For the optional provider null counts as absent, whereas a value of the wrong type, as
        // in the row above, refuses the reply.
        QTest::newRow("provider null")
            << QByteArray(R"({"active": true, "total_connections": 1, "encryption_provider": null})") << true << true;
    }
    void statusReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(bool, hasConnections);
        const auto reply = decoded<VaultImportStatusResponse>(body);
        QCOMPARE(reply.has_value(), decodes);
        if (reply)
            QCOMPARE(reply->hasConnections(), hasConnections);
    }

    void peopleReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("people");
        const QByteArray ada = R"({"id": 42, "name": "Ada", "linkedin_url": "https://www.linkedin.com/in/ada", "source_table": "linkedin_vault"})";
        QTest::newRow("one person") << QByteArray(R"({"success": true, "contacts": [)" + ada + "]}") << true << 1;
        // The success flag does not gate the list: the contact is kept even when the flag is
        // false.
        QTest::newRow("success false still lists")
            << QByteArray(R"({"success": false, "contacts": [)" + ada + "]}") << true << 1;
        QTest::newRow("no contacts") << QByteArray(R"({"success": true})") << true << 0;
        QTest::newRow("contacts null") << QByteArray(R"({"success": true, "contacts": null})") << true << 0;
        // The contact list is all or nothing. Ada is complete, but Bo has no source_table, so the
        // whole reply is refused instead of shrinking to one person.
        QTest::newRow("one without its store")
            << QByteArray(R"({"success": true, "contacts": [)" + ada + R"(, {"id": 2, "name": "Bo"}]})") << false << 0;
        // The success key is required here, while VaultImportResponse decodes a body that lacks
        // it.
        QTest::newRow("no success") << QByteArray(R"({"contacts": []})") << false << 0;
    }
    void peopleReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(int, people);
        const auto reply = decoded<NetworkPeopleResponse>(body);
        QCOMPARE(reply.has_value(), decodes);
        if (!reply)
            return;
        // An absent list and a null one both count as no people, so callers have to allow for
        // contacts without a value.
        QCOMPARE(reply->contacts.value_or(QList<NetworkPerson>()).size(), people);
        // Written back under the same keys, it reads the same.
        QCOMPARE(NetworkPeopleResponse::fromJson(reply->toJson()), reply);
    }

    // The row id joins the table name and the id with a hyphen. The id keeps its own minus sign,
    // so -7 gives two hyphens in a row. Because the table is part of it, equal ids from different
    // tables stay apart.
    void rowIdentity()
    {
        const auto person = decoded<NetworkPerson>(R"({"id": -7, "name": "Ada", "source_table": "linkedin_vault"})");
        QVERIFY(person);
        QCOMPARE(person->stableRowID(), QStringLiteral("linkedin_vault--7"));
    }

    // Comparing with a default-constructed value would not notice a changed default, so the 90
    // days are checked by number as well. Falling back needs at least an object: an array is
    // refused.
    void emptyCoverageFallsBackToDefaults()
    {
        const auto coverage = decoded<NetworkCoverageResponse>("{}");
        QVERIFY(coverage);
        QCOMPARE(*coverage, NetworkCoverageResponse{});
        QCOMPARE(coverage->recentDays, qint64(90));
        QVERIFY(!coverage->hasConnections());
        QVERIFY(!decoded<NetworkCoverageResponse>("[]"));
    }

    void coverageFieldsFallBackOneByOne_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("recentDays");
        QTest::addColumn<QStringList>("topCompanies");
        QTest::addColumn<bool>("hasCompanies");
        QTest::addColumn<int>("targetFunctions");
        // Fragments for the lists below. A and E are valid; B lacks its samples, C has a sample
        // without a name, and D has a number as title. A also shows that a null title is accepted.
        const QByteArray good = R"({"company": "A", "count": 2, "recent_count": 1, "top_functions": ["data"], "samples": [{"name": "Ada", "title": null}]})";
        const QByteArray noSamples = R"({"company": "B", "count": 1, "recent_count": 0, "top_functions": []})";
        const QByteArray badSample = R"({"company": "C", "count": 1, "recent_count": 0, "top_functions": [], "samples": [{"title": "x"}]})";
        const QByteArray titleNumber = R"({"company": "D", "count": 1, "recent_count": 0, "top_functions": [], "samples": [{"name": "D", "title": 5}]})";
        const QByteArray good2 = R"({"company": "E", "count": 4, "recent_count": 0, "top_functions": [], "samples": []})";
        QTest::newRow("days as text") << QByteArray(R"({"recent_days": "x"})") << qint64(90) << QStringList() << false << 0;
        QTest::newRow("days as number") << QByteArray(R"({"recent_days": 30})") << qint64(30) << QStringList() << false << 0;
        // This list is read entry by entry: of A, B, C, D and E only A and E remain, in their
        // original order.
        QTest::newRow("bad companies dropped from the top list")
            << QByteArray(R"({"top_network_companies": [)" + good + "," + noSamples + "," + badSample + "," + titleNumber
                          + "," + good2 + "]}")
            << qint64(90) << QStringList({"A", "E"}) << false << 0;
        // Unlike the list above, one bad entry here discards the whole companies value, along with
        // its valid known and total numbers, so the optional ends up empty.
        QTest::newRow("one bad company empties the targeted list")
            << QByteArray(R"({"companies": {"denominator": "t", "known": 1, "total": 2, "top": [)" + good + "," + badSample
                          + "]}}")
            << qint64(90) << QStringList() << false << 0;
        QTest::newRow("targeted list")
            << QByteArray(R"({"companies": {"denominator": "t", "known": 1, "total": 2, "top": [)" + good + "]}}")
            << qint64(90) << QStringList() << true << 0;
        // The keys are kept together or not at all: "product" beside the number 3 gives 0 keys,
        // not 1.
        QTest::newRow("one function key that is no text")
            << QByteArray(R"({"target_functions": ["product", 3]})") << qint64(90) << QStringList() << false << 0;
        QTest::newRow("function keys") << QByteArray(R"({"target_functions": ["product", "sales"]})") << qint64(90)
                                       << QStringList() << false << 2;
    }
    void coverageFieldsFallBackOneByOne()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, recentDays);
        QFETCH(QStringList, topCompanies);
        QFETCH(bool, hasCompanies);
        QFETCH(int, targetFunctions);
        const auto coverage = decoded<NetworkCoverageResponse>(body);
        // There is no column for refusal, because every body in this table must decode whatever
        // its fields hold.
        QVERIFY(coverage);
        QCOMPARE(coverage->recentDays, recentDays);
        QStringList names;
        for (const auto &company : coverage->topNetworkCompanies)
            names.append(company.company);
        QCOMPARE(names, topCompanies);
        QCOMPARE(coverage->companies.has_value(), hasCompanies);
        QCOMPARE(coverage->targetFunctions.size(), targetFunctions);
    }

    // A sample needs only its name: a title key left out reads as nullopt. The body also fills the
    // functions part, whose nested top list must come through with its one entry.
    void coverageSampleWithoutTitle()
    {
        const auto coverage = decoded<NetworkCoverageResponse>(
            R"({"active": true, "total_connections": 3, "functions": {"in_target_count": 2, "recent_in_target_count": 1,
                "top": [{"function": "data", "count": 2}]},
                "top_network_companies": [{"company": "A", "count": 2, "recent_count": 1, "top_functions": ["data"],
                                           "samples": [{"name": "Ada"}]}]})");
        QVERIFY(coverage);
        QVERIFY(coverage->hasConnections());
        QCOMPARE(coverage->functions.top.size(), 1);
        QCOMPARE(coverage->topNetworkCompanies.first().samples.first().title, std::nullopt);
    }
};

// The class is defined in a source file, so its generated meta-object code is included below,
// after the class it refers to.
PELLORA_TEST_GUILESS_MAIN(TestNetworkRecords)
#include "tst_networkrecords.moc"
