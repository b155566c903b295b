/*
 * Checks the JSON layer in both directions: camel-case field names become snake-case keys, bodies
 * are decoded into typed values, and a writer builds the request body. Sample stands for a typical
 * decoded type, whose fromJson reads its fields through an ObjectReader. The decoding tests then
 * run it alone, in a strict list and in a lenient one. The remaining tests call the key
 * conversion, the reader, the parser and the writer directly.
 */
#include "harness/TestRegistry.h"
#include "core/Json.h"

#include <QJsonDocument>
#include <QTest>

namespace {

struct Sample
{
    qint64 id = 0;
    QString displayName;
    std::optional<QDateTime> createdAt;
    std::optional<bool> isRemote;

    // Fields are named in camel case and looked up under their snake-case keys. A failed read does
    // not stop the ones after it; the reader remembers it, so ok() has to be asked before the
    // sample is handed out.
    static std::optional<Sample> fromJson(const QJsonObject &object)
    {
        Json::ObjectReader r(object);
        Sample s;
        s.id = r.required<qint64>(u"id");
        s.displayName = r.required<QString>(u"displayName");
        s.createdAt = r.optional<QDateTime>(u"createdAt");
        s.isRemote = r.optional<bool>(u"isRemote");
        if (!r.ok())
            return std::nullopt;
        return s;
    }
};

} // namespace

class TestJson : public QObject
{
    Q_OBJECT
private slots:
    void snakeCase_data()
    {
        QTest::addColumn<QString>("camel");
        QTest::addColumn<QString>("snake");
        QTest::newRow("plain") << "id" << "id";
        QTest::newRow("two words") << "requestId" << "request_id";
        QTest::newRow("three words") << "lastSeenAt" << "last_seen_at";
        QTest::newRow("acronym at end") << "logoURL" << "logo_url";
        // The last capital of a run starts the next word when a small letter follows: URL and
        // Path, not URLP and ath.
        QTest::newRow("acronym then word") << "URLPath" << "url_path";
        QTest::newRow("digits") << "top3Jobs" << "top3_jobs";
    }
    void snakeCase()
    {
        QFETCH(QString, camel);
        QFETCH(QString, snake);
        QCOMPARE(Json::snakeCase(camel), snake);
    }

