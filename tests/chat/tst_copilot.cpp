/*
 * Drives a CoPilotController against a fake backend and a selection that the test edits directly,
 * then checks which context it reports, what label a job gets, and when the dock counts as open.
 * Most tests build a fixture that ties together the client, the selection and a title lookup that
 * fetches the job. Where the selection changes after a context was read, contextDidChange follows
 * so that the controller looks again. Replies arrive through the event loop, so label checks poll
 * or wait.
 */
#include "chat/AutoContext.h"
#include "chat/ChatConversation.h"
#include "chat/CoPilotController.h"
#include "chat/LiveChatService.h"
#include "harness/TestRegistry.h"
#include "jobs/JobEndpoints.h"
#include "net/ClientFixture.h"

#include <QTest>

// The co-pilot's context, dismissal, job labels, opening and docking.

namespace {

// The main window's selection, as a test sets it.
class SelectionSource : public QObject
{
public:
    CoPilotController::Selection selection;
};

CoPilotController::SelectionReader reader()
{
    // The cast is unchecked and holds because each bind in these tests passes a SelectionSource.
    // The class has no Q_OBJECT macro, so qobject_cast could not be used in its place.
    return [](QObject &source) { return static_cast<SelectionSource &>(source).selection; };
}

QCoro::Task<std::optional<QString>> jobTitle(APIClient *api, qint64 jobId)
{
    auto request = JobEndpoints::getJob(*api, jobId);
    const auto result = co_await request;
    // A failed request and a successful reply without a job both come back as nullopt, so the
    // controller sees one kind of "no title". The 500 reply in the first test takes this path.
    if (!result.ok() || !result.value().job)
        co_return std::nullopt;
    co_return result.value().job->title;
}

QJsonObject jobReply(qint64 id, const QString &title)
{
    return QJsonObject{{"success", true}, {"job", QJsonObject{{"id", id}, {"title", title}}}};
}

struct CoPilotFixture
{
    CoPilotFixture()
        : controller(std::make_shared<LiveChatService>(*f.client),
                     [api = f.client.get()](qint64 jobId) { return jobTitle(api, jobId); })
    {
        controller.bind(&source, reader());
    }

    // An inactive context reads as an empty string, so a label check then fails as a plain
    // mismatch instead of dereferencing an empty optional.
    QString label() const { return controller.activeContext() ? controller.activeContext()->label : QString(); }

    // Member order matters. The controller's constructor arguments use the client inside f, and
    // members are destroyed in reverse, so the controller goes first while the client and the
    // selection it points to still exist.
    ClientFixture f;
    SelectionSource source;
    CoPilotController controller;
};

} // namespace

class TestCoPilot : public QObject
{
    Q_OBJECT
private slots:
    void aJobContextGetsItsTitleOnce()
    {
        CoPilotFixture c;
        const QString path = u"/api/roleseek/jobs/42"_qs;
        // Replies are served in this order: a 500 held back until the gate "job" is released, then
        // a 200 with the real title.
        c.f.backend.enqueue("GET", path,
                            {FakeReply::json(500, QJsonObject{}).heldUntil(u"job"_qs), FakeReply::json(200, jobReply(42, u"Staff PM"_qs))});
        c.source.selection.detailJobId = 42;
        c.controller.contextDidChange();
        QCOMPARE(c.controller.activeContext(),
                 std::optional(CoPilotContext{CoPilotContext::Kind::Job, 42, u"this job"_qs}));
        QCOMPARE(c.controller.activeContext()->key(), u"job:42"_qs);
        QCOMPARE(c.controller.activeContext()->preamble(), AutoContext::jobPreamble(42));
        // Three calls that could each ask for the title run back to back while the first reply is
        // held. The request count of 1 further down shows that they share one fetch.
        c.controller.open();
        c.controller.resolveJobLabelIfNeeded(42);
        c.controller.refreshActiveJobLabel();
        // Waits until the request has reached the gate, so that the release below has a held reply
        // to let go.
        QTRY_COMPARE(c.f.backend.heldReplyCount(u"job"_qs), 1);
        c.f.backend.releaseGate(u"job"_qs);
        QTRY_COMPARE(c.f.backend.requestCount("GET", path), 1);
        // The label is expected not to change, so there is nothing to poll for. The fixed wait
        // gives the failed reply time to be handled before the check.
        QTest::qWait(50);
        QCOMPARE(c.label(), u"this job"_qs); // the failure keeps the placeholder
        // A failure is not remembered as an answer: this call sends the second request, which gets
        // the 200. Once the title is in place, the next refresh sends nothing and the count stays
        // at 2.
        c.controller.refreshActiveJobLabel();
        QTRY_COMPARE(c.label(), u"Staff PM"_qs);
        QCOMPARE(c.f.backend.requestCount("GET", path), 2);
        c.controller.refreshActiveJobLabel();
        QTest::qWait(50);
        QCOMPARE(c.f.backend.requestCount("GET", path), 2);
    }

