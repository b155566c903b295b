/*
 * Drives one favourite controller against a fake backend and checks the star, the announcements
 * and the notices. A test queues a held reply, presses the star, interferes while the write is on
 * its way, then opens the gate and waits for the answer to land. The reply has to be queued before
 * the press.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companies/CompanyFavoriteController.h"
#include "companies/CompanyFavoriteWriter.h"

#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The controller is built from the fixture's client and its callback appends to announced, so both
// are declared before it: they are built first and destroyed last.
struct ControllerWorld
{
    CompaniesFixture f;
    QList<std::pair<qint64, bool>> announced;
    CompanyFavoriteController controller{4, false, CompanyFavoriteWriter::through(*f.client.client),
                                         [this](qint64 id, bool value) { announced.append({id, value}); }};

    void holdWrite(const QString &method, int status, const QJsonObject &reply)
    {
        f.client.backend.enqueue(method, "/api/roleseek/companies/4/favorite", FakeReply::json(status, reply).heldUntil("favorite"));
    }
    // Waits twice: for the held reply to leave, then for the controller to take it in. A
    // controller that reset() moved to another company counts as finished too, since its
    // isUpdating() no longer speaks of this write.
    void finishWrite()
    {
        f.client.backend.releaseGate("favorite");
        QTRY_VERIFY(f.client.backend.heldReplyCount() == 0);
        QTRY_VERIFY(!controller.isUpdating() || controller.companyId() != 4);
    }
};

} // namespace

class TestCompanyFavoriteController : public QObject
{
    Q_OBJECT
private slots:
    void outcomeOfOneWrite_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("external"); // "", "true" or "false", announced mid-write
        QTest::addColumn<bool>("expectedStar");
        QTest::addColumn<int>("sideEffects");
        QTest::newRow("confirmed") << 200 << QJsonObject{{"success", true}, {"is_favorite", true}} << "" << true << 1;
        QTest::newRow("server confirms the old state") << 200 << QJsonObject{{"success", true}, {"is_favorite", false}} << "" << false << 1;
        // This reply has no is_favorite, so the requested state (true) stands, although false was
        // announced mid-write.
        QTest::newRow("confirmed beats outside change") << 200 << QJsonObject{{"success", true}} << "false" << true << 1;
        QTest::newRow("success false reverts") << 200 << QJsonObject{{"success", false}} << "" << false << 0;
        // The star was off before the press; the failed write falls back to the announced true,
        // not to that earlier false.
        QTest::newRow("failure takes outside change") << 500 << QJsonObject{} << "true" << true << 0;
    }
    void outcomeOfOneWrite()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, external);
        QFETCH(bool, expectedStar);
        QFETCH(int, sideEffects);
        ControllerWorld w;
        w.holdWrite("POST", status, reply);
        QSignalSpy notice(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        auto first = w.controller.toggle();
        QVERIFY(first);
        QVERIFY(w.controller.isFavorite() && w.controller.isUpdating());
        QVERIFY(!w.controller.toggle()); // a second press does nothing
        if (!external.isEmpty())
            w.controller.applyExternal(4, external == "true");
        w.controller.applyExternal(5, false); // another company: ignored
        w.finishWrite();
        QCOMPARE(w.controller.isFavorite(), expectedStar);
        QCOMPARE(w.announced.size(), sideEffects);
        QCOMPARE(w.f.favoriteWriteCount(), 1);
        // A refused write is said, not only undone on the star.
        QCOMPARE(notice.count(), sideEffects == 0 ? 1 : 0);
    }

    void writeAfterResetLeavesNewCompanyAlone()
    {
        ControllerWorld w;
        w.holdWrite("POST", 200, QJsonObject{{"success", true}, {"is_favorite", true}});
        auto first = w.controller.toggle();
        w.controller.reset(9, false);
        QVERIFY(!w.controller.isUpdating());
        w.f.client.backend.releaseGate("favorite");
        // Company 4's write still ends in an announcement of (4, true); only the star now shown
        // for company 9 stays untouched.
        QTRY_COMPARE(w.announced.size(), 1);
        QCOMPARE(w.announced[0], std::make_pair(qint64(4), true));
        QCOMPARE(w.controller.companyId(), 9);
        QVERIFY(!w.controller.isFavorite());
    }
};

PELLORA_TEST_MAIN(TestCompanyFavoriteController)
#include "tst_companyfavoritecontroller.moc"
