/*
 * Reads JSON text through read() and checks what comes out: the kind, the one-line display text,
 * the plain JSON form and equality with other values. compact() writes the plain form back as text
 * for the comparison. Display text and plain form have separate columns because they differ, for
 * example for large numbers, lists and objects. The last test carries a value on into the body of
 * a change.
 */
#include "harness/TestRegistry.h"
#include "profile/ApplicationProfileChangeV2.h"
#include "profile/ApplyJSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// An answer's open JSON value: how each JSON value reads, shows as one line, goes back
// into a request body, and compares.

namespace {

// value() throws std::bad_optional_access when nothing could be read, so a row with broken JSON
// ends in an exception and not in a misleading comparison.
ApplyJSONValue read(const QByteArray &json)
{
    // Wrapped in an array, so that bare scalars parse.
    const QJsonArray wrapped = QJsonDocument::fromJson("[" + json + "]").array();
    return ApplyJSONValue::fromJson(wrapped.first()).value();
}

// The value is wrapped for writing and the outer brackets are cut off again: [[1,false]] becomes
// [1,false].
QByteArray compact(const QJsonValue &value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

} // namespace

class TestApplyJSONValue : public QObject
{
    Q_OBJECT
private slots:
    void readAndShow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("body");
        const auto row = [](const char *tag, const char *json, ApplyJSONValue::Kind kind, const QString &display,
                            const char *body) {
            QTest::newRow(tag) << QByteArray(json) << int(kind) << display << QByteArray(body);
        };
        using K = ApplyJSONValue::Kind;
        row("integral number", "2", K::Number, "2", "2");
        row("fraction", "2.5", K::Number, "2.5", "2.5");
        // Zero loses its sign both in the display text and in the body.
        row("negative zero", "-0.0", K::Number, "0", "0");
        row("minus twelve", "-12", K::Number, "-12", "-12");
        // Beyond 2^53 the body carries the float's shortest digits, which read back the same.
        row("lowest 64-bit integer", "-9223372036854775808", K::Number, "-9223372036854775808", "-9223372036854776000");
        // Whole numbers that fit a signed 64-bit integer are shown with all their digits. 2^63 is
        // one above the largest, 9223372036854775807, so it is shown with the float's shortest
        // digits instead.
        row("2^63 leaves the integer path", "9223372036854775808", K::Number, "9223372036854776000",
            "9223372036854776000");
        row("huge", "1e300", K::Number, "1e+300", "1e+300");
        row("tiny", "1e-7", K::Number, "1e-07", "1e-07");
        row("true", "true", K::Bool, "true", "true");
        row("one is a number", "1", K::Number, "1", "1");
        row("quoted one is a text", "\"1\"", K::String, "1", "\"1\"");
        row("quoted true is a text", "\"true\"", K::String, "true", "\"true\"");
        row("texts joined", "[\"a\",\"b\"]", K::Array, "a, b", "[\"a\",\"b\"]");
        row("number and false", "[1,false]", K::Array, "1, false", "[1,false]");
        // Inner lists are joined with the same separator as the outer one, so the nesting is lost
        // on display but kept in the body.
        row("nested list flattened", "[[\"a\",[2]],\"c\"]", K::Array, "a, 2, c", "[[\"a\",[2]],\"c\"]");
        row("empty list", "[]", K::Array, "", "[]");
        row("object shows nothing", "{\"min_pay\":1}", K::Object, "", "{\"min_pay\":1}");
        row("null", "null", K::Null, "", "null");
        // A null shows as empty text but still takes its place in the list, which leaves the
        // separator at the end.
        row("null inside a list", "[1,null]", K::Array, "1, ", "[1,null]");
    }
    void readAndShow()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(QString, display);
        QFETCH(QByteArray, body);
        const ApplyJSONValue value = read(json);
        QCOMPARE(int(value.kind()), kind);
        QCOMPARE(value.displayString(), display);
        QCOMPARE(compact(value.foundationValue()), body);
        // The plain form reads back as the same value.
        QVERIFY(ApplyJSONValue::fromJson(value.foundationValue()) == value);
    }

    // Undefined means there is no value to read, unlike JSON null, which reads as a value of kind
    // Null.
    void undefinedDoesNotRead() { QVERIFY(!ApplyJSONValue::fromJson(QJsonValue(QJsonValue::Undefined))); }

    // Kinds are not converted into each other, so true, 1 and "1" are three different values.
    // Texts and member names are equal when they are canonically equivalent in Unicode, even if
    // their code points differ.
    void equality_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("zero and negative zero") << QByteArray("0") << QByteArray("-0.0") << true;
        QTest::newRow("true, 1 and \"1\" differ: bool and number") << QByteArray("true") << QByteArray("1") << false;
        QTest::newRow("number and text") << QByteArray("1") << QByteArray("\"1\"") << false;
        QTest::newRow("bool and text") << QByteArray("true") << QByteArray("\"true\"") << false;
        // "é" composed (U+00E9) and decomposed (e + U+0301).
        QTest::newRow("composed and decomposed text") << QByteArray("\"caf\\u00e9\"") << QByteArray("\"cafe\\u0301\"") << true;
        QTest::newRow("decomposed member names") << QByteArray("{\"caf\\u00e9\":1}") << QByteArray("{\"cafe\\u0301\":1}")
                                                 << true;
        QTest::newRow("members in any order") << QByteArray("{\"a\":1,\"b\":[2]}") << QByteArray("{\"b\":[2],\"a\":1}")
                                              << true;
        QTest::newRow("a member more") << QByteArray("{\"a\":1}") << QByteArray("{\"a\":1,\"b\":2}") << false;
        QTest::newRow("lists by position") << QByteArray("[1,2]") << QByteArray("[2,1]") << false;
        QTest::newRow("null and null") << QByteArray("null") << QByteArray("null") << true;
        QTest::newRow("null and empty text") << QByteArray("null") << QByteArray("\"\"") << false;
    }
    void equality()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        QCOMPARE(read(a) == read(b), equal);
        // Asked both ways round, since a comparison that walks only the left side's members would
        // find {"a":1} equal to {"a":1,"b":2}.
        QCOMPARE(read(b) == read(a), equal);
    }

    // A list with a null in it reaches the request body as a number and a JSON null.
    void nullInsideABody()
    {
        // The last member is nullopt and leaves no key in the body. The expected keys are sorted
        // because QJsonObject keeps them that way, whatever the order given here.
        const ApplicationProfileChangeV2 change{"k", "answered", read("[1, null]"), "global", std::nullopt};
        QCOMPARE(QJsonDocument(change.foundationValue()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"key":"k","scope":"global","state":"answered","value":[1,null]})"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestApplyJSONValue)
#include "tst_applyjsonvalue.moc"