    void contextOrderAndCompanyDetailJob()
    {
        CoPilotFixture c;
        c.source.selection.companyId = 3;
        c.source.selection.companyName = u"Acme"_qs;
        // Company 3 is selected, yet job 7 becomes the context: a job shown within the company's
        // detail ranks above the company itself.
        c.controller.setCompanyDetailJob(7);
        QCOMPARE(c.controller.activeContext()->kind, CoPilotContext::Kind::Job);
        QCOMPARE(c.controller.activeContext()->id, 7);
        // Clearing takes the id of the job to clear. Job 8 is not the current one, so the call
        // changes nothing and job 7 stays.
        c.controller.clearCompanyDetailJob(8);
        QCOMPARE(c.controller.activeContext()->id, 7);
        c.controller.clearCompanyDetailJob(7);
        QCOMPARE(c.controller.activeContext(),
                 std::optional(CoPilotContext{CoPilotContext::Kind::Company, 3, u"Acme"_qs}));
        QCOMPARE(c.controller.activeContext()->preamble(), AutoContext::companyPreamble(3));
    }

    void aDismissalLastsWhileTheSameContextIsInView()
    {
        CoPilotFixture c;
        c.source.selection.companyId = 3;
        c.controller.contextDidChange();
        // The dismissal is by key, and a later contextDidChange with the same company does not
        // undo it.
        c.controller.dismissContext(u"company:3"_qs);
        QCOMPARE(c.controller.activeContext(), std::nullopt);
        c.controller.contextDidChange();
        QCOMPARE(c.controller.activeContext(), std::nullopt);
        // Moving on to company 4 ends the dismissal of company 3, so coming back to 3 shows it
        // again.
        c.source.selection.companyId = 4;
        c.controller.contextDidChange();
        QCOMPARE(c.controller.activeContext()->id, 4);
        c.source.selection.companyId = 3;
        c.controller.contextDidChange();
        QCOMPARE(c.controller.activeContext()->id, 3);
    }

    void aReleasedSelectionSourceMeansNoContext()
    {
        ClientFixture f;
        CoPilotController controller(std::make_shared<LiveChatService>(*f.client), {});
        auto source = std::make_unique<SelectionSource>();
        source->selection.detailJobId = 5;
        controller.bind(source.get(), reader());
        QVERIFY(controller.activeContext());
        // Destroys the source while it is still bound. The controller has to notice this and
        // report no context rather than read through the old pointer, and the opening event then
        // carries "none".
        source.reset();
        QCOMPARE(controller.activeContext(), std::nullopt);
        controller.open();
        QCOMPARE(f.eventsNamed(u"copilot_opened"_qs).last().properties.value(u"context_type"_qs).toString(), u"none"_qs);
    }

    void toggleRecordsOneOpening()
    {
        CoPilotFixture c;
        c.source.selection.detailJobId = 1;
        c.f.backend.on("GET", u"/api/roleseek/jobs/1"_qs, FakeReply::json(200, jobReply(1, u"T"_qs)));
        // The open state is static, so it is shared by all controllers in the process. Two tests
        // above open a controller without closing it, so this check also relies on a destroyed
        // controller no longer counting as open.
        QVERIFY(!CoPilotController::isAnyDockOpen());
        c.controller.toggle();
        QVERIFY(CoPilotController::isAnyDockOpen());
        c.controller.toggle();
        QVERIFY(!CoPilotController::isAnyDockOpen());
        // Two toggles open and then close the dock, and just the opening leaves an event.
        const auto openings = c.f.eventsNamed(u"copilot_opened"_qs);
        QCOMPARE(openings.size(), 1);
        QCOMPARE(openings.first().properties.value(u"context_type"_qs).toString(), u"job"_qs);
        QVERIFY(c.controller.conversation());
        QCOMPARE(c.controller.conversation()->surface(), ChatSurface::Copilot);
    }

    void canDock_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("docks");
        // The limits are inclusive: 1480 with the sidebar and 1160 without, 320 apart. Width is a
        // double, and 1479.5 shows that it is not rounded up before the comparison.
        QTest::newRow("1480 with sidebar") << 1480.0 << true << true;
        QTest::newRow("1479.5 with sidebar") << 1479.5 << true << false;
        QTest::newRow("1160 without") << 1160.0 << false << true;
        QTest::newRow("1159 without") << 1159.0 << false << false;
    }
    void canDock()
    {
        QFETCH(double, width);
        QFETCH(bool, sidebar);
        QFETCH(bool, docks);
        QCOMPARE(CoPilotController::canDock(width, sidebar), docks);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestCoPilot)
#include "tst_copilot.moc"
