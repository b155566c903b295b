/*
 * Checks the requests these endpoint functions send and what the client makes of the replies, in
 * two halves. The GET half runs through Fixture, whose manual clock lets cache age be tested
 * without waiting, and counts requests to tell a cached page from a fetched one. The POST half is
 * a table: `call` and `failure` wrap endpoints with different reply types into one Call type, so a
 * single test can send them all and compare path and body. Rows of that table are passed by index,
 * and the table is rebuilt on each use, so its order must not depend on anything that changes
 * between runs.
 */
#include "harness/TestRegistry.h"
#include "core/ManualClock.h"
#include "net/ClientFixture.h"
#include "network/ContactEndpoints.h"
#include "network/NetworkCaches.h"
#include "network/NetworkEndpoints.h"
#include "network/OutreachActionEndpoints.h"

#include <QJsonArray>
#include <QTest>

#include <chrono>
#include <functional>

// The people-at-company, outreach and rating calls over a real loopback server: paths,
// queries and bodies byte for byte, the five-minute first page and what empties it, and the
// refusal for the monthly allowance reaching every caller as that refusal.

using namespace std::chrono_literals;

namespace {

// The path without its query. Fixture::sent counts by path, so requests for job 7 with different
// titles or pages add up.
const QString job7 = QStringLiteral("/api/roleseek/jobs/7/connections");
// A reply that decodes in full. The person's `name` matters: failuresLeaveTheCache sends one
// without it and expects a decoding error.
const QJsonObject onePerson{{"success", true},
                            {"connections", QJsonArray{QJsonObject{{"id", 1}, {"name", "Ada"}}}},
                            {"total", 1}};

// A signed-in client on a manual clock.
struct Fixture
{
    Fixture() { QVERIFY(f.client->setTokens("access", "refresh", false)); }

    // The defaults ask for a first page with no search, so given a title the call is one the cache
    // may answer. Tests change one argument at a time to leave that case.
    Result<ConnectionsResponse, APIError> people(qint64 jobId, std::optional<QString> title, QString search = {},
                                                 qint64 page = 1, std::optional<qint64> perPage = 20)
    {
        return await(ContactEndpoints::getConnectionsAtCompany(*f.client, jobId, std::move(title), std::move(search),
                                                               page, perPage));
    }
    int sent(const QString &path) { return f.backend.requestCount("GET", path); }

