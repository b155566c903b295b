/*
 * Checks how the reply to a preference save is decoded, both as a normal answer and as a conflict
 * body. DiscoveryPreferenceSaveResponse::decode() gets an already parsed object, while
 * decodeDiscoveryPreferenceConflict() gets the raw bytes and has to cope with text that is not
 * JSON. Both need a preference source in the body; without one the first fails and the second
 * returns an empty optional. The decoders are called directly, so no client or backend is
 * involved.
 */
#include "preferences/PreferenceEndpoints.h"
#include "harness/TestRegistry.h"
#include "preferences/DiscoveryPreferenceSaveResponse.h"
#include "net/APIClient.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Malformed text gives a null document, whose object() is empty rather than an error.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

class TestPreferenceSaveReply : public QObject
{
    Q_OBJECT
private slots:
    void preferenceSourceAndRevision_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("wantsPM");
        QTest::addColumn<qint64>("revision");
        // 17 is not an object, yet the row must decode: once authoritativePreferences is found,
        // preferences does not matter.
        QTest::newRow("authoritative wins, malformed preferences never read")
            << QByteArray(R"({"success":true,"authoritativePreferences":{"wantsPM":true,"discoveryPreferenceRevision":4},"preferences":17})")
            << true << true << qint64(4);
        QTest::newRow("plain preferences")
            << QByteArray(R"({"success":true,"preferences":{"wantsPM":false,"discoveryPreferenceRevision":2}})")
            << true << false << qint64(2);
        QTest::newRow("snapshot revision")
            << QByteArray(R"({"authoritativeSnapshot":{"preferences":{"wantsPM":true},"discoveryPreferenceRevision":7}})")
            << true << true << qint64(7);
        // 9 is taken over the snapshot's 7. The empty preferences object still counts as a source,
        // with wantsPM read as false.
        QTest::newRow("top-level revision beats the snapshot")
            << QByteArray(R"({"discoveryPreferenceRevision":9,"authoritativeSnapshot":{"preferences":{},"discoveryPreferenceRevision":7}})")
            << true << false << qint64(9);
        // The top-level -3 is picked first and then raised to 0; skipping it as invalid would have
        // given the nested 5.
        QTest::newRow("negative revision stored as zero")
            << QByteArray(R"({"discovery_preference_revision":-3,"authoritative_snapshot":{"preferences":{"discoveryPreferenceRevision":5}}})")
            << true << false << qint64(0);
        QTest::newRow("no preference source") << QByteArray(R"({"success":false,"error":"nope"})") << false << false << qint64(0);
        // A revision of the wrong type fails the whole decode, although a preferences object
        // stands beside it.
        QTest::newRow("revision not an integer")
            << QByteArray(R"({"discoveryPreferenceRevision":"9","preferences":{}})") << false << false << qint64(0);
    }
    void preferenceSourceAndRevision()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(bool, wantsPM);
        QFETCH(qint64, revision);
        const auto reply = DiscoveryPreferenceSaveResponse::decode(QJsonDocument::fromJson(body).object());
        QCOMPARE(reply.ok(), decodes);
        // A failed reply holds no value, so the checks below must not run.
        if (!decodes)
            return;
        QCOMPARE(reply.value().authoritativePreferences.wantsPM, wantsPM);
        QCOMPARE(reply.value().authoritativePreferences.discoveryPreferenceRevision, revision);
    }

    void errorTextBeatsMessage()
    {
        const auto reply = DiscoveryPreferenceSaveResponse::decode(
            object(R"({"error":"from error","message":"from message","preferences":{}})"));
        QCOMPARE(reply.value().message, std::optional<QString>("from error"));
        // The body has no success key; that reads as false without failing the decode.
        QCOMPARE(reply.value().success, false);
    }

    void conflictReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isConflict");
        QTest::addColumn<QString>("message");
        const QString changed = QStringLiteral("Your preferences changed on another device.");
        // The code word is swapped for the same sentence that is used when there is no message.
        QTest::newRow("revision code") << QByteArray(R"({"message":"preference_revision_conflict","authoritativePreferences":{}})")
                                       << true << changed;
        QTest::newRow("no message") << QByteArray(R"({"authoritativePreferences":{}})") << true << changed;
        // A success of true does not stop the body from being read as a conflict, and its own
        // error text is kept.
        QTest::newRow("other error text") << QByteArray(R"({"success":true,"error":"Saved elsewhere","preferences":{}})")
                                          << true << "Saved elsewhere";
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QString();
        QTest::newRow("no preference source") << QByteArray(R"({"message":"x"})") << false << QString();
    }
    void conflictReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isConflict);
        QFETCH(QString, message);
        const auto conflict = PreferenceEndpoints::decodeDiscoveryPreferenceConflict(body);
        QCOMPARE(conflict.has_value(), isConflict);
        if (conflict)
            QCOMPARE(conflict->message, message);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPreferenceSaveReply)
#include "tst_preferencesavereply.moc"
