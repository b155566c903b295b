/*
 * Pins the exact text that is put before a user's message to tell the model what is on screen, and
 * the functions that hide that text again. Stored messages are stripped by a strict rule and
 * titles by a looser one, since a title may hold just part of a preamble. The optimistic title
 * builds on the same stripping, then reduces the message to one short line. The preamble builders
 * supply the input for most tables, so a change of wording reaches those rows as well.
 */
#include "chat/AutoContext.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The context preambles, and taking them off stored messages and titles.

class TestAutoContext : public QObject
{
    Q_OBJECT
private slots:
    void preambles()
    {
        QCOMPARE(AutoContext::jobPreamble(42),
                 u"[Auto-context: the user is viewing job id 42 in their feed. When they refer to \"this job\", "
                 u"\"this role\", or \"it\", call get_job with that id.]"_qs);
        QCOMPARE(AutoContext::companyPreamble(7),
                 u"[Auto-context: the user is viewing company id 7 in their browser. When they refer to \"this "
                 u"company\", \"them\", or \"it\", call get_company with that id.]"_qs);
        // The id -1 takes two characters and 1 takes one, so the subtraction leaves the length of
        // the fixed wording.
        QCOMPARE(AutoContext::jobPreamble(-1).size() - 2, 138);
        QCOMPARE(AutoContext::companyPreamble(1).size() - 1, 148);
    }

    // A preamble comes off only when it starts the text, has its colon and closing bracket, and is
    // followed by two line feeds. In the other rows the text must come back unchanged.
    void stripPreamble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        const QString job = AutoContext::jobPreamble(42);
        QTest::newRow("two line feeds") << job + u"\n\nWhat pays?"_qs << u"What pays?"_qs;
        QTest::newRow("one line feed") << job + u"\nWhat pays?"_qs << job + u"\nWhat pays?"_qs;
        QTest::newRow("no line feed") << job + u"What pays?"_qs << job + u"What pays?"_qs;
        // Exactly two line feeds go with the preamble; the third belongs to the message.
        QTest::newRow("three line feeds keep one") << job + u"\n\n\nWhat?"_qs << u"\nWhat?"_qs;
        QTest::newRow("CRLF is no line feed") << job + u"\r\n\r\nWhat?"_qs << job + u"\r\n\r\nWhat?"_qs;
        // QString compares null and empty as equal, so either result passes.
        QTest::newRow("preamble alone") << job + u"\n\n"_qs << QString();
        QTest::newRow("no colon") << u"[Auto-context the user]\n\nx"_qs << u"[Auto-context the user]\n\nx"_qs;
        QTest::newRow("not at the start") << u" "_qs + job + u"\n\nx"_qs << u" "_qs + job + u"\n\nx"_qs;
        QTest::newRow("no bracket") << u"[Auto-context: open"_qs << u"[Auto-context: open"_qs;
    }
    void stripPreamble()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(AutoContext::stripPreamble(text), stripped);
    }

    void stripPreambleFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stripped");
        // Forty characters end well before the closing bracket. In a message such an open preamble
        // would stay, but in a title it leaves nothing worth showing. The two leading blanks don't
        // hide it.
        QTest::newRow("cut job preamble") << u"  "_qs + AutoContext::jobPreamble(42).left(40) << QString();
        // Starting at position 1 drops the opening bracket, and the rest must still be recognised.
        QTest::newRow("company preamble without bracket") << AutoContext::companyPreamble(7).mid(1, 60) << QString();
        // Leading blanks are passed over when looking for a preamble, but an ordinary title keeps
        // them.
        QTest::newRow("ordinary title kept whole") << u"  NYC roles  "_qs << u"  NYC roles  "_qs;
        QTest::newRow("full preamble and question") << AutoContext::jobPreamble(1) + u"\n\nWhy?"_qs << u"Why?"_qs;
    }
    void stripPreambleFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, stripped);
        QCOMPARE(AutoContext::stripPreambleFromTitle(title), stripped);
    }

    void optimisticTitle_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString eighty(80, u'a');
        QTest::newRow("blanks collapse, first line") << u"  one \t two    three  \nmore words"_qs << u"one two three"_qs;
        QTest::newRow("preamble dropped") << AutoContext::jobPreamble(3) + u"\n\nIs it remote?"_qs << u"Is it remote?"_qs;
        QTest::newRow("preamble only") << AutoContext::jobPreamble(3) + u"\n\n"_qs << QString();
        // Without its two line feeds the preamble isn't stripped, so it is treated as the user's
        // own text and cut at 80 characters.
        QTest::newRow("preamble without its line feeds is text")
            << AutoContext::jobPreamble(3) << AutoContext::jobPreamble(3).left(80) + u"\u2026"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("two line feeds") << u"\n\n"_qs << QString();
        // The title comes from the first line even if that is blank; it doesn't move on to the
        // next one.
        QTest::newRow("blank first line") << u"   \nword"_qs << QString();
        QTest::newRow("line separator") << u"first\u2028second"_qs << u"first"_qs;
        QTest::newRow("80 characters whole") << eighty << eighty;
        // The ellipsis comes on top of the limit, so a cut title can be 81 characters long.
        QTest::newRow("81 characters cut") << eighty + u"b"_qs << eighty + u"\u2026"_qs;
        // The text has 82 characters. Its first 80 are 79 letters and a blank, and the blank goes
        // before the ellipsis is added.
        QTest::newRow("cut trims its end") << QString(79, u'a') + u" bc"_qs << QString(79, u'a') + u"\u2026"_qs;
        // Three emoji of two UTF-16 units each and two joiners make 8 units, so with 79 letters
        // size() is 87 while the title counts 80 characters. Cutting by units would shorten this
        // title or split the emoji.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs; // one character
        QTest::newRow("emoji counts once") << family + QString(79, u'x') << family + QString(79, u'x');
        QTest::newRow("emoji cut whole") << family + QString(80, u'x') << family + QString(79, u'x') + u"\u2026"_qs;
    }
    void optimisticTitle()
    {
        QFETCH(QString, message);
        QFETCH(QString, title);
        QCOMPARE(AutoContext::optimisticTitle(message), title);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestAutoContext)
#include "tst_autocontext.moc"
