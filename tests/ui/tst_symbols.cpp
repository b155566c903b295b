/*
 * Checks that symbol names lead to glyphs the symbol font can really draw, and that the names used
 * by job functions and notification cadences are in the same table. The first test ties table and
 * font together; the others need only look names up in the table. An unknown name has to give an
 * empty string and a warning.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobFunction.h"
#include "onboardinglater/NotificationCadence.h"
#include "ui/Symbols.h"

#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

class TestSymbols : public QObject
{
    Q_OBJECT

private slots:
    void everySymbolIsAGlyphOfTheFont()
    {
        const QRawFont font(Symbols::fontPath(), 24);
        QVERIFY2(font.isValid(), qPrintable(Symbols::fontPath()));
        for (const QString &name : Symbols::names()) {
            const QString glyph = Symbols::glyph(name);
            QVERIFY2(!glyph.isEmpty(), qPrintable(name));
            // A character beyond the 16-bit range takes two QChars, so the string is turned into
            // whole code points before the font is asked. The emptiness check above keeps
            // constFirst() valid.
            QVERIFY2(font.supportsCharacter(glyph.toUcs4().constFirst()), qPrintable(name));
        }
    }

    void theKitsSymbolsAreKnown_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"checkmark.circle.fill", "paperplane.fill", "clock.badge.questionmark",
                                 "hand.thumbsdown", "arrow.uturn.backward", "arrow.clockwise", "xmark"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theKitsSymbolsAreKnown()
    {
        QFETCH(QString, name);
        QVERIFY(Symbols::names().contains(name));
    }

    // Symbols named by records rather than by the screens themselves: a name missing from
    // the table draws an empty square.
    void recordsNameKnownSymbols()
    {
        for (JobFunction function : JobFunctions::allCases())
            QVERIFY2(Symbols::names().contains(JobFunctions::icon(function)), qPrintable(JobFunctions::icon(function)));
        for (NotificationCadence cadence : NotificationCadences::allCases())
            QVERIFY2(Symbols::names().contains(NotificationCadences::icon(cadence)),
                     qPrintable(NotificationCadences::icon(cadence)));
    }

    void unknownNameHasNoGlyph()
    {
        // Has to come before the lookup that warns; the test also fails if the warning never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No glyph for symbol"));
        QCOMPARE(Symbols::glyph(QStringLiteral("no.such.symbol")), QString());
    }
};

PELLORA_TEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
