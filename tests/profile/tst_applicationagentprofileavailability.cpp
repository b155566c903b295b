#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ApplicationAgentProfileAvailability.h"

#include <QJsonArray>
#include <QTest>

// Whether the profile screens offer the synced profile: only a schema read answered with
// success does; a refusal, an error or a reply that does not read hides the way in without
// a word, a check on its way leaves the answer as it was, and a late reply to a screen
// that is gone changes nothing.

namespace {

const QString availabilityPath = QStringLiteral("/api/roleseek/application-profile/schema");

QJsonObject schemaBody(bool success)
{
    return QJsonObject{{"success", success},
                       {"schema_version", "2"},
                       {"categories", QJsonArray()},
                       {"fields", QJsonArray()},
                       {"education_fields", QJsonArray()}};
}

struct AvailabilityFixture
{
    ClientFixture fx;
    std::unique_ptr<ApplicationAgentProfileAvailability> availability =
        std::make_unique<ApplicationAgentProfileAvailability>(ApplicationAgentProfileAvailability::Dependencies{fx.client.get()});
    void check() { await(availability->check()); }
};

} // namespace

Q_DECLARE_METATYPE(FakeReply)

class TestApplicationAgentProfileAvailability : public QObject
{
    Q_OBJECT
private slots:
    void followsTheSchemaRead_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("available");
        QTest::newRow("success") << FakeReply::json(200, schemaBody(true)) << true;
        QTest::newRow("success false") << FakeReply::json(200, schemaBody(false)) << false;
        QTest::newRow("not enabled") << FakeReply::json(403, QJsonObject{{"error", "Not enabled"}}) << false;
        QTest::newRow("a schema without its lists") << FakeReply::json(200, QJsonObject{{"success", true}}) << false;
        QTest::newRow("dropped") << FakeReply::dropConnection() << false;
    }
    void followsTheSchemaRead()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, available);
        AvailabilityFixture t;
        // Offered before, so that a failure is seen to take the offer back.
        t.fx.backend.on("GET", availabilityPath, FakeReply::json(200, schemaBody(true)));
        t.check();
        QVERIFY(t.availability->isAvailable());
        t.fx.backend.on("GET", availabilityPath, reply);
        t.check();
        QCOMPARE(t.availability->isAvailable(), available);
    }

    // While the read is on its way the card keeps its place: hidden the first time.
    void aCheckOnItsWayChangesNothing()
    {
        AvailabilityFixture t;
        t.fx.backend.on("GET", availabilityPath, FakeReply::json(200, schemaBody(true)).heldUntil("schema"));
        Pending<void> first(t.availability->check());
        spinUntil([&] { return t.fx.backend.heldReplyCount("schema") == 1; });
        QVERIFY(!t.availability->isAvailable());
        t.fx.backend.releaseGate("schema");
        first.result();
        QVERIFY(t.availability->isAvailable());

        // A released gate stays open: the second read waits at a gate of its own.
        t.fx.backend.on("GET", availabilityPath, FakeReply::json(503, QJsonObject()).heldUntil("schema again"));
        Pending<void> second(t.availability->check());
        spinUntil([&] { return t.fx.backend.heldReplyCount("schema again") == 1; });
        QVERIFY(t.availability->isAvailable());
        t.fx.backend.releaseGate("schema again");
        second.result();
        QVERIFY(!t.availability->isAvailable());
    }

    void aLateReplyToAScreenThatIsGone()
    {
        AvailabilityFixture t;
        t.fx.backend.on("GET", availabilityPath, FakeReply::json(200, schemaBody(true)).heldUntil("schema"));
        Pending<void> check(t.availability->check());
        spinUntil([&] { return t.fx.backend.heldReplyCount("schema") == 1; });
        t.availability.reset();
        t.fx.backend.releaseGate("schema");
        check.result();
    }
};

PELLORA_TEST_GUILESS_MAIN(TestApplicationAgentProfileAvailability)
#include "tst_applicationagentprofileavailability.moc"
