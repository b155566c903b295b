/*
 * Pins down how JSONValue reads loosely typed JSON: which texts count as a string, an integer, a
 * number or a list of strings, and which give nullopt. The data rows go through the json helper
 * and then one accessor, so each shows a single input and its result. The remaining tests cover
 * equality, member lookup and the locale used for numbers.
 */
#include "ChatTestSupport.h"
#include "chat/JSONValue.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The loose JSON of stored chat messages: decoding keeps every value's case and every
// member name, and the accessors never coerce one case into another.

namespace {

JSONValue json(const char *text)
{
    // Bad text ends the whole run through qFatal. Otherwise a typing slip in a row that expects
    // nullopt might pass for the wrong reason.
    auto value = JSONValue::parse(QByteArray(text));
    if (!value)
        qFatal("not JSON: %s", text);
    return *value;
}

} // namespace

class TestJsonValue : public QObject
{
    Q_OBJECT
private slots:
    void stringValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QString>>("expected");
        // The raw literal holds a backslash and an n, which JSON decodes to a line break, and that
        // is trimmed along with the blanks. Text with nothing left after trimming gives nullopt,
        // not an empty string.
        QTest::newRow("trimmed") << QByteArray(R"("  hi\n")") << std::optional<QString>("hi");
        QTest::newRow("blanks only") << QByteArray(R"("   ")") << std::optional<QString>();
        QTest::newRow("empty") << QByteArray(R"("")") << std::optional<QString>();
        QTest::newRow("number") << QByteArray("5") << std::optional<QString>();
    }
    void stringValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(json(text).stringValue(), expected);
    }

    void intValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("3.0") << QByteArray("3.0") << std::optional<qint64>(3);
        // A fraction is refused rather than rounded, whereas 3.0 is whole and passes.
        QTest::newRow("3.5") << QByteArray("3.5") << std::optional<qint64>();
        // The largest qint64 is about 9.22e18, so 1e19 does not fit and gives nullopt. The lowest
        // value, -2^63, is a power of two that a double holds exactly, so it must still be
        // accepted.
        QTest::newRow("1e19") << QByteArray("1e19") << std::optional<qint64>();
        QTest::newRow("-2^63") << QByteArray("-9223372036854775808") << std::optional<qint64>(INT64_MIN);
        QTest::newRow("string 42") << QByteArray(R"("42")") << std::optional<qint64>(42);
        // Text is read as a number first and then checked for being whole, so "42.0" gives 42.
        QTest::newRow("string 42.0") << QByteArray(R"("42.0")") << std::optional<qint64>(42);
        // Blanks around a number are refused, although stringValue would trim them.
        QTest::newRow("leading blank") << QByteArray(R"(" 42")") << std::optional<qint64>();
        QTest::newRow("trailing blank") << QByteArray(R"("42 ")") << std::optional<qint64>();
        QTest::newRow("comma decimal") << QByteArray(R"("4,0")") << std::optional<qint64>();
        QTest::newRow("true") << QByteArray("true") << std::optional<qint64>();
        QTest::newRow("string nan") << QByteArray(R"("nan")") << std::optional<qint64>();
    }
    void intValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(json(text).intValue(), expected);
    }

    void numberValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("string 1e3") << QByteArray(R"("1e3")") << std::optional<double>(1000);
        // The hexadecimal form is accepted: 0x10 is 16. A thousands comma is not, and "1,000"
        // gives nullopt rather than 1 or 1000.
        QTest::newRow("hexadecimal") << QByteArray(R"("0x10")") << std::optional<double>(16);
        QTest::newRow("letters") << QByteArray(R"("abc")") << std::optional<double>();
        QTest::newRow("thousands") << QByteArray(R"("1,000")") << std::optional<double>();
        QTest::newRow("null") << QByteArray("null") << std::optional<double>();
        QTest::newRow("number") << QByteArray("2.5") << std::optional<double>(2.5);
    }
    void numberValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(json(text).numberValue(), expected);
    }

    void stringArrayValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QStringList>>("expected");
        // The blank text and the number 3 are left out, and " b " is trimmed to "b". The two
        // strings that remain are enough for a result.
        QTest::newRow("mixed") << QByteArray(R"(["a", " ", 3, " b "])") << std::optional(QStringList{"a", "b"});
        // When no usable string is left the answer is nullopt, not an empty list, and an empty
        // array is treated the same way. Callers therefore never have to tell the two apart.
        QTest::newRow("numbers") << QByteArray("[1, 2]") << std::optional<QStringList>();
        QTest::newRow("empty") << QByteArray("[]") << std::optional<QStringList>();
        QTest::newRow("lone string") << QByteArray(R"("a")") << std::optional<QStringList>();
    }
    void stringArrayValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(json(text).stringArrayValue(), expected);
    }

    void casesStayApart()
    {
        QVERIFY(json("1").isNumber());
        QVERIFY(json(R"("true")").isString());
        QCOMPARE(json("1").boolValue(), std::nullopt);
        QCOMPARE(json("true").boolValue(), std::optional(true));
        // Equality looks at the kind of value as well as its content, so 1, "1" and true all
        // differ, and the order of an array counts.
        QVERIFY(!(json("1") == json(R"("1")")));
        QVERIFY(!(json("1") == json("true")));
        QVERIFY(!(json("[1, 2]") == json("[2, 1]")));
    }

    void membersKeepTheirNames()
    {
        const JSONValue value = json(R"({"job_id": 7})");
        // Lookup does not convert between job_id and jobId, so a caller that accepts both
        // spellings has to ask for each.
        QCOMPARE(value["jobId"], std::nullopt);
        QCOMPARE(value["job_id"]->intValue(), std::optional<qint64>(7));
        QCOMPARE(json("{}")["a"], std::nullopt);
        // Indexing a value that is not an object gives nullopt, just like a missing member.
        QCOMPARE(json("[1]")["a"], std::nullopt);
    }

    void nestedValuesCompareByValue()
    {
        const char *text = R"({"a": [1, {"b": null}], "c": "x"})";
        QVERIFY(json(text) == json(text));
        // The two texts differ only in the innermost value, null against 0, so the comparison has
        // to go all the way down.
        QVERIFY(!(json(text) == json(R"({"a": [1, {"b": 0}], "c": "x"})")));
    }

    // The user's locale never turns a comma into a decimal mark.
    void numbersReadInTheCLocale()
    {
        // The default locale belongs to the whole process. The current one is kept here and put
        // back at the end, so that later tests do not run under German rules.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(JSONValue::readNumber("1.5"), std::optional<double>(1.5));
        QCOMPARE(JSONValue::readNumber("1,5"), std::nullopt);
        QLocale::setDefault(before);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJsonValue)
#include "tst_jsonvalue.moc"
