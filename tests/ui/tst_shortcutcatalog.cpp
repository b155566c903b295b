/*
 * Pins down the shortcut catalogue: its order, its categories, its key texts, and that no two
 * entries claim the same key. The two helpers reduce descriptors to comparable values, one to the
 * key actually bound and one to the ids in order. The tests only read the catalogue or change a
 * local copy, so they share no state and may run in any order. Adding or moving a shortcut means
 * updating the expected lists here.
 */
#include "harness/TestRegistry.h"
#include "ui/ShortcutCatalog.h"

#include <QSet>
#include <QTest>

namespace {

// What a key handler actually binds: the modifiers the keys text names plus the input key,
// or the key text itself for entries bound by their surfaces (arrows, Return, Esc).
QString bindingOf(const ShortcutDescriptor &descriptor)
{
    if (!descriptor.inputKey)
        return descriptor.keys;
    // The last plus sign splits the modifiers from the key: "Ctrl+Shift+F" with input key f gives
    // "Ctrl+Shift+" and then "Ctrl+Shift+f". A text without a plus, such as "A", has no modifiers
    // and gives just "a".
    const qsizetype plus = descriptor.keys.lastIndexOf(u'+');
    const QString modifiers = plus < 0 ? QString() : descriptor.keys.left(plus + 1);
    return modifiers + descriptor.normalizedInput();
}

QStringList idsOf(const QList<ShortcutDescriptor> &descriptors)
{
    QStringList ids;
    for (const ShortcutDescriptor &descriptor : descriptors)
        ids.append(descriptor.id);
    return ids;
}

} // namespace

class TestShortcutCatalog : public QObject
{
    Q_OBJECT

private slots:
    void catalogueOrderAndCategories()
    {
        const QList<ShortcutDescriptor> &all = ShortcutCatalog::all();
        // The three category lists below hold 4, 5 and 6 ids, which add up to this 15, so an entry
        // left out of them shows up here.
        QCOMPARE(all.size(), 15);
        QCOMPARE(all.first().id, QStringLiteral("mark-applied"));
        QCOMPARE(all.last().id, QStringLiteral("dismiss"));
        // Lists are compared element by element, so the order within a category is checked as well
        // as its contents.
        QCOMPARE(idsOf(ShortcutCatalog::shortcuts(ShortcutDescriptor::Category::Triage)),
                 (QStringList{"mark-applied", "check-later", "not-interested", "undo"}));
        QCOMPARE(idsOf(ShortcutCatalog::shortcuts(ShortcutDescriptor::Category::Navigation)),
                 (QStringList{"open-original", "previous-job", "next-job", "open-selection", "go-back"}));
        QCOMPARE(idsOf(ShortcutCatalog::shortcuts(ShortcutDescriptor::Category::Workspace)),
                 (QStringList{"command-palette", "copilot", "show-pellora", "favorite-companies", "best-match",
                              "dismiss"}));
    }

    // Two entries on one key would fire each other's action or shadow it in the help.
    void noTwoShortcutsCollide()
    {
        QSet<QString> ids;
        // Maps each binding to the id that took it first, so that a failure can name both entries.
        QHash<QString, QString> owners;
        for (const ShortcutDescriptor &descriptor : ShortcutCatalog::all()) {
            QVERIFY2(!ids.contains(descriptor.id), qPrintable(descriptor.id));
            ids.insert(descriptor.id);
            const QString binding = bindingOf(descriptor);
            QVERIFY2(!owners.contains(binding),
                     qPrintable(QStringLiteral("%1 collides with %2 on %3").arg(descriptor.id, owners.value(binding), binding)));
            owners.insert(binding, descriptor.id);
        }
    }

    void keysTextsSayCtrlOnLinux_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("normalizedInput");
        QTest::addColumn<QString>("sequence");
        QTest::newRow("palette") << "command-palette" << "Ctrl+K" << "k" << "Ctrl+K";
        QTest::newRow("co-pilot") << "copilot" << "Ctrl+J" << "j" << "Ctrl+J";
        QTest::newRow("show window") << "show-pellora" << "Ctrl+0" << "0" << "Ctrl+0";
        QTest::newRow("favourites") << "favorite-companies" << "Ctrl+Shift+F" << "f" << "Ctrl+Shift+F";
        QTest::newRow("best match") << "best-match" << "Ctrl+Shift+M" << "m" << "Ctrl+Shift+M";
        // A key without a modifier has a text and an input key but an empty sequence.
        QTest::newRow("plain triage key") << "mark-applied" << "A" << "a" << "";
        QTest::newRow("undo") << "undo" << "Z" << "z" << "";
    }
    void keysTextsSayCtrlOnLinux()
    {
        QFETCH(QString, id);
        QFETCH(QString, keys);
        QFETCH(QString, normalizedInput);
        QFETCH(QString, sequence);
        // The three lookups go by id; the loop below then holds the descriptor's own answer
        // against the same expected value.
        QCOMPARE(ShortcutCatalog::keysText(id), keys);
        QCOMPARE(ShortcutCatalog::inputKey(id), normalizedInput);
        QCOMPARE(ShortcutCatalog::sequence(id), sequence);
        for (const ShortcutDescriptor &descriptor : ShortcutCatalog::all()) {
            // U+2318 is the sign of the Command key on Apple keyboards. The whole table is
            // searched on each data row, not just the entry under test.
            QVERIFY2(!descriptor.keys.contains(QChar(0x2318)), qPrintable(descriptor.id));
            if (descriptor.id == id)
                QCOMPARE(descriptor.normalizedInput(), normalizedInput);
        }
    }

    void triageKeysTextAndCategoryNames()
    {
        QCOMPARE(ShortcutCatalog::triageKeysText(), QStringLiteral("A, S, D"));
        QCOMPARE(ShortcutDescriptor::categoryFrom("Triage"), ShortcutDescriptor::Category::Triage);
        // The name has to match in case too; any other spelling gives an empty result rather than
        // a default category.
        QVERIFY(!ShortcutDescriptor::categoryFrom("triage"));
        QVERIFY(!ShortcutDescriptor::categoryFrom("TRIAGE"));
        QCOMPARE(ShortcutCatalog::favoriteCompanies().requiredInputKey(), QChar(u'f'));
    }

    void descriptorWithoutInputKeyNeverEqualsOneWith()
    {
        ShortcutDescriptor withKey = ShortcutCatalog::markApplied();
        // Both are copies, so resetting the key leaves the catalogue alone, and the two differ in
        // nothing but the input key.
        ShortcutDescriptor withoutKey = withKey;
        withoutKey.inputKey.reset();
        QVERIFY(withKey != withoutKey);
        QCOMPARE(ShortcutCatalog::all().first(), ShortcutCatalog::markApplied());
    }
};

PELLORA_TEST_APPLESS_MAIN(TestShortcutCatalog)
#include "tst_shortcutcatalog.moc"
