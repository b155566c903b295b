/*
 * Follows pasted company names from the request to the rows that may be committed. One test goes
 * through the client and the fake backend; the others decode JSON or call the policy functions
 * directly, with no network. The helpers build rows in wire form, and review rows are made by
 * decoding those, so the review tests start from the same decoding step as a real reply.
 */
#include "harness/TestRegistry.h"
#include "companies/BulkCompanyResolutionPolicy.h"
#include "companies/BulkCompanyResolutionResponse.h"
#include "companies/CompaniesFixture.h"
#include "companies/CompanyEndpoints.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A null `company` leaves the member out of the row instead of sending a JSON null. The strategy
// is "name" whatever the kind is.
QJsonObject bulkRow(qint64 index, const QString &input, const QString &kind, const QJsonValue &company = QJsonValue())
{
    QJsonObject row{{"input_index", index}, {"input", input}, {"kind", kind}, {"strategy", "name"}};
    if (!company.isNull())
        row.insert("company", company);
    return row;
}

BulkCompanyReviewItem reviewRow(qint64 index, const QString &input, const QString &kind, const QJsonValue &company = QJsonValue())
{
    // The decoded result is dereferenced unchecked, which relies on `bulkRow` supplying the index,
    // input, kind and strategy for each row.
    return BulkCompanyReviewItem(*BulkCompanyResolutionResult::fromJson(bulkRow(index, input, kind, company)));
}

// `text` is taken by value so that the coroutine frame owns it across the suspension; `api` is a
// reference and must outlive the task. A failed reply becomes an empty optional, which the caller
// sees as a missing value.
QCoro::Task<std::optional<BulkCompanyResolutionResponse>> resolveOverClient(APIClient &api, QString text)
{
    auto request = CompanyEndpoints::resolveBulkCompanies(api, text);
    auto reply = co_await request;
    if (!reply.ok())
        co_return std::nullopt;
    co_return reply.value();
}

} // namespace

class TestBulkCompanyResolution : public QObject
{
    Q_OBJECT
private slots:
    // Over the loopback backend: the pasted text goes out, rows come back in order.
    void resolvesThroughTheClient()
    {
        CompaniesFixture f;
        f.client.backend.on("POST", "/api/roleseek/companies/resolve-bulk", FakeReply::json(200, QJsonObject{
            {"results", QJsonArray{bulkRow(0, "Acme", "exact", QJsonObject{{"id", 7}, {"name", "Acme"}}),
                                   bulkRow(1, "Nowhere Co", "mystery")}}}));
        Pending<std::optional<BulkCompanyResolutionResponse>> pending(resolveOverClient(*f.client.client, "Acme\nNowhere Co"));
        const auto reply = pending.result();
        QVERIFY(reply.has_value());
        QCOMPARE(f.client.backend.lastRequest().jsonObject().value("text").toString(), "Acme\nNowhere Co");
        // The scripted body has neither a count nor a success member, so the 2 has to come from
        // the rows themselves.
        QCOMPARE(reply->count, 2);
        QCOMPARE(reply->reviewableResults().size(), 2);
        // The kind "mystery" is not one the decoder knows; such a row is kept and treated as
        // missing, so it can still be reviewed.
        QCOMPARE(reply->results[1].kind, CompanySearchResolutionKind::Missing);
    }

