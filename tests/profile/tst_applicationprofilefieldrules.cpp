/*
 * Checks the rules that judge a stored profile answer and the conversions that turn editor input
 * into one. Most tests are tables of plain text or JSON: value() parses the JSON into an answer
 * value, and shown() writes a result back as JSON so that it can be compared as text. A missing
 * value is kept apart from JSON null, as an empty optional going in and "(none)" coming out. No
 * row leaves anything behind for the next.
 */
#include "harness/TestRegistry.h"
#include "profile/ApplicationProfileFieldRules.h"
#include "profile/ApplicationProfileValueInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The synced profile's answer rules (states offered, dates, numbers, selections, the
// message for one answer) and how the form's editors turn input into answer values.

namespace {

// A null pointer stands for no value at all. The brackets let a bare scalar such as 7.5 parse as
// an array, from which it is taken out again. Text that does not parse leaves the array empty, and
// first() then gives an undefined value, not an error.
std::optional<ApplyJSONValue> value(const char *json)
{
    if (!json)
        return std::nullopt;
    const QJsonArray wrapped = QJsonDocument::fromJson(QByteArray("[") + json + "]").array();
    return ApplyJSONValue::fromJson(wrapped.first());
}

// The value is written inside an array, so an expected text has one extra pair of brackets: the
// list ["a"] becomes [["a"]]. "(none)" is no JSON text, so a missing value cannot be mistaken for
// a stored one.
QString shown(const std::optional<ApplyJSONValue> &v)
{
    if (!v)
        return QStringLiteral("(none)");
    return QString::fromUtf8(QJsonDocument(QJsonArray{v->foundationValue()}).toJson(QJsonDocument::Compact));
}

QList<ApplicationProfileOptionV2> letterA() { return {ApplicationProfileOptionV2{"a", "Letter A"}}; }

ApplicationProfileFieldDefinitionV2 field(const QString &inputType)
{
    ApplicationProfileFieldDefinitionV2 f;
    f.key = "k";
    // The markup shows in the message rows below that a label reaches the message unescaped.
    f.label = "Years <b>worked</b>";
    f.inputType = inputType;
    f.options = letterA();
    return f;
}

} // namespace

class TestApplicationProfileFieldRules : public QObject
{
    Q_OBJECT
private slots:
    void allowedStates_data()
    {
        // A QVariant can carry both cases: an invalid one means no list was given, a valid one may
        // hold an empty list.
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QStringList>("offered");
        const QStringList base{"unknown", "answered"};
        QTest::newRow("nil") << QVariant() << base;
        QTest::newRow("empty") << QVariant(QStringList()) << base;
        // The result follows the rule's own order, not the caller's: declined comes first here and
        // ends up last, behind the two states that are offered even without a list.
        QTest::newRow("canonical order, unknown word dropped")
            << QVariant(QStringList{"declined", "not_applicable", "intentionally_blank"})
            << QStringList{"unknown", "answered", "intentionally_blank", "declined"};
        QTest::newRow("always ones listed again") << QVariant(QStringList{"answered", "unknown", "declined"})
                                                  << QStringList{"unknown", "answered", "declined"};
        QTest::newRow("case matters") << QVariant(QStringList{"Declined"}) << base;
    }
    void allowedStates()
    {
        QFETCH(QVariant, given);
        QFETCH(QStringList, offered);
        const std::optional<QStringList> list = given.isValid() ? std::optional(given.toStringList()) : std::nullopt;
        QCOMPARE(applicationProfileAllowedStates(list), offered);
    }

    void storageAndConfirmation()
    {
        QVERIFY(!applicationProfileRequiresSensitiveStorage("answered", std::nullopt));
        QVERIFY(!applicationProfileRequiresSensitiveStorage("answered", QString("standard")));
        // Both conditions are needed, a sensitive field and the answered state. For the confirmed
        // validation below, either the flag or a timestamp is enough.
        QVERIFY(!applicationProfileRequiresSensitiveStorage("declined", QString("sensitive")));
        QVERIFY(applicationProfileRequiresSensitiveStorage("answered", QString("sensitive")));
        QVERIFY(!applicationProfileRequiresConfirmedValidation(false, std::nullopt));
        QVERIFY(applicationProfileRequiresConfirmedValidation(true, std::nullopt));
        QVERIFY(applicationProfileRequiresConfirmedValidation(false, QString("2026-01-01T00:00:00Z")));
    }

