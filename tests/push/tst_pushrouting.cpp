/*
 * Checks how a push payload turns into a RoutedIntent, how the two value readers treat odd input,
 * and how the reply to a test push is decoded and encoded again. Qt Test pairs the slots by name:
 * it runs the _data slot first, then calls the slot without the suffix once per row, which fetches
 * its columns by the names given there. Expected results are built as values of the real result
 * types, so a wrong id, a missing optional or another kind of intent fails the row.
 */
#include "harness/TestRegistry.h"
#include "push/TestPushResponse.h"
#include "push/PushNotificationRouting.h"

#include <QJsonDocument>
#include <QTest>

using OptInt = std::optional<qint64>;
using OptText = std::optional<QString>;

namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here and
// no error, so a typo in a literal shows up as an empty payload.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Payload routing, the lenient payload readers and the test-push reply record.
class TestPushRouting : public QObject
{
    Q_OBJECT
private slots:
    void routes_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<RoutedIntent>("expected");
        // The type is matched after trimming and without regard to case, and a missing requestId
        // stays nullopt and does not become 0.
        QTest::newRow("security code in capitals, padded, no request id")
            << QVariantMap{{"type", "  SECURITY_CODE_REQUIRED "}, {"jobId", 7}}
            << RoutedIntent::securityCode(7, std::nullopt);
        QTest::newRow("security code with both ids as text")
            << QVariantMap{{"type", "security_code_required"}, {"jobId", "42"}, {"requestId", "9"}}
            << RoutedIntent::securityCode(42, 9);
        // A digest looks at the company first: "15" is read as 15 and jobId 3 is ignored, the
        // reverse of the order used when the type does not decide.
        QTest::newRow("digest: company id as text wins over job id")
            << QVariantMap{{"type", "favorites_digest"}, {"companyId", "15"}, {"jobId", 3}} << RoutedIntent::company(15);
        // The jobId is present but not used: a summary without a company opens the inbox, not job
        // 3.
        QTest::newRow("job summary without company: inbox")
            << QVariantMap{{"type", "job_summary"}, {"jobId", 3}} << RoutedIntent::jobsInbox();
        QTest::newRow("test push") << QVariantMap{{"type", "test_push"}, {"jobId", 3}} << RoutedIntent::testPushOnly();
        QTest::newRow("test in capitals") << QVariantMap{{"type", "TEST"}} << RoutedIntent::testPushOnly();
        // An unknown type is no error; the ids decide as if there were no type. A URL of blanks
        // counts as absent, so the intent carries nullopt and not an empty text.
        QTest::newRow("unknown type, blank job URL")
            << QVariantMap{{"type", "new_posting"}, {"jobId", 12}, {"jobUrl", "   "}} << RoutedIntent::job(12, std::nullopt);
        QTest::newRow("job with trimmed URL")
            << QVariantMap{{"jobId", 12}, {"jobUrl", " https://jobs.example/12 "}}
            << RoutedIntent::job(12, QStringLiteral("https://jobs.example/12"));
        QTest::newRow("job id wins over company id")
            << QVariantMap{{"jobId", 1}, {"companyId", 2}} << RoutedIntent::job(1, std::nullopt);
        // "12a" is refused as a whole, not read as 12, and a refused job id counts as absent, so
        // company 9 is tried next.
        QTest::newRow("letters in job id fall through to company")
            << QVariantMap{{"jobId", "12a"}, {"companyId", 9}} << RoutedIntent::company(9);
        // Ids are not trimmed, unlike the type and the URL, so " 12" yields no id and nothing else
        // is left to route by.
        QTest::newRow("leading space is not a number")
            << QVariantMap{{"jobId", " 12"}} << RoutedIntent::none();
        QTest::newRow("plus sign") << QVariantMap{{"jobId", "+12"}} << RoutedIntent::job(12, std::nullopt);
        QTest::newRow("lone minus") << QVariantMap{{"jobId", "-"}} << RoutedIntent::none();
        // QVariant would convert true to 1, so a bool has to be turned away before any numeric
        // conversion, or this payload would open job 1.
        QTest::newRow("true is not an id") << QVariantMap{{"jobId", true}} << RoutedIntent::none();
        QTest::newRow("keys are case-sensitive") << QVariantMap{{"JobId", 4}} << RoutedIntent::none();
        QTest::newRow("empty payload") << QVariantMap{} << RoutedIntent::none();
    }
    void routes()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(RoutedIntent, expected);
        QCOMPARE(PushNotificationRouting::route(payload), expected);
    }

    void parseInt_data()
    {
        QTest::addColumn<QVariant>("value");
        // Rows must stream exactly the column's type, which is why each expected value is wrapped
        // in OptInt, and OptInt() stands for no value.
        QTest::addColumn<OptInt>("expected");
        QTest::newRow("int") << QVariant(5) << OptInt(5);
        QTest::newRow("64-bit") << QVariant(qint64(9'000'000'000)) << OptInt(9'000'000'000);
        QTest::newRow("double from JSON") << QVariant(12.0) << OptInt(12);
        QTest::newRow("negative text") << QVariant("-30") << OptInt(-30);
        // This is 2^63 - 1, the last value a qint64 holds; the next row adds one and must give no
        // value, neither wrapped nor clamped.
        QTest::newRow("largest") << QVariant("9223372036854775807") << OptInt(std::numeric_limits<qint64>::max());
        QTest::newRow("overflow") << QVariant("9223372036854775808") << OptInt();
        QTest::newRow("empty text") << QVariant("") << OptInt();
        QTest::newRow("trailing space") << QVariant("12 ") << OptInt();
        QTest::newRow("two signs") << QVariant("+-1") << OptInt();
        QTest::newRow("decimal text") << QVariant("1.5") << OptInt();
        // Casting a double outside the qint64 range is undefined in C++, so the range has to be
        // checked before the cast.
        QTest::newRow("huge double") << QVariant(1e300) << OptInt();
        QTest::newRow("list") << QVariant(QVariantList{1}) << OptInt();
        QTest::newRow("absent") << QVariant() << OptInt();
    }
    void parseInt()
    {
        QFETCH(QVariant, value);
        QFETCH(OptInt, expected);
        QCOMPARE(PushNotificationRouting::parseInt(value), expected);
    }

    void stringValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<OptText>("expected");
        QTest::newRow("trimmed") << QVariant(" abc\n") << OptText("abc");
        QTest::newRow("blank") << QVariant(" \n ") << OptText();
        QTest::newRow("integer") << QVariant(42) << OptText("42");
        // A whole double is written without a decimal part, so 42 and 42.0 give the same text.
        QTest::newRow("whole double") << QVariant(42.0) << OptText("42");
        QTest::newRow("truth value") << QVariant(true) << OptText();
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << OptText();
        QTest::newRow("absent") << QVariant() << OptText();
    }
    void stringValue()
    {
        QFETCH(QVariant, value);
        QFETCH(OptText, expected);
        QCOMPARE(PushNotificationRouting::stringValue(value), expected);
    }

    // Payloads decoded from JSON carry doubles and texts; routing reads them the same way.
    void routesJsonPayload()
    {
        const auto payload = parse(R"({"type":"favorites_digest","companyId":15,"jobId":3})").toVariantMap();
        QCOMPARE(PushNotificationRouting::route(payload), RoutedIntent::company(15));
    }

    void testPushResponse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << QByteArray("{}") << true << QByteArray("{}");
        // An explicit null is read like a missing key, and missing values are left out when
        // encoding, hence the empty object.
        QTest::newRow("all null") << QByteArray(R"({"success":null,"sent":null,"token_count":null})") << true
                                  << QByteArray("{}");
        // The key is read as token_count but written as tokenCount. QJsonObject keeps its keys
        // sorted, which makes the comparison of compact bytes stable whatever the input order.
        QTest::newRow("full, snake case")
            << QByteArray(R"({"success":true,"message":"Sent","sent":2,"failed":0,"platform":"macos","token_count":2})")
            << true
            << QByteArray(R"({"failed":0,"message":"Sent","platform":"macos","sent":2,"success":true,"tokenCount":2})");
        // One field of the wrong type fails the whole reply: "2" is not converted to 2. The
        // encoded column is not looked at in such rows.
        QTest::newRow("sent as text fails") << QByteArray(R"({"sent":"2"})") << false << QByteArray();
        QTest::newRow("success as number fails") << QByteArray(R"({"success":1})") << false << QByteArray();
    }
    void testPushResponse()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, encoded);
        const auto response = TestPushResponse::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(response.has_value(), decodes);
        if (response)
            QCOMPARE(QJsonDocument(response->toJson()).toJson(QJsonDocument::Compact), encoded);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPushRouting)
#include "tst_pushrouting.moc"