    // Separates two outcomes: a reply that does not decode at all, and one that decodes but offers
    // nothing to review.
    void replyShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("reviewable");
        QTest::newRow("no success member") << QByteArray("{\"results\":[{\"input_index\":0,\"input\":\"A\",\"kind\":\"missing\",\"strategy\":\"none\"}]}") << true << 1;
        // The row itself is well formed, yet a declared failure makes none of the rows reviewable.
        QTest::newRow("success false") << QByteArray("{\"success\":false,\"results\":[{\"input_index\":0,\"input\":\"A\",\"kind\":\"missing\",\"strategy\":\"none\"}]}") << true << 0;
        QTest::newRow("row without index") << QByteArray("{\"results\":[{\"input\":\"A\",\"kind\":\"missing\",\"strategy\":\"none\"}]}") << false << 0;
        // The similar company has an id and no name; that one nested entry is enough to reject the
        // whole reply.
        QTest::newRow("bad similar company") << QByteArray("{\"results\":[{\"input_index\":0,\"input\":\"A\",\"kind\":\"missing\",\"strategy\":\"none\",\"similar_companies\":[{\"id\":1}]}]}") << false << 0;
        QTest::newRow("no results") << QByteArray("{}") << true << 0;
    }
    void replyShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(int, reviewable);
        const auto reply = BulkCompanyResolutionResponse::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(reply.has_value(), decodes);
        // `reviewable` is compared just for replies that decode, so its 0 in the rejected cases
        // has no effect.
        if (reply)
            QCOMPARE(reply->reviewableResults().size(), reviewable);
    }

    void initialDispositionAndEdits()
    {
        const QJsonObject acme{{"id", 7}, {"name", "Acme"}};
        // The starting disposition depends on both kind and company: an exact match with a company
        // becomes a favourite, a corrected one stays a suggestion, and an exact kind without a
        // company becomes a request that keeps the input's spaces.
        QCOMPARE(reviewRow(0, "Acme", "exact", acme).disposition.kind, BulkCompanyReviewDisposition::Kind::Favorite);
        QCOMPARE(reviewRow(0, "Acmee", "corrected", acme).disposition.kind, BulkCompanyReviewDisposition::Kind::Suggestion);
        QCOMPARE(reviewRow(0, " Zed ", "exact").disposition, BulkCompanyReviewDisposition::request(" Zed "));
        BulkCompanyReviewItem row = reviewRow(0, "Acme", "exact", acme);
        // A name of blanks removes the row but is kept as typed in `editedName`.
        row.editName("   ");
        QCOMPARE(row.disposition.kind, BulkCompanyReviewDisposition::Kind::Removed);
        QCOMPARE(row.editedName, "   ");
        // A later edit brings the removed row back as a request for the trimmed name; the earlier
        // Acme match is not restored.
        row.editName("  New Co ");
        QCOMPARE(row.disposition, BulkCompanyReviewDisposition::request("New Co"));
    }

    void committableRowsAreUnique()
    {
        const QJsonObject acme{{"id", 7}, {"name", "Acme"}};
        // Rows 0 and 1 share company id 7. Rows 2 and 3 are the same name once case, repeated
        // spaces and full-width letters are evened out. Row 4 is still a suggestion, so it is not
        // committable. The first of each pair survives, giving ids 0 and 2.
        const QList<BulkCompanyReviewItem> rows{
            reviewRow(0, "Acme", "exact", acme), reviewRow(1, "ACME", "exact", acme),
            reviewRow(2, "New  Co", "missing"), reviewRow(3, QString::fromUtf8("\uFF4E\uFF45\uFF57 co"), "missing"),
            reviewRow(4, "Other", "corrected", QJsonObject{{"id", 9}, {"name", "Otter"}})};
        const auto kept = BulkCompanyResolutionPolicy::uniqueCommittableItems(rows);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].id, 0);
        QCOMPARE(kept[1].id, 2);
        // Passing id 7 drops both Acme rows and leaves the request for "New  Co".
        QCOMPARE(BulkCompanyResolutionPolicy::uniqueCommittableItems(rows, {7}).size(), 1);
    }

    void confirmationTitles_data()
    {
        QTest::addColumn<int>("favorites");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("title");
        QTest::newRow("one add") << 1 << 0 << "Add 1 company";
        // With nothing chosen the title uses the "Add" wording and the plural.
        QTest::newRow("none") << 0 << 0 << "Add 0 companies";
        QTest::newRow("one request") << 0 << 1 << "Request 1 company";
        QTest::newRow("requests") << 0 << 3 << "Request 3 companies";
        // When both counts are above zero the nouns are dropped and the two parts are joined by a
        // middle dot.
        QTest::newRow("both") << 1 << 1 << QString::fromUtf8("Add 1 \u00B7 Request 1");
    }
    void confirmationTitles()
    {
        QFETCH(int, favorites);
        QFETCH(int, requests);
        QFETCH(QString, title);
        QCOMPARE(BulkCompanyResolutionPolicy::confirmationTitle(favorites, requests), title);
    }

    void primaryActionAndReviewStart()
    {
        using P = BulkCompanyPrimaryAction;
        // A false first argument gives Advance even with a count of 3. Once it is true, the count
        // decides between Confirm (2) and Advance (0), provided the third argument is true as
        // well.
        QCOMPARE(BulkCompanyResolutionPolicy::primaryAction(false, true, true, 3), P::Advance);
        QCOMPARE(BulkCompanyResolutionPolicy::primaryAction(true, true, true, 2), P::Confirm);
        QCOMPARE(BulkCompanyResolutionPolicy::primaryAction(true, true, true, 0), P::Advance);
        // Review appears when the second argument is true and the third false; with both false the
        // result goes back to Advance.
        QCOMPARE(BulkCompanyResolutionPolicy::primaryAction(true, true, false, 0), P::Review);
        QCOMPARE(BulkCompanyResolutionPolicy::primaryAction(true, false, false, 0), P::Advance);
        // The text is a space, a line separator and a no-break space, so blankness has to cover
        // Unicode spaces and not just ASCII ones.
        QVERIFY(!BulkCompanyResolutionPolicy::canStartReview(QString::fromUtf8(" \u2028\u00A0"), false, false));
        QVERIFY(!BulkCompanyResolutionPolicy::canStartReview("Acme", true, false));
        QVERIFY(BulkCompanyResolutionPolicy::canStartReview("Acme", false, false));
    }
};

PELLORA_TEST_MAIN(TestBulkCompanyResolution)
#include "tst_bulkcompanyresolution.moc"
