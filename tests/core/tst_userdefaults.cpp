/*
 * Checks a key-value store kept in a JSON file, mostly by writing through one UserDefaults and
 * reading the same path through a second, so that the result comes from disk. A change is
 * signalled at once but reaches the file later: when posted events run, on flush() or flushAll(),
 * or when the store is destroyed. Other tests write the file by hand first and check that content
 * the store can't decode is kept, either in place or in a file moved aside. Each test makes its
 * own stores, so their order doesn't matter.
 */
#include "harness/TestRegistry.h"
#include "core/UserDefaults.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT
private slots:
    // The inner braces matter: nothing here calls flush() or runs events, so the store's
    // destructor has to save before the same path is opened again.
    void typesSurviveAReload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        const QVariantMap counts{{"applied", 3}, {"saved", 1.5}};
        // The length is given because the first byte is NUL; without it the constructor would stop
        // there and make an empty array.
        const QByteArray data("\x00\x01\xff", 3);
        const QDateTime when(QDate(2026, 5, 1), QTime(8, 30), Qt::UTC);
        {
            UserDefaults store(path);
            store.setValue("flag", false);
            // This is 2^53 + 1, which a double can't hold: a trip through a JSON number read as
            // double would give ...992.
            store.setValue("count", qint64(9007199254740993));
            // A double without a fraction must still come back as Double, not as an integer.
            store.setValue("ratio", 1.0);
            store.setValue("name", QStringLiteral("Ada"));
            store.setValue("counts", counts);
            store.setValue("blob", data);
            store.setValue("when", when);
            store.setValue("list", QVariantList{true, 2, "three"});
        }
        UserDefaults reloaded(path);
        QCOMPARE(reloaded.value("flag").metaType().id(), QMetaType::Bool);
        QVERIFY(reloaded.contains("flag"));
        // The fallback is the opposite of the stored value, so a lost entry would show up as true.
        QCOMPARE(reloaded.boolValue("flag", true), false);
        QCOMPARE(reloaded.integerValue("count"), Q_INT64_C(9007199254740993));
        QCOMPARE(reloaded.value("ratio").metaType().id(), QMetaType::Double);
        QCOMPARE(reloaded.stringValue("name"), "Ada");
        const QVariantMap map = reloaded.value("counts").toMap();
        // Stored as an int, 3 comes back as LongLong: integers inside a map are widened by a
        // reload, so callers can't count on the exact integer type they put in.
        QCOMPARE(map.value("applied").metaType().id(), QMetaType::LongLong);
        QCOMPARE(map.value("applied").toLongLong(), 3);
        QCOMPARE(map.value("saved").metaType().id(), QMetaType::Double);
        QCOMPARE(reloaded.dataValue("blob"), data);
        QCOMPARE(reloaded.value("when").toDateTime(), when);
        const QVariantList list = reloaded.value("list").toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].metaType().id(), QMetaType::Bool);
        QCOMPARE(list[2].toString(), "three");
    }

    // Typed reads don't convert. The text "true" is not a bool, so boolValue() gives its fallback,
    // false, while stringValue() still finds the text.
    void typedReadsFallBackOnAnotherType()
    {
        std::unique_ptr<UserDefaults> store(UserDefaults::inMemory());
        store->setValue("flag", QStringLiteral("true"));
        QCOMPARE(store->boolValue("flag", false), false);
        QCOMPARE(store->integerValue("missing", 7), 7);
        QCOMPARE(store->stringValue("flag"), "true");
    }

    // Two signals are expected from three calls: one for the set and one for the first remove.
    void removeAndSignals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/dir/suite.json");
        UserDefaults store(path);
        QSignalSpy changed(&store, &UserDefaults::valueChanged);
        store.setValue("a", 1);
        store.remove("a");
        store.remove("a"); // nothing to remove: no signal
        QCOMPARE(changed.count(), 2);
        store.flush();
        QVERIFY(UserDefaults(path).keys().isEmpty());
    }

    void corruptFileStartsEmptyAndIsRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        {
            // The scope closes the file, so its bytes are on disk before the store opens it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{not json");
        }
        UserDefaults store(path);
        QVERIFY(store.keys().isEmpty());
        store.setValue("ok", true);
        store.flush();
        QCOMPARE(UserDefaults(path).boolValue("ok"), true);
    }

    // Three sets of two keys leave a = 3 and b = "two" in the file: the later value of a replaces
    // 1 before anything is written.
    void changesOfOneTurnAreWrittenOnceAndUnchangedValuesNotAtAll()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        UserDefaults store(path);
        QSignalSpy changed(&store, &UserDefaults::valueChanged);
        store.setValue("a", 1);
        store.setValue("b", QStringLiteral("two"));
        store.setValue("a", 3);
        QVERIFY(!QFile::exists(path)); // nothing written within the turn
        // Delivers the calls queued for this store without running an event loop, which stands for
        // the end of the turn.
        QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
        QCOMPARE(UserDefaults(path).integerValue("a"), 3);
        QCOMPARE(UserDefaults(path).stringValue("b"), "two");

        // The same values again: no signal and no write (a removed file stays removed).
        changed.clear();
        // With the file gone, a write of any kind would show, because it would create the file
        // again.
        QVERIFY(QFile::remove(path));
        store.setValue("a", 3);
        store.setValue("b", QStringLiteral("two"));
        QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
        store.flush();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(path));
    }

    // Both stores are still alive when their files are read, so the values can't have come from a
    // destructor's save; the static call has to reach each of them.
    void flushAllWritesEveryStoreNow()
    {
        QTemporaryDir dir;
        UserDefaults first(dir.filePath("first.json"));
        UserDefaults second(dir.filePath("second.json"));
        first.setValue("x", true);
        second.setValue("y", 2.5);
        UserDefaults::flushAll();
        QCOMPARE(UserDefaults(dir.filePath("first.json")).boolValue("x"), true);
        QCOMPARE(UserDefaults(dir.filePath("second.json")).doubleValue("y"), 2.5);
    }

    // `readable` tells whether the store reports the key. A list or dictionary counts as readable
    // even when an item in it can't be decoded; an entry whose own type or value can't be decoded
    // is hidden. Either way its JSON must be saved again.
    void unreadableEntriesSurviveALoadAndASave_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("readable");
        QTest::newRow("unknown type in a list") << QByteArray(R"({"t":"list","v":[{"t":"uuid","v":"x"}]})") << true;
        QTest::newRow("unknown type in a dictionary")
            << QByteArray(R"({"t":"dict","v":{"a":{"t":"bool","v":true},"b":{"t":"set","v":[1]}}})") << true;
        QTest::newRow("malformed int in a list") << QByteArray(R"({"t":"list","v":[{"t":"int","v":5}]})") << true;
        QTest::newRow("bare number in a list") << QByteArray(R"({"t":"list","v":[7]})") << true;
        QTest::newRow("unknown type") << QByteArray(R"({"t":"uuid","v":"x"})") << false;
        QTest::newRow("list without an array") << QByteArray(R"({"t":"list","v":"x"})") << false;
        QTest::newRow("bool of text") << QByteArray(R"({"t":"bool","v":"yes"})") << false;
        QTest::newRow("data that is not base64") << QByteArray(R"({"t":"data","v":"%%"})") << false;
        QTest::newRow("date that is not a date") << QByteArray(R"({"t":"date","v":"soon"})") << false;
        QTest::newRow("not an entry") << QByteArray("12") << false;
    }

    void unreadableEntriesSurviveALoadAndASave()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The entry is spliced in as raw text, so malformed shapes reach the store as they
            // are; the last row gives "k":12.
            f.write(R"({"other":{"t":"bool","v":true},"k":)" + entry + "}");
        }
        {
            UserDefaults store(path);
            QCOMPARE(store.contains("k"), readable);
            QCOMPARE(store.boolValue("other"), true);
            // Setting another key makes the store save, which is when a hidden entry could be
            // dropped.
            store.setValue("added", 1);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
        // The brackets are needed because a JSON document has an array or object at its root, and
        // the entry 12 is neither. Values are compared, not text, so spacing and key order may
        // differ.
        QCOMPARE(saved.value("k"), QJsonDocument::fromJson("[" + entry + "]").array().at(0));
        QVERIFY(saved.contains("added"));
    }

    // An item of unknown type must survive inside the QVariant handed to the caller, not only
    // inside the store: the list is read, gets a second item and is set again, and the first item
    // is still the same object.
    void unreadableListItemsSurviveAReadAndWriteBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"k":{"t":"list","v":[{"t":"uuid","v":"x"}]}})");
        }
        {
            UserDefaults store(path);
            QVariantList items = store.value("k").toList();
            QCOMPARE(items.size(), 1);
            items.append(QStringLiteral("more"));
            store.setValue("k", items);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray saved = QJsonDocument::fromJson(f.readAll()).object().value("k").toObject().value("v").toArray();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0), QJsonValue(QJsonObject{{"t", "uuid"}, {"v", "x"}}));
    }

    void unreadableFileIsMovedAsideNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QByteArray deep = R"({"k":)";
        // Well-formed JSON, so only its depth can be at fault: the outer object plus 80 lists of
        // one object and one array each make 161 levels.
        for (int i = 0; i < 80; ++i)
            deep += R"({"t":"list","v":[)";
        for (int i = 0; i < 80; ++i)
            deep += "]}";
        deep += "}";
        QTest::newRow("not JSON") << QByteArray("{not json");
        QTest::newRow("cut short") << QByteArray(R"({"a":{"t":"bool","v":tr)");
        QTest::newRow("not an object") << QByteArray(R"([{"t":"bool","v":true}])");
        // A file of no bytes is treated like a damaged one: it is moved aside too, not taken for a
        // new store.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("nested too deep") << deep;
    }

    void unreadableFileIsMovedAsideNotOverwritten()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        UserDefaults store(path);
        QVERIFY(store.keys().isEmpty());
        // Moving the file aside is not reported as an error.
        QVERIFY(store.lastError().isEmpty());
        store.setValue("ok", true);
        store.flush();
        QCOMPARE(UserDefaults(path).keys(), QStringList{"ok"});

        // The end of the name varies, hence the pattern. One match also shows that opening the
        // rewritten file just above moved nothing aside.
        const QStringList aside = QDir(dir.path()).entryList({"suite.json.unreadable-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a .cpp file, where the
// generated code needs the class definition before it.
PELLORA_TEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