    // Blank text passes for dates and numbers alike, so an unfilled field is not reported. A date
    // is either a four-digit year or a full year-month-day that exists in the calendar: 29
    // February passes for 2024 and fails for 2023, and a year with only a month fails.
    void educationValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inputType");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a year") << "2024" << "date" << true;
        QTest::newRow("leap day, spaced") << " 2024-02-29 " << "date" << true;
        QTest::newRow("common-year leap day") << "2023-02-29" << "date" << false;
        QTest::newRow("31 April") << "2024-04-31" << "date" << false;
        QTest::newRow("month 13") << "2024-13-01" << "date" << false;
        QTest::newRow("one-digit month") << "2024-2-01" << "date" << false;
        QTest::newRow("two-digit year") << "24-02-01" << "date" << false;
        QTest::newRow("slashes") << "2024/02/01" << "date" << false;
        QTest::newRow("year and month") << "2013-09" << "date" << false;
        QTest::newRow("year zero") << "0000-01-01" << "date" << false;
        QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٤") << "date" << false;
        QTest::newRow("blank date") << " \n" << "date" << true;
        QTest::newRow("fraction") << "3.8" << "number" << true;
        QTest::newRow("negative") << "-2" << "number" << true;
        QTest::newRow("exponent") << "1e3" << "number" << true;
        QTest::newRow("hexadecimal") << "0x1p3" << "number" << true;
        QTest::newRow("decimal comma") << "3,8" << "number" << false;
        QTest::newRow("letters after") << "12a" << "number" << false;
        // 1e400 is beyond the largest double, about 1.8e308, so it has no finite value; nan and
        // infinity are refused as well.
        QTest::newRow("overflow") << "1e400" << "number" << false;
        QTest::newRow("not a number") << "nan" << "number" << false;
        QTest::newRow("infinity") << "-inf" << "number" << false;
        QTest::newRow("empty number") << "" << "number" << true;
        QTest::newRow("any text") << "anything at all" << "text" << true;
    }
    void educationValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, inputType);
        QFETCH(bool, valid);
        QCOMPARE(applicationProfileEducationValueIsValid(text, inputType), valid);
    }

    // The bare date rule, without the education rule's pass for blanks.
    void emptyDateIsNoDate() { QVERIFY(!applicationProfileDateIsValid("")); }

    // The options column is the length of the option list to pass, with -1 for no list at all. An
    // answer passes if it is a non-empty list of known options; one bad entry fails the whole
    // list. Spaces around an entry are ignored and repeats are allowed, but case counts.
    void multiselect_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("valid");
        QTest::newRow("the option, spaced") << QByteArray(R"([" a "])") << 1 << true;
        QTest::newRow("twice") << QByteArray(R"(["a","a"])") << 1 << true;
        QTest::newRow("capital letter") << QByteArray(R"(["A"])") << 1 << false;
        QTest::newRow("with an empty text") << QByteArray(R"(["a",""])") << 1 << false;
        QTest::newRow("a number in it") << QByteArray(R"(["a",1])") << 1 << false;
        QTest::newRow("empty list") << QByteArray("[]") << 1 << false;
        QTest::newRow("plain text") << QByteArray(R"("a")") << 1 << false;
        QTest::newRow("no value") << QByteArray() << 1 << false;
        QTest::newRow("empty option list") << QByteArray(R"(["a"])") << 0 << false;
        QTest::newRow("no option list") << QByteArray(R"(["a"])") << -1 << false;
    }
    void multiselect()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, options);
        QFETCH(bool, valid);
        const auto list = options < 0 ? std::nullopt : std::optional(letterA().mid(0, options));
        // constData() of an empty QByteArray is not a null pointer, so emptiness is tested here to
        // reach the no-value case of value().
        QCOMPARE(applicationProfileMultiselectIsValid(value(json.isEmpty() ? nullptr : json.constData()), list), valid);
    }

    // An empty message column stands for no error. Blank text, an empty list and an object count
    // as no value, while false is an answer. A missing value is an error for answered but not for
    // intentionally_blank.
    void fieldMessage_data()
    {
        QTest::addColumn<QString>("inputType");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QString needsValue = "Every answered field needs a value. Choose intentionally blank when appropriate.";
        QTest::newRow("intentionally blank, no value") << "text" << "intentionally_blank" << QByteArray() << "";
        QTest::newRow("answered, no value") << "text" << "answered" << QByteArray() << needsValue;
        QTest::newRow("blank text") << "text" << "answered" << QByteArray(R"(" \n ")") << needsValue;
        QTest::newRow("empty list") << "text" << "answered" << QByteArray("[]") << needsValue;
        QTest::newRow("object") << "text" << "answered" << QByteArray(R"({"a":1})") << needsValue;
        QTest::newRow("false is a value") << "boolean" << "answered" << QByteArray("false") << "";
        QTest::newRow("number") << "number" << "answered" << QByteArray("7.5") << "";
        // A number field wants a JSON number, so the text "7.5" is refused although it could be
        // converted.
        QTest::newRow("number as text") << "number" << "answered" << QByteArray(R"("7.5")")
                                        << "Years <b>worked</b> needs a valid number.";
        QTest::newRow("unsupported selection") << "multiselect" << "answered" << QByteArray(R"(["b"])")
                                               << "Years <b>worked</b> contains an unsupported selection.";
        // This rule lets any date text through; the calendar check belongs to the education values
        // above.
        QTest::newRow("date text unchecked") << "date" << "answered" << QByteArray(R"("someday")") << "";
    }
    void fieldMessage()
    {
        QFETCH(QString, inputType);
        QFETCH(QString, state);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        ApplicationProfileFieldValueV2 answer = ApplicationProfileFieldValueV2::unanswered();
        answer.state = state;
        answer.value = value(json.isEmpty() ? nullptr : json.constData());
        QCOMPARE(applicationProfileValidationError(answer, field(inputType)).value_or(QString()), message);
    }

    // Number input that cannot be read is kept as typed, so nothing the user wrote is lost: "12a"
    // is stored as text, and the field rule can then report that a valid number is needed. Dates
    // are kept with their spaces.
    void typedInput_data()
    {
        QTest::addColumn<QString>("inputType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes") << "boolean" << "true" << "[true]";
        QTest::newRow("no") << "boolean" << "false" << "[false]";
        QTest::newRow("choose an answer, boolean") << "boolean" << "" << "(none)";
        QTest::newRow("choose an answer, select") << "select" << "" << R"([""])";
        QTest::newRow("number, spaced") << "number" << " \t12.5 " << "[12.5]";
        QTest::newRow("number, all blank") << "number" << "  " << "(none)";
        QTest::newRow("number, empty") << "number" << "" << "(none)";
        QTest::newRow("number with letters kept as typed") << "number" << " 12a" << R"([" 12a"])";
        // Spaces and tabs around a number are stripped but a line break is not, so this input
        // stays text.
        QTest::newRow("number with a line break kept as typed") << "number" << "12\n" << R"(["12\n"])";
        // The input is read as infinity and stored as a number; JSON cannot express that, so Qt
        // writes null.
        QTest::newRow("number overflow is a number") << "number" << "1e400" << "[null]";
        QTest::newRow("list typed") << "multiselect" << "a, b,,c " << R"([["a","b","c"]])";
        // Empty pieces are dropped before the others are trimmed: " ," splits into " " and "", the
        // second goes, and the first is trimmed to an empty text that stays.
        QTest::newRow("list of blanks") << "multiselect" << " ," << R"([[""]])";
        QTest::newRow("list empty") << "multiselect" << "" << "[[]]";
        QTest::newRow("date as typed") << "date" << " 2024 " << R"([" 2024 "])";
    }
    void typedInput()
    {
        QFETCH(QString, inputType);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(shown(ApplicationProfileValueInput::fromText(inputType, text)), stored);
    }

    // The new list holds known options only: of "zz", 1, "a" and null, just "a" is left. Turning
    // on an option that is already there does not repeat it, and a current value that is a text or
    // missing still gives a list.
    void optionToggles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("stored");
        QTest::newRow("on, already there") << QByteArray(R"(["a"])") << true << R"([["a"]])";
        QTest::newRow("off removes every copy") << QByteArray(R"(["a","a"])") << false << "[[]]";
        QTest::newRow("strangers dropped") << QByteArray(R"(["zz",1,"a",null])") << true << R"([["a"]])";
        QTest::newRow("from a text value") << QByteArray(R"("a")") << true << R"([["a"]])";
        QTest::newRow("from nothing") << QByteArray() << true << R"([["a"]])";
    }
    void optionToggles()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, on);
        QFETCH(QString, stored);
        const auto current = value(json.isEmpty() ? nullptr : json.constData());
        const ApplyJSONValue next = ApplicationProfileValueInput::toggled(current, letterA(), "a", on);
        QCOMPARE(shown(next), stored);
        // Asks the new list back, so that toggled() and isSelected() must agree on what counts as
        // selected.
        QCOMPARE(ApplicationProfileValueInput::isSelected(next, "a"), on);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestApplicationProfileFieldRules)
#include "tst_applicationprofilefieldrules.moc"
