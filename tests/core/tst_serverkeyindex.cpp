#include "harness/TestRegistry.h"
#include "core/ServerKeyIndex.h"
#include "core/ServerKeys.h"

#include <QJsonDocument>
#include <QTest>

// The index must reach exactly what a look-up in the converted object reaches.
class TestServerKeyIndex : public QObject
{
    Q_OBJECT
private slots:
    void reachesWhatTheConvertedObjectHolds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("fields");
        const QStringList logo{"logoUrl", "logo_url", "logoURL", "Logo_URL", "LogoUrl", "missing"};
        QTest::newRow("snake key") << QByteArray(R"({"logo_url":"a","id":1})") << logo;
        QTest::newRow("own name") << QByteArray(R"({"logoUrl":"a"})") << logo;
        QTest::newRow("both spellings") << QByteArray(R"({"logo_url":"snake","logoUrl":"camel"})") << logo;
        QTest::newRow("irregular key") << QByteArray(R"({"Logo_URL":"odd"})") << logo;
        QTest::newRow("irregular beside regular")
            << QByteArray(R"({"Logo_URL":"odd","logo_url":"snake","logoUrl":"camel"})") << logo;
        QTest::newRow("acronym not reached by snake case")
            << QByteArray(R"({"wants_pm":true,"wantsPM":false})") << QStringList{"wantsPM", "wantsPm", "wants_pm"};
        QTest::newRow("edge underscores")
            << QByteArray(R"({"_a_b_":1,"__":2,"_":3,"a__b":4})")
            << QStringList{"_aB_", "_a_b_", "__", "_", "aB", "a__b"};
        QTest::newRow("empty key") << QByteArray(R"({"":1})") << QStringList{"", "x"};
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{"id"};
    }
    void reachesWhatTheConvertedObjectHolds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, fields);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const QJsonObject converted = ServerKeys::converted(object);
        const ServerKeyIndex index(object);
        for (const QString &field : fields)
            QCOMPARE(index.value(field), converted.value(field));
    }

    void manyKeysAreAllReached()
    {
        QJsonObject object;
        for (int i = 0; i < 100; ++i)
            object.insert(QStringLiteral("field_%1_name").arg(i), i);
        const ServerKeyIndex index(object);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(index.value(ServerKeys::camelCase(QStringLiteral("field_%1_name").arg(i))), QJsonValue(i));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestServerKeyIndex)
#include "tst_serverkeyindex.moc"