    // Declared before `f`, which is given its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the client that reads it.
    ManualClock clock;
    ClientFixture f{false, {}, &clock};
};

// Each of the calls that POST, started on `client`: its error, none when it succeeded.
using Call = std::function<QCoro::Task<std::optional<APIError>>(APIClient &)>;

// Drops the reply type and keeps the error, so tasks of different T fit one signature. The task is
// taken by value so that the coroutine's frame owns it while suspended; a reference to the
// caller's temporary would dangle.
template<typename T>
QCoro::Task<std::optional<APIError>> failure(QCoro::Task<Result<T, APIError>> task)
{
    auto result = co_await task;
    co_return result.ok() ? std::nullopt : std::optional(result.error());
}

// One call with the path and the whole JSON body it must send. A key that is missing or extra in
// `body` fails the comparison, so optional arguments need rows with and without them.
struct PostCase
{
    const char *name;
    Call call;
    QString path;
    QJsonObject body;
};

// Captures `start` by value because the Call is kept in the table long after this function has
// returned. The client is passed on by reference and must outlive the task.
template<typename Start>
Call call(Start start)
{
    return [start](APIClient &api) { return failure(start(api)); };
}

QList<PostCase> postCases()
{
    const QString person = QStringLiteral("/api/job-outreach/3/people/9/");
    const QString feedback = QStringLiteral("/api/job-outreach/connection-actions/limit-feedback");
    const QString generate = QStringLiteral("/api/roleseek/outreach/generate");
    const QJsonObject generated{{"jobId", 12}, {"contactName", "Ada"}, {"companyName", "Acme"}, {"jobTitle", "PM"},
                                {"template", "friend"}};
    // A copy with two more keys. An empty title is still a title and goes out as "", while a title
    // not given leaves its key out, as `generated` shows.
    QJsonObject generatedWithTitle = generated;
    generatedWithTitle.insert("contactTitle", "");
    generatedWithTitle.insert("contactLinkedinUrl", "https://www.linkedin.com/in/ada");
    using namespace OutreachActionEndpoints;
    // Several rows leave the spend flag out of the call and expect `confirmSpendCredits` true, so
    // they pin the default; the rows marked as refused pass false. Ids differ within a row, as 3
    // and 9 or 42 and 7, so that swapped arguments show in the path or the body.
    return {
        {"brief", call([](APIClient &api) { return getConnectionInfo(api, 3, 9); }), person + "info",
         QJsonObject{{"confirmSpendCredits", true}}},
        {"alumni check, spend refused", call([](APIClient &api) { return checkConnectionBerkeleyHaasAlumni(api, 3, 9, false); }),
         person + "alumni-check", QJsonObject{{"confirmSpendCredits", false}}},
        {"e-mail", call([](APIClient &api) { return findConnectionEmail(api, 3, 9); }), person + "find-email",
         QJsonObject{{"confirmSpendCredits", true}}},
        {"draft, limited, spend refused", call([](APIClient &api) { return draftConnectionOutreach(api, 3, 9, true, false); }),
         person + "draft", QJsonObject{{"allowLimitedProfile", true}, {"confirmSpendCredits", false}}},
        {"draft, full profile", call([](APIClient &api) { return draftConnectionOutreach(api, 3, 9, false); }),
         person + "draft", QJsonObject{{"allowLimitedProfile", false}, {"confirmSpendCredits", true}}},
        {"ensure", call([](APIClient &api) { return ensureConnectionOutreachPerson(api, 42, "contacts", 7); }),
         "/api/job-outreach/jobs/42/people/ensure", QJsonObject{{"sourceTable", "contacts"}, {"sourceId", 7}}},
        {"referral draft", call([](APIClient &api) {
             // No override given: the `templateOverride` key is absent, not null or empty.
             return ContactEndpoints::generateReferralDraft(api, 55, 9, "contacts", std::nullopt);
         }),
         "/api/roleseek/jobs/55/referral-draft", QJsonObject{{"contactId", 9}, {"sourceTable", "contacts"}}},
        {"referral draft, override", call([](APIClient &api) {
             return ContactEndpoints::generateReferralDraft(api, 55, 9, "contacts", QStringLiteral("friend"));
         }),
         "/api/roleseek/jobs/55/referral-draft",
         QJsonObject{{"contactId", 9}, {"sourceTable", "contacts"}, {"templateOverride", "friend"}}},
        {"generated outreach, empty title kept", call([](APIClient &api) {
             return ContactEndpoints::generateOutreach(api, 12, "Ada", QStringLiteral(""), "Acme", "PM", "friend",
                                                       QStringLiteral("https://www.linkedin.com/in/ada"));
         }),
         generate, generatedWithTitle},
        {"generated outreach, no title", call([](APIClient &api) {
             // Title and profile link are both missing here, and neither key may appear.
             return ContactEndpoints::generateOutreach(api, 12, "Ada", std::nullopt, "Acme", "PM", "friend", std::nullopt);
         }),
         generate, generated},
        {"rating 0, no comment", call([](APIClient &api) {
             // A rating of 0 is a value and must be sent; the missing comment leaves `feedback`
             // out.
             return submitConnectionActionLimitFeedback(api, "info", 0, std::nullopt);
         }),
         feedback, QJsonObject{{"actionType", "info"}, {"rating", 0}}},
        {"rating 11, empty comment", call([](APIClient &api) {
             // The 11 goes out as given, with no limit applied by the client, and an empty comment
             // is kept as "", unlike a missing one.
             return submitConnectionActionLimitFeedback(api, "find_email", 11, QStringLiteral(""));
         }),
         feedback, QJsonObject{{"actionType", "find_email"}, {"rating", 11}, {"feedback", ""}}},
    };
}

} // namespace

class TestContactEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void queries_data()
    {
        QTest::addColumn<qint64>("jobId");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<std::optional<qint64>>("perPage");
        QTest::addColumn<QString>("endpoint");
        // Typed as the column is: Qt Test checks a row's value types against its columns, and a
        // bare 20 would be an int. The qint64 casts in the rows are there for the same reason.
        const std::optional<qint64> twenty = 20;
        // Page 1 is the default and stays out of the query; the space becomes %20, not a plus
        // sign.
        QTest::newRow("first page with a title") << qint64(7) << std::optional<QString>("Data Scientist") << "" << qint64(1)
                                                 << twenty
                                                 << "/api/roleseek/jobs/7/connections?jobTitle=Data%20Scientist&perPage=20";
        // An ampersand left as it is would end the title at "R"; page 2 is written, between title
        // and page size.
        QTest::newRow("query characters in the title")
            << qint64(812) << std::optional<QString>("R&D Engineer") << "" << qint64(2) << twenty
            << "/api/roleseek/jobs/812/connections?jobTitle=R%26D%20Engineer&page=2&perPage=20";
        // Each of these would split or end the query if sent raw, and a plus could be read back as
        // a space. With no page size given, `perPage` is left out.
        QTest::newRow("every splitting character")
            << qint64(1) << std::optional<QString>("a=b+c?d#e") << "x&y" << qint64(1) << std::optional<qint64>()
            << "/api/roleseek/jobs/1/connections?jobTitle=a%3Db%2Bc%3Fd%23e&search=x%26y";
        // A page below 1 is left out like page 1, while a single space counts as a search and is
        // not trimmed.
        QTest::newRow("page 0, one space") << qint64(7) << std::optional<QString>() << " " << qint64(0) << twenty
                                           << "/api/roleseek/jobs/7/connections?search=%20&perPage=20";
        // With nothing to send there is no question mark either.
        QTest::newRow("empty title, nothing else") << qint64(7) << std::optional<QString>("") << "" << qint64(1)
                                                   << std::optional<qint64>() << "/api/roleseek/jobs/7/connections";
        // `perPage` is dropped when it has no value, not when it is zero, unlike the page.
        QTest::newRow("page size 0 still sent") << qint64(7) << std::optional<QString>() << "" << qint64(-1)
                                                << std::optional<qint64>(0) << "/api/roleseek/jobs/7/connections?perPage=0";
    }
    void queries()
    {
        QFETCH(qint64, jobId);
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, search);
        QFETCH(qint64, page);
        QFETCH(std::optional<qint64>, perPage);
        QFETCH(QString, endpoint);
        // Checked twice: the builder's text here, and further down the target the server received,
        // so that a change of escaping on the way out is caught too.
        QCOMPARE(ContactEndpoints::connectionsEndpoint(jobId, title, search, page, perPage), endpoint);
        Fixture x;
        // The job id differs between rows, so one handler answers whatever path is asked.
        x.f.backend.setDefaultHandler([](const RecordedRequest &) { return FakeReply::json(200, onePerson); });
        QVERIFY(x.people(jobId, title, search, page, perPage).ok());
        QCOMPARE(QString::fromLatin1(x.f.backend.lastRequest().target), endpoint);
    }

    // The first page of a job asked with a title is kept five minutes under the job id
    // alone; whatever else the call asks is not.
    void firstPageKeptFiveMinutes()
    {
        Fixture x;
        x.f.backend.on("GET", job7, FakeReply::json(200, onePerson));
        QCOMPARE(x.people(7, QStringLiteral("Data Scientist")).value(), ConnectionsResponse::fromJson(onePerson).value());
        QCOMPARE(x.people(7, QStringLiteral("Data Scientist")).value().total, std::optional<qint64>(1));
        // Another title and a page size of 50 are still answered from the entry of the first call,
        // since neither is part of the key.
        QCOMPARE(x.people(7, QStringLiteral("Another title"), {}, 1, 50).value().total, std::optional<qint64>(1));
        QCOMPARE(x.people(7, QStringLiteral("Data Scientist"), {}, 1, std::nullopt).value().total, std::optional<qint64>(1));
        // Four calls so far, one request.
        QCOMPARE(x.sent(job7), 1);
        // At 299 seconds the page is still served; one more second makes 300, and at exactly that
        // age it has expired.
        x.clock.advance(299s);
        QVERIFY(x.people(7, QStringLiteral("Data Scientist")).ok());
        QCOMPARE(x.sent(job7), 1);
        x.clock.advance(1s);
        QVERIFY(x.people(7, QStringLiteral("Data Scientist")).ok());
        QCOMPARE(x.sent(job7), 2);
    }

    void uncachedCalls_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QJsonObject>("reply");
        const std::optional<QString> title = QStringLiteral("R&D Engineer");
        QTest::newRow("page 2") << title << "" << qint64(2) << onePerson;
        // Page 0 sends the same query as page 1, yet it is neither kept nor served from the cache.
        QTest::newRow("page 0") << title << "" << qint64(0) << onePerson;
        QTest::newRow("a one-space search") << title << " " << qint64(1) << onePerson;
        QTest::newRow("no title") << std::optional<QString>() << "" << qint64(1) << onePerson;
        // An empty title counts as no title here, just as it is left out of the query.
        QTest::newRow("an empty title") << std::optional<QString>("") << "" << qint64(1) << onePerson;
        // The request could be cached but the reply says no, so it is the reply that keeps it out.
        QTest::newRow("success false") << title << "" << qint64(1) << QJsonObject{{"success", false}};
    }
    // Each goes to the server every time, and leaves nothing a first page could be served from.
    void uncachedCalls()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, search);
        QFETCH(qint64, page);
        QFETCH(QJsonObject, reply);
        Fixture x;
        x.f.backend.on("GET", job7, FakeReply::json(200, reply));
        QVERIFY(x.people(7, title, search, page).ok());
        QCOMPARE(x.people(7, title, search, page).value().success, reply.value("success").toBool());
        QCOMPARE(x.sent(job7), 2);
        // This one may be served from the cache. Had either call before it left an entry for job
        // 7, the count would stay at 2.
        QVERIFY(x.people(7, QStringLiteral("R&D Engineer")).ok());
        QCOMPARE(x.sent(job7), 3);
    }

    void failuresLeaveTheCache()
    {
        Fixture x;
        x.f.backend.enqueue("GET", job7, FakeReply::json(500, QJsonObject{}));
        // A 200 with a person who has no name: decoding fails, and a page that failed to decode
        // must not be stored.
        x.f.backend.enqueue("GET", job7, FakeReply::json(200, QJsonObject{{"success", true},
                                                                           {"connections", QJsonArray{QJsonObject{{"id", 1}}}}}));
        x.f.backend.on("GET", job7, FakeReply::json(200, onePerson));
        QVERIFY(x.people(7, QStringLiteral("T")).error().isServerStatus(500));
        QVERIFY(x.people(7, QStringLiteral("T")).error().is(APIError::Kind::DecodingError));
        QVERIFY(x.people(7, QStringLiteral("T")).ok());
        // Served from the page the third call stored, so four calls make three requests.
        QVERIFY(x.people(7, QStringLiteral("T")).ok());
        QCOMPARE(x.sent(job7), 3);
    }

    // The numbers are the branches of the if chain in emptiedBy; a value other than 0 or 1 ends up
    // as the sign-out.
    void emptiedBy_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("an import") << 0;
        QTest::newRow("a removal") << 1;
        QTest::newRow("a sign-out") << 2;
    }
    // After the event the next first page goes to the server, and a page that was out
    // during it is not kept.
    void emptiedBy()
    {
        QFETCH(int, event);
        Fixture x;
        x.f.backend.on("GET", job7, FakeReply::json(200, onePerson));
        // Job 8's reply is held back until the gate named "page" is released, which keeps that
        // request open during the event.
        x.f.backend.on("GET", QStringLiteral("/api/roleseek/jobs/8/connections"),
                       FakeReply::json(200, onePerson).heldUntil("page"));
        // The reply has to say success, because an import that does not report it leaves the cache
        // as it was.
        x.f.backend.on("POST", NetworkEndpoints::connectionsVaultPath(),
                       FakeReply::json(200, QJsonObject{{"success", true}}));
        x.f.backend.on("DELETE", NetworkEndpoints::importsPath(), FakeReply::json(200, QJsonObject{{"success", true}}));
        QVERIFY(x.people(7, QStringLiteral("T")).ok());
        Pending<std::optional<APIError>> outstanding(
            failure(ContactEndpoints::getConnectionsAtCompany(*x.f.client, 8, QStringLiteral("T"))));
        // Waits until job 8's request has reached the server, after job 7's. Without this the
        // event could come first, and the page would then be a new one that may rightly be kept.
        QVERIFY(x.f.backend.waitForRequestCount(2));
        if (event == 0)
            QVERIFY(await(NetworkEndpoints::importConnectionsVault(*x.f.client, "Connections.csv", "First Name\n")).ok());
        else if (event == 1)
            QVERIFY(await(NetworkEndpoints::clearConnectionsVault(*x.f.client)).ok());
        else
            x.f.client->clearTokens();
        x.f.backend.releaseGate("page");
        // After a sign-out the late page ends as stale; after the others it is handed on.
        QCOMPARE(outstanding.result().has_value(), event == 2);
        // Read after the late page has ended, so a size of 0 shows both that job 7's entry is gone
        // and that job 8's was not stored.
        const qsizetype kept = x.f.client->withCache(
            [](CacheStorage &caches) { return caches.of<NetworkCaches>().connectionsCache.size(); });
        QCOMPARE(kept, qsizetype(0));
        // The sign-out dropped the tokens, so new ones are set before the last fetch.
        if (event == 2)
            QVERIFY(x.f.client->setTokens("access-2", "refresh-2", false));
        QVERIFY(x.people(7, QStringLiteral("T")).ok());
        // The fill at the start and the fetch after the event; job 8 has a path of its own and is
        // not counted.
        QCOMPARE(x.sent(job7), 2);
    }

    void hiringManager()
    {
        ClientFixture f;
        f.backend.on("GET", "/api/roleseek/jobs/42/hiring-manager",
                     FakeReply::json(200, QJsonObject{{"success", true},
                                                      {"hiring_manager", QJsonObject{{"id", 3}, {"name", "Lee"}}}}));
        // The reply's `hiring_manager` key arrives as the `hiringManager` member, with its name
        // decoded.
        const auto reply = await(ContactEndpoints::getHiringManager(*f.client, 42));
        QCOMPARE(reply.value().hiringManager->name, QStringLiteral("Lee"));
        QCOMPARE(f.backend.lastRequest().method, QStringLiteral("GET"));
    }

    void posts_data()
    {
        QTest::addColumn<int>("index");
        const QList<PostCase> all = postCases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }
    // Each goes once as a POST of exactly its body; a reply that says "success" false is
    // a reply.
    void posts()
    {
        QFETCH(int, index);
        // A copy on purpose: postCases() returns a temporary list, and a reference to its element
        // would dangle after this line. The references below point into the copy.
        const PostCase postCase = postCases().at(index);
        const Call &call = postCase.call;
        const QString &path = postCase.path;
        const QJsonObject &body = postCase.body;
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        f.backend.on("POST", path, FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Not now"}}));
        QVERIFY(!await(call(*f.client)));
        // Counts requests to any path, so a stray extra call fails as well as a repeat.
        QCOMPARE(f.backend.requestCount(), 1);
        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.path, path);
        QVERIFY(!sent.hasQuery);
        // Compared as parsed JSON, so the order of keys does not matter but their types do.
        QCOMPARE(sent.jsonObject(), body);
        QCOMPARE(sent.headerText("Authorization"), QStringLiteral("Bearer access"));

        // A refusal for the allowance, from any of them, is that refusal with its figures,
        // never a decoding failure; the empty "error" wins over "message".
        f.backend.on("POST", path,
                     FakeReply::json(429, QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"},
                                                      {"error", ""},
                                                      {"message", "m"},
                                                      {"monthly_used", 12}})
                         .withHeader("X-Request-Id", "req-1"));
        // The same call again, now answered by the 429, which takes the place of the earlier
        // standing reply.
        const std::optional<APIError> refused = await(call(*f.client));
        QVERIFY(refused && refused->is(APIError::Kind::MonthlyActionLimit));
        // The key is present but empty, so the result holds an empty string and not "m" or no
        // value at all.
        QCOMPARE(refused->monthlyLimit()->message, std::optional<QString>(""));
        QCOMPARE(refused->monthlyLimit()->monthlyUsed, std::optional(12));
        QCOMPARE(refused->requestId(), std::optional<QString>("req-1"));
        // With an empty message the description falls back to a general sentence, and the id from
        // the reply's header is added to it.
        QCOMPARE(refused->errorDescription(), QStringLiteral("Monthly beta limit reached. (Request ID: req-1)"));
        // One request per call: a refusal for the allowance is not sent again.
        QCOMPARE(f.backend.requestCount(), 2);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestContactEndpoints)
#include "tst_contactendpoints.moc"
