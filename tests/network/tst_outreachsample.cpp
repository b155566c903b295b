/*
 * Drives the network client against an in-process sample backend and checks what comes back once
 * decoded. A test builds a fixture, scans job ids until one's people match a condition, then turns
 * the first of those people into a plan id and a person id. The outreach calls need both ids, so
 * this preparation has to come before them. The allowance test also depends on the order of its
 * calls, since each one changes what the backend answers next.
 */
#include "SampleData.h"
#include "SampleOutreach.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "network/Connection.h"
#include "network/ContactEndpoints.h"
#include "network/OutreachActionEndpoints.h"

#include <QTest>

// The sample backend's people at a company and outreach actions, read through the real
// endpoints: every reply decodes, the allowance runs out on the action after it and a
// rating gives more, and the hostile account's people and briefs carry what the screens
// must show as plain text and never open.

namespace {

// Bundles a client, its backend and blocking helpers, so a test reads as a series of plain calls.
// Each await runs the request to its end before the helper returns.
struct SampleFixture
{
    // The prefix goes in front of both tokens: an empty one gives "access" and "refresh", while
    // "hostile-" gives "hostile-access" and "hostile-refresh". Nothing else differs between the
    // ordinary and the hostile fixtures.
    explicit SampleFixture(const QString &tokenPrefix = {})
    {
        // The sample replies are installed before the first request, which the helpers send later.
        SampleData::install(f.backend);
        QVERIFY(f.client->setTokens(tokenPrefix + "access", tokenPrefix + "refresh", false));
    }

    // Asks for 20 people a page, the size the paging checks below count on.
    ConnectionsResponse people(qint64 jobId, qint64 page = 1)
    {
        auto reply = await(ContactEndpoints::getConnectionsAtCompany(*f.client, jobId, QStringLiteral("Engineer"), {},
                                                                     page, 20));
        // QVERIFY expands to a bare return and cannot be used in a function that returns a value,
        // so a failed reply aborts the run instead.
        if (!reply.ok())
            qFatal("people at the company do not decode");
        return reply.value();
    }
    // The first job whose people fill more than a page, and one with a hiring manager.
    qint64 jobWith(const std::function<bool(const ConnectionsResponse &)> &wanted)
    {
        // Asks for the first page of each job in turn and stops at the first match, so a condition
        // sees at most 20 people of a job.
        for (qint64 id = 1001; id <= 1360; ++id) {
            if (wanted(people(id)))
                return id;
        }
        // Zero lies outside the scanned range and means that no job matched, which lets callers
        // write QVERIFY(id).
        return 0;
    }
    // Takes the person by source table and contact id, and returns the plan and person ids that
    // the outreach actions are addressed with.
    EnsureConnectionPersonResponse ensure(qint64 jobId, const Connection &person)
    {
        return await(OutreachActionEndpoints::ensureConnectionOutreachPerson(*f.client, jobId, person.sourceTable,
                                                                             person.contactId))
            .value();
    }

    ClientFixture f;
};

// Converts the wire form into the Connection that ensure() takes. The list must be present and not
// empty, so callers pick their job with a condition that guarantees a person.
Connection firstPerson(const ConnectionsResponse &reply)
{
    return Connection::fromWire(reply.connections->first());
}

} // namespace

// Each slot builds its own SampleFixture, and with it a separate backend and client.
class TestOutreachSample : public QObject
{
    Q_OBJECT

private slots:
    void peoplePagesAndManagers()
    {
        SampleFixture x;
        // A total above 20 means a second page: 21 people would give 20 on page 1 and one on page
        // 2. A missing total counts as 0 and does not match.
        const qint64 crowded = x.jobWith([](const ConnectionsResponse &r) { return r.total.value_or(0) > 20; });
        QVERIFY(crowded);
        const ConnectionsResponse first = x.people(crowded);
        QCOMPARE(first.connections->size(), 20);
        QVERIFY(x.people(crowded, 2).connections->size() >= 1);
        const qint64 managed = x.jobWith([](const ConnectionsResponse &r) {
            return r.hiringManagers && !r.hiringManagers->isEmpty() && r.connections && !r.connections->isEmpty();
        });
        QVERIFY(managed);
        const auto manager = await(ContactEndpoints::getHiringManager(*x.f.client, managed)).value();
        QVERIFY(manager.hiringManager && !manager.hiringManager->name.isEmpty());
        // A job with nobody to show must still send a connections list, since the condition
        // dereferences it before asking whether it is empty.
        QVERIFY(x.jobWith([](const ConnectionsResponse &r) { return r.connections->isEmpty(); }));
    }