    void requiredAndOptionalFields_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("all fields") << QByteArray(R"({"id":7,"display_name":"Ada","created_at":"2026-03-01T10:00:00.123Z","is_remote":true})") << true;
        QTest::newRow("optional missing") << QByteArray(R"({"id":7,"display_name":"Ada"})") << true;
        // Null counts as missing for an optional field, while a required field refuses it two rows
        // below.
        QTest::newRow("optional null") << QByteArray(R"({"id":7,"display_name":"Ada","is_remote":null})") << true;
        QTest::newRow("required missing") << QByteArray(R"({"id":7})") << false;
        QTest::newRow("required null") << QByteArray(R"({"id":null,"display_name":"Ada"})") << false;
        QTest::newRow("number as text") << QByteArray(R"({"id":"7","display_name":"Ada"})") << false;
        // A fraction is refused, not cut down to 7.
        QTest::newRow("fractional id") << QByteArray(R"({"id":7.5,"display_name":"Ada"})") << false;
        // An optional field may be missing but not malformed: a wrong type fails the whole object
        // instead of leaving the field empty.
        QTest::newRow("optional of wrong type") << QByteArray(R"({"id":7,"display_name":"Ada","is_remote":"yes"})") << false;
        QTest::newRow("bad date") << QByteArray(R"({"id":7,"display_name":"Ada","created_at":"yesterday"})") << false;
        QTest::newRow("camel keys are not the wire keys") << QByteArray(R"({"id":7,"displayName":"Ada"})") << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
    }
    void requiredAndOptionalFields()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QCOMPARE(Json::decode<Sample>(body).ok(), decodes);
    }

    void decodesValuesExactly()
    {
        // The id is 2^53 + 1, which a double cannot hold; read through one it would become
        // 9007199254740992. The time 11:00 at +01:00 is 10:00 UTC.
        auto sample = Json::decode<Sample>(
            R"({"id":9007199254740993,"display_name":"Ada","created_at":"2026-03-01T11:00:00+01:00"})");
        QVERIFY(sample.ok());
        QCOMPARE(sample.value().id, Q_INT64_C(9007199254740993));
        QCOMPARE(sample.value().createdAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    }

    void lenientListDropsBadElements()
    {
        const QJsonArray array = QJsonDocument::fromJson(R"([
            {"id":1,"display_name":"One"},
            {"id":"two","display_name":"Two"},
            {"id":3,"display_name":"Three"},
            42
        ])").array();
        // The second element fails on its text id and the last is not an object. The other two
        // keep their order.
        const QList<Sample> samples = Json::decodeLenientList<Sample>(array);
        QCOMPARE(samples.size(), 2);
        QCOMPARE(samples[0].id, 1);
        QCOMPARE(samples[1].id, 3);
    }

    void strictListFailsOnOneBadElement()
    {
        // The second element lacks display_name, and that alone fails the whole list.
        QVERIFY(!Json::decode<QList<Sample>>(R"([{"id":1,"display_name":"One"},{"id":2}])").ok());
        QCOMPARE(Json::decode<QList<Sample>>(R"([{"id":1,"display_name":"One"}])").value().size(), 1);
    }

    void failureNamesTheWireKey()
    {
        Json::ObjectReader r(QJsonObject{{"id", 1}});
        (void)r.required<QString>(u"displayName");
        // The reported name is the key as it stands in the JSON, not the camel-case name passed to
        // the reader.
        QCOMPARE(r.failure(), QStringLiteral("display_name"));
    }

    // Objects and arrays are parsed as they stand, bare values inside an array: either way
    // exactly one value, and nothing after it.
    void parseTakesExactlyOneValue_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("object") << QByteArray(R"({"a":1})") << true << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("array") << QByteArray("[1,2]") << true << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("space around") << QByteArray(" \r\n\t{\"a\":1} \n") << true << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("bare true") << QByteArray("true") << true << QJsonValue(true);
        QTest::newRow("bare number") << QByteArray(" 3 ") << true << QJsonValue(3);
        QTest::newRow("bare string") << QByteArray(R"("x")") << true << QJsonValue(QStringLiteral("x"));
        QTest::newRow("two objects") << QByteArray("{},{}") << false << QJsonValue();
        QTest::newRow("two arrays") << QByteArray("[1],[2]") << false << QJsonValue();
        QTest::newRow("garbage after") << QByteArray("{} x") << false << QJsonValue();
        QTest::newRow("unclosed") << QByteArray(R"({"a":1)") << false << QJsonValue();
        // Placed inside an array this text becomes [1,2], which is valid JSON, so the number of
        // elements has to be checked as well. Blank text would likewise give an empty array.
        QTest::newRow("two bare values") << QByteArray("1,2") << false << QJsonValue();
        QTest::newRow("empty") << QByteArray("") << false << QJsonValue();
        QTest::newRow("blank") << QByteArray("  ") << false << QJsonValue();
    }
    void parseTakesExactlyOneValue()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parses);
        QFETCH(QJsonValue, value);
        QString error;
        const QJsonValue parsed = Json::parse(body, &error);
        // An empty error text is the sign of success. The value is compared only for rows that
        // parse, because the refused rows carry just a null filler.
        QCOMPARE(error.isEmpty(), parses);
        if (parses)
            QCOMPARE(parsed, value);
    }

    void writerEncodesSnakeCaseBody()
    {
        Json::ObjectWriter w;
        w.set(u"requestId", QStringLiteral("abc"))
            .set(u"sentAt", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC))
            .setIfPresent(u"note", std::optional<QString>());
        // The empty note leaves no key at all, not a null. Bytes are compared, so added spaces or
        // a different key order would fail too.
        QCOMPARE(w.body(), QByteArray(R"({"request_id":"abc","sent_at":"2026-01-02T03:04:05.000Z"})"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
