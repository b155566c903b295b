#include "harness/TestRegistry.h"
#include "core/UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT
private slots:
    void typesSurviveAReload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        const QVariantMap counts{{"applied", 3}, {"saved", 1.5}};
        const QByteArray data("\x00\x01\xff", 3);
        const QDateTime when(QDate(2026, 5, 1), QTime(8, 30), Qt::UTC);
        {
            UserDefaults store(path);
            store.setValue("flag", false);
            store.setValue("count", qint64(9007199254740993));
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
        QCOMPARE(reloaded.boolValue("flag", true), false);
        QCOMPARE(reloaded.integerValue("count"), Q_INT64_C(9007199254740993));
        QCOMPARE(reloaded.value("ratio").metaType().id(), QMetaType::Double);
        QCOMPARE(reloaded.stringValue("name"), "Ada");
        const QVariantMap map = reloaded.value("counts").toMap();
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

    void typedReadsFallBackOnAnotherType()
    {
        std::unique_ptr<UserDefaults> store(UserDefaults::inMemory());
        store->setValue("flag", QStringLiteral("true"));
        QCOMPARE(store->boolValue("flag", false), false);
        QCOMPARE(store->integerValue("missing", 7), 7);
        QCOMPARE(store->stringValue("flag"), "true");
    }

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
        QVERIFY(UserDefaults(path).keys().isEmpty());
    }

    void corruptFileStartsEmptyAndIsRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("suite.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{not json");
        }
        UserDefaults store(path);
        QVERIFY(store.keys().isEmpty());
        store.setValue("ok", true);
        QCOMPARE(UserDefaults(path).boolValue("ok"), true);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