    // Three actions pass, the fourth is refused with a survey; a rating grants 20 more once.
    void allowanceRefusalAndRating()
    {
        SampleFixture x;
        const qint64 jobId = x.jobWith([](const ConnectionsResponse &r) { return !r.connections->isEmpty(); });
        const EnsureConnectionPersonResponse prepared = x.ensure(jobId, firstPerson(x.people(jobId)));
        QVERIFY(prepared.success && prepared.planId && prepared.personId);
        const qint64 plan = *prepared.planId;
        const qint64 person = *prepared.personId;
        APIClient &api = *x.f.client;
        // Info, email and draft are the three actions that use up the allowance. The ensure call
        // before them is not counted, as the monthlyUsed of 3 below confirms.
        const auto brief = await(OutreachActionEndpoints::getConnectionInfo(api, plan, person)).value();
        QVERIFY(brief.success && brief.summary && !brief.references->isEmpty());
        QVERIFY(await(OutreachActionEndpoints::findConnectionEmail(api, plan, person)).value().success);
        QVERIFY(await(OutreachActionEndpoints::draftConnectionOutreach(api, plan, person, false)).value().draft);
        // The whole result is kept rather than its value, because this call is expected to fail
        // and the error carries the details.
        const auto refused = await(OutreachActionEndpoints::checkConnectionBerkeleyHaasAlumni(api, plan, person));
        QVERIFY(refused.error().is(APIError::Kind::MonthlyActionLimit));
        const ConnectionActionMonthlyLimit limit = *refused.error().monthlyLimit();
        QCOMPARE(limit.actionType, std::optional<QString>("alumni_check"));
        // Still 3, not 4: a refused action does not count as used.
        QCOMPARE(limit.monthlyUsed, std::optional(3));
        QCOMPARE(limit.bonusActionsAvailable, std::optional(SampleOutreach::bonusGrant));
        QVERIFY(limit.survey);

        const auto rated = await(OutreachActionEndpoints::submitConnectionActionLimitFeedback(api, "alumni_check", 9,
                                                                                            QStringLiteral("Useful")))
                               .value();
        QVERIFY(rated.success && rated.granted == true);
        QCOMPARE(rated.bonusActions, std::optional<qint64>(20));
        // The same action that was just refused now passes, so the grant takes effect at once.
        QVERIFY(await(OutreachActionEndpoints::checkConnectionBerkeleyHaasAlumni(api, plan, person)).ok());
        // A second rating is accepted as a call but grants nothing, even though it names another
        // action and another score.
        const auto again = await(OutreachActionEndpoints::submitConnectionActionLimitFeedback(api, "info", 8, std::nullopt));
        QCOMPARE(again.value().granted, std::optional(false));
        // One action has run since 20 were granted, so what fails here is the plan id that does
        // not belong to this person.
        QVERIFY(!await(OutreachActionEndpoints::getConnectionInfo(api, plan + 1, person)).ok());
    }

    void hostilePeopleAndBriefs()
    {
        SampleFixture x(QStringLiteral("hostile-"));
        // Looks at the wire records, before Connection::fromWire has touched the link. A person
        // without a link is read as an empty string and matches neither scheme.
        const auto linkedWith = [](const ConnectionsResponse &r, const QString &scheme) {
            return std::any_of(r.connections->cbegin(), r.connections->cend(), [&scheme](const APIConnection &c) {
                return c.linkedinUrl.value_or(QString()).startsWith(scheme);
            });
        };
        // Both schemes and a hiring manager must occur in one job's first page, so the checks
        // below can share a single reply.
        const qint64 jobId = x.jobWith([&linkedWith](const ConnectionsResponse &r) {
            return linkedWith(r, "javascript:") && linkedWith(r, "file:") && !r.hiringManagers->isEmpty();
        });
        QVERIFY(jobId);
        const ConnectionsResponse reply = x.people(jobId);
        QVERIFY(reply.connections->first().name.contains(u'<'));
        QVERIFY(reply.hiringManagers->first().linkedinPostUrl->startsWith("file:"));
        const EnsureConnectionPersonResponse prepared = x.ensure(jobId, firstPerson(reply));
        const auto brief = await(OutreachActionEndpoints::getConnectionInfo(*x.f.client, *prepared.planId,
                                                                           *prepared.personId))
                               .value();
        QVERIFY(brief.summary->contains(u'<'));
        QVERIFY(brief.references->size() >= 8);
        // At least one reference must come without a url, so that case is covered beside the
        // linked ones.
        QVERIFY(std::any_of(brief.references->cbegin(), brief.references->cend(),
                            [](const ConnectionActionReference &r) { return !r.url; }));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
PELLORA_TEST_GUILESS_MAIN(TestOutreachSample)
#include "tst_outreachsample.moc"
