/*
 * Checks the sharing of one job: which link addresses are accepted, how the share dialog moves
 * between preparing, ready and unavailable, and how posting dates are worded. Dialog tests queue
 * answers on a loopback backend, call open() or prepare(), wait with settleShare() and then read
 * viewState, linkUrl and originalUrl. Tests that need no network pass the view model a function
 * that refuses every request. Time comes from a ManualClock or from a moment passed in, so labels
 * don't depend on when the tests run. The clipboard, the LinkGate opener and AppEvents are shared
 * by the whole process, so an opener set by a test is taken away again before its captured
 * variables go.
 */
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "description/DescriptionJob.h"
#include "description/JobShareViewModel.h"
#include "harness/TestRegistry.h"
#include "jobs/JobSharingEndpoints.h"
#include "jobs/JobSharingRecency.h"
#include "net/ClientFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using MaybeLabels = std::optional<JobSharingRecency::Labels>;

namespace {

// Exactly 32 characters from letters, digits, underscore and hyphen. The token rows below shorten,
// lengthen or alter it to break one rule at a time.
const QString shareToken = QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWxYz012_-9");

// A well-formed share link for the job: id, token, slug. Token and slug are inserted in one pass,
// so a slug such as "%61bc" goes in as it is and isn't taken for a place marker.
QString readyLink(qint64 jobId, const QString &slug = QStringLiteral("payments-engineer"))
{
    return QStringLiteral("https://pellora.app/j/%1/%2/%3").arg(jobId).arg(shareToken, slug);
}

// A named zone rather than a fixed offset, so that the abbreviation and the calendar day follow
// Los Angeles rules for the date given. The time zone database must know the name.
QDateTime laTime(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("America/Los_Angeles"));
}

// A fixture whose share endpoint is the loopback backend, signed in.
struct ShareFixture : ClientFixture
{
    // Time stands still at this moment unless a test advances it.
    ManualClock clock{QDateTime(QDate(2026, 12, 1), QTime(18, 0), QTimeZone::utc())};

    ShareFixture()
    {
        // Must come before any share request, so that it goes to the fake backend and not to the
        // client's usual address.
        JobSharingEndpoints::setJobSharingEndpointForTesting(*client, backend.url("/api/sharing/native-links"));
        if (!client->setTokens("access", "refresh", false))
            qFatal("no tokens");
    }

    void answer(const QJsonObject &reply, int status = 200)
    {
        backend.enqueue("POST", "/api/sharing/native-links", FakeReply::json(status, reply));
    }

    // The operation keys in the order the requests arrived, for tests that compare one attempt
    // with the next.
    QList<QString> sentKeys() const
    {
        QList<QString> keys;
        for (const auto &request : backend.requests("POST", "/api/sharing/native-links"))
            keys.append(request.jsonObject().value("operationKey").toString());
        return keys;
    }
};

// Returns at once if nothing is being prepared. On a timeout the macro records the failure and
// leaves only this helper, so the calling test runs on to its next check.
void settleShare(JobShareViewModel &share)
{
    // The request runs over real loopback sockets; its answer arrives through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!share.preparing(), 10000);
}

} // namespace

class TestJobSharing : public QObject
{
    Q_OBJECT
private slots:
    // Every row is checked as a link for job 42. "ready" rows must match the strict form of our
    // own links; "source_only" rows follow looser rules.
    void shareFormat_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        const QString host = QStringLiteral("https://pellora.app/j/42/");
        QTest::newRow("ready") << "ready" << readyLink(42) << true;
        QTest::newRow("other job") << "ready" << readyLink(43) << false;
        // Chopping three characters takes "42/" off the prefix, so the id is written as 042: the
        // same number, but not the same text.
        QTest::newRow("leading zero") << "ready" << host.chopped(3) + "042/" + shareToken + "/x" << false;
        QTest::newRow("token 31") << "ready" << host + shareToken.chopped(1) + "/x" << false;
        QTest::newRow("token 33") << "ready" << host + shareToken + "a/x" << false;
        // The last character is swapped, not added, so the token keeps its 32 characters and only
        // its alphabet is wrong.
        QTest::newRow("token with dot") << "ready" << host + shareToken.chopped(1) + "./x" << false;
        QTest::newRow("token with plus") << "ready" << host + shareToken.chopped(1) + "+/x" << false;
        QTest::newRow("slug upper case") << "ready" << readyLink(42, "Payments") << false;
        QTest::newRow("slug underscore") << "ready" << readyLink(42, "a_b") << false;
        // A slug may have up to 80 characters; the next row has one more.
        QTest::newRow("slug 80") << "ready" << readyLink(42, QString(80, u'a')) << true;
        QTest::newRow("slug 81") << "ready" << readyLink(42, QString(81, u'a')) << false;
        // Port 443 is what https uses anyway, so this address leads to the same place. It is
        // refused because only one spelling of a link is accepted.
        QTest::newRow("explicit port") << "ready" << readyLink(42).replace("pellora.app", "pellora.app:443") << false;
        // An empty query or fragment carries nothing, and is still refused when its bare mark is
        // there.
        QTest::newRow("bare query") << "ready" << readyLink(42) + "?" << false;
        QTest::newRow("bare fragment") << "ready" << readyLink(42) + "#" << false;
        QTest::newRow("trailing slash") << "ready" << readyLink(42) + "/" << false;
        QTest::newRow("doubled slash") << "ready" << readyLink(42).replace("/j/", "/j//") << false;
        // "%61" stands for the letter a, so the slug would decode to a good "abc". It is judged as
        // written, before decoding.
        QTest::newRow("escaped slug") << "ready" << readyLink(42, "%61bc") << false;
        // Host names ignore case and QUrl lower-cases them, so this refusal depends on looking at
        // the address as received.
        QTest::newRow("upper-case host") << "ready" << readyLink(42).replace("pellora.app", "PELLORA.APP") << false;
        QTest::newRow("other host") << "ready" << readyLink(42).replace("pellora.app", "evil.example") << false;
        QTest::newRow("http") << "ready" << readyLink(42).replace("https", "http") << false;
        // A source address may have any host, path and query, but it must use https and carry no
        // user name.
        QTest::newRow("source any https host") << "source_only" << "https://boards.example.com/jobs/9?src=x" << true;
        QTest::newRow("source http") << "source_only" << "http://boards.example.com/jobs/9" << false;
        QTest::newRow("source with user") << "source_only" << "https://me@boards.example.com/jobs/9" << false;
        const QString base = QStringLiteral("https://boards.example.com/");
        // The padding brings the whole address to exactly 2048 characters: the base has 27, so
        // 2021 letters follow. One more is too long.
        QTest::newRow("source 2048") << "source_only" << base + QString(2048 - base.size(), u'a') << true;
        QTest::newRow("source 2049") << "source_only" << base + QString(2049 - base.size(), u'a') << false;
    }
    void shareFormat()
    {
        QFETCH(QString, status);
        QFETCH(QString, url);
        QFETCH(bool, valid);
        // Decoding and checking are separate steps: a badly formed address still decodes, and only
        // validateShareFormat() refuses it, given the id of the job the link must name.
        const auto link = JobSharingLink::fromJson(QJsonObject{{"status", status}, {"url", url}});
        QVERIFY(link);
        QCOMPARE(link->validateShareFormat(42).ok(), valid);
    }

    // Decoding itself fails on a status in the wrong case and on a missing url, before any format
    // check.
    void decodingRefusesUnknownStatus()
    {
        QVERIFY(!JobSharingLink::fromJson(QJsonObject{{"status", "READY"}, {"url", readyLink(42)}}));
        QVERIFY(!JobSharingLink::fromJson(QJsonObject{{"status", "ready"}}));
    }

    // The share-link request never follows a redirect: it ends with the redirect's status.
    void redirectIsNeverFollowed()
    {
        ShareFixture f;
        const FakeReply redirect = FakeReply::empty(302).withHeader("Location", f.backend.url("/elsewhere").toString().toUtf8());
        f.backend.enqueue("POST", "/api/sharing/native-links", redirect);
        // A client may follow a 302 with the same method or turn it into a GET, so both are
        // answered, and with a valid link: following either way would succeed and show up in the
        // checks below.
        f.backend.on("POST", "/elsewhere", FakeReply::json(200, QJsonObject{{"status", "ready"}, {"url", readyLink(42)}}));
        f.backend.on("GET", "/elsewhere", FakeReply::json(200, QJsonObject{{"status", "ready"}, {"url", readyLink(42)}}));
        // The form of an operation key: the job's id, a dot, then a UUID.
        const QString key = "42." + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
        QVERIFY(!link.ok());
        QVERIFY(link.error().is(APIError::Kind::ServerError));
        QCOMPARE(link.error().statusCode(), 302);
        QCOMPARE(f.backend.requestCount("POST", "/elsewhere") + f.backend.requestCount("GET", "/elsewhere"), 0);
    }

    // The answer is a 200 that decodes, but its address is http and lacks token and slug. The
    // endpoint itself runs the format check and reports an invalid response, so callers never
    // receive such a link.
    void refusedLinkIsAnInvalidResponse()
    {
        ShareFixture f;
        f.answer({{"status", "ready"}, {"url", "http://pellora.app/j/42"}});
        const QString key = "42." + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
        QVERIFY(!link.ok());
        QVERIFY(link.error().is(APIError::Kind::InvalidResponse));
    }

    // A link once received is kept by the model, so reopening the dialog shows it with no second
    // request. The test job has id 41, hence the links for 41 here and below.
    void readyLinkIsKeptAcrossOpenings()
    {
        ShareFixture f;
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        share.open();
        // The state changes inside open() itself, before the event loop has had a chance to
        // deliver the answer.
        QCOMPARE(share.viewState(), u"preparing");
        settleShare(share);
        QCOMPARE(share.viewState(), u"ready");
        QCOMPARE(share.linkUrl(), readyLink(41));
        share.close();
        share.open();
        QCOMPARE(share.viewState(), u"ready"); // shown at once, nothing sent
        QCOMPARE(f.backend.requestCount("POST", "/api/sharing/native-links"), 1);
        const QStringList keys = f.sentKeys();
        // The hexadecimal digits of the UUID must be upper case, in groups of 8, 4, 4, 4 and 12.
        QVERIFY(QRegularExpression(u"^41\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs)
                    .match(keys.first()).hasMatch());
    }

    // prepare() after a failure sends a new request under the old key, so both attempts name the
    // same operation.
    void retryKeepsTheOperationKey()
    {
        ShareFixture f;
        f.answer({{"error", "busy"}}, 503);
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        share.open();
        settleShare(share);
        QCOMPARE(share.viewState(), u"unavailable");
        // Without a share link the job's own address is offered instead.
        QCOMPARE(share.originalUrl(), u"https://jobs.example.com/41");
        share.prepare();
        settleShare(share);
        QCOMPARE(share.viewState(), u"ready");
        const auto keys = f.sentKeys();
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys.at(0), keys.at(1));
    }

    // A "ready" status alone isn't enough: the address lacks token and slug, so the dialog ends up
    // as after a failed request, with an empty link and the job's own address.
    void malformedReadyLinkIsNotShown()
    {
        ShareFixture f;
        f.answer({{"status", "ready"}, {"url", "https://pellora.app/j/41"}});
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        share.open();
        settleShare(share);
        QCOMPARE(share.viewState(), u"unavailable");
        QCOMPARE(share.linkUrl(), QString());
        QCOMPARE(share.originalUrl(), u"https://jobs.example.com/41");
    }

    // A source_only answer counts as unavailable, since there is no share link, but its address
    // replaces the job's own as the original. The retry then fails with a 500 and must not lose
    // that address.
    void sourceOnlyIsOfferedAndSurvivesAFailedRetry()
    {
        ShareFixture f;
        f.answer({{"status", "source_only"}, {"url", "https://boards.example.com/jobs/9"}});
        f.answer({{"error", "busy"}}, 500);
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        share.open();
        settleShare(share);
        QCOMPARE(share.viewState(), u"unavailable");
        QCOMPARE(share.originalUrl(), u"https://boards.example.com/jobs/9");
        share.prepare();
        settleShare(share);
        QCOMPARE(share.originalUrl(), u"https://boards.example.com/jobs/9");
        share.copy(share.originalUrl());
        QVERIFY(share.copied());
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://boards.example.com/jobs/9");
        QVERIFY(share.canEmail());
        QList<QUrl> drafts;
        // The opener stands in for the system's mail program. It holds a reference to drafts, so
        // it must be removed before this function returns.
        LinkGate::setOpener([&](const QUrl &url) {
            drafts.append(url);
            return true;
        });
        QVERIFY(share.email());
        LinkGate::setOpener({});
        QCOMPARE(drafts, QList<QUrl>{LinkGate::mailDraft(u"Payments Engineer at Acme"_qs,
                                                          u"https://boards.example.com/jobs/9"_qs)});
    }

    // The draft is ours: a job address that is itself a mail draft is never offered or
    // opened, and the job's texts reach the draft only as its subject.
    void theEmailDraftIsBuiltFromOurOwnParts()
    {
        ShareFixture f;
        f.answer({{"error", "busy"}}, 500);
        // The address isn't http or https, so originalUrl() is empty, and with no address to send,
        // canEmail() is false and email() does nothing.
        JobShareViewModel share(descriptionTestJob({{"jobUrl", "mailto:x@y?attach=/home/u/.ssh/id_rsa"},
                                                    {"title", "Lead&attach=/etc/passwd"}}),
                                *f.client, f.clock);
        share.open();
        settleShare(share);
        QCOMPARE(share.viewState(), u"unavailable");
        QVERIFY(share.originalUrl().isEmpty());
        QVERIFY(!share.canEmail());
        int opened = 0;
        // This opener would report success if it were called, so a false from email() comes from
        // the model and not from here.
        LinkGate::setOpener([&](const QUrl &) { return ++opened > 0; });
        QVERIFY(!share.email());
        LinkGate::setOpener({});
        QCOMPARE(opened, 0);
    }

    // close() ends the preparing state at once, without waiting for the answer. Reopening sends a
    // second request, but under the same key: closing doesn't start a new operation.
    void closingWhilePreparingDropsTheLateAnswer()
    {
        ShareFixture f;
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        share.open();
        share.close();
        QVERIFY(!share.preparing());
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        share.open();
        settleShare(share);
        QCOMPARE(share.viewState(), u"ready");
        // The first request is no longer tied to the dialog's state and may reach the backend
        // late, so the count is waited for before the keys are read.
        QTRY_COMPARE_WITH_TIMEOUT(f.backend.requestCount("POST", "/api/sharing/native-links"), 2, 10000);
        const auto keys = f.sentKeys();
        QCOMPARE(keys.at(0), keys.at(1));
    }

    // When the sign-in changes, the model closes the dialog and forgets both link and key, so
    // nothing made under one sign-in is shown under the next. Opening again needs a request of its
    // own, hence the second answer.
    void signInChangeStartsOver()
    {
        ShareFixture f;
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        f.answer({{"status", "ready"}, {"url", readyLink(41)}});
        JobShareViewModel share(descriptionTestJob(), *f.client, f.clock);
        share.open();
        settleShare(share);
        const auto firstKey = share.operationKey();
        emit AppEvents::shared().pelloraAuthDidChange();
        QVERIFY(!share.presented());
        QCOMPARE(share.operationKey(), std::nullopt);
        QCOMPARE(share.viewState(), u"unavailable");
        share.open();
        settleShare(share);
        QVERIFY(share.operationKey() != firstKey);
    }

    // The job's address is offered only if it is http or https with a host and without a user
    // name; otherwise the result is empty. Unlike share links, plain http is allowed here.
    void originalUrl_data()
    {
        QTest::addColumn<QString>("jobUrl");
        QTest::addColumn<QString>("original");
        QTest::newRow("https") << "https://jobs.example.com/1" << "https://jobs.example.com/1";
        QTest::newRow("http") << "http://jobs.example.com/1" << "http://jobs.example.com/1";
        // QUrl lower-cases a scheme, so this row holds only while the address is judged as
        // written.
        QTest::newRow("upper scheme") << "HTTPS://jobs.example.com/1" << "";
        QTest::newRow("ftp") << "ftp://jobs.example.com/1" << "";
        QTest::newRow("user") << "https://me:pw@jobs.example.com/1" << "";
        QTest::newRow("no host") << "https:///1" << "";
    }
    void originalUrl()
    {
        QFETCH(QString, jobUrl);
        QFETCH(QString, original);
        ManualClock clock(QDateTime(QDate(2026, 12, 1), QTime(18, 0), QTimeZone::utc()));
        // This constructor takes the request as a function in place of a client. The address is
        // read without opening the dialog, so no link has to be asked for.
        JobShareViewModel share(descriptionTestJob({{"jobUrl", jobUrl}}),
                                [](qint64, QString) -> QCoro::Task<Result<JobSharingLink, APIError>> {
                                    co_return APIError::invalidResponse();
                                },
                                clock);
        QCOMPARE(share.originalUrl(), original);
    }

    // Company and location are joined by a middle dot. Without a location the company stands
    // alone, with no separator left hanging.
    void cardLines()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 1), QTime(18, 0), QTimeZone::utc()));
        const auto refuse = [](qint64, QString) -> QCoro::Task<Result<JobSharingLink, APIError>> {
            co_return APIError::invalidResponse();
        };
        JobShareViewModel located(descriptionTestJob({{"location", "Austin, TX"}}), refuse, clock);
        QCOMPARE(located.companyLine(), u"Acme \u00B7 Austin, TX"_qs);
        JobShareViewModel remote(descriptionTestJob(), refuse, clock);
        QCOMPARE(remote.companyLine(), u"Acme"_qs);
    }

    // The model is made when its job is shown; opened later, the dialog reads its dates from
    // the moment it opens, not from then.
    void openingReadsTheDatesFromNow()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 1), QTime(18, 0), QTimeZone::utc()));
        const auto refuse = [](qint64, QString) -> QCoro::Task<Result<JobSharingLink, APIError>> {
            co_return APIError::invalidResponse();
        };
        JobShareViewModel share(descriptionTestJob({{"originalPostedAt", "2026-12-01T17:57:00Z"}}), refuse, clock);
        // Posted at 17:57 and read at 18:00: 3 minutes. The row is there before the dialog has
        // ever been opened.
        QCOMPARE(share.recencyRows().value(0).toMap().value("relative").toString(), u"Posted 3 minutes ago"_qs);
        // Fifteen minutes later the same posting is 18 minutes old, and open() must work the rows
        // out afresh to say so.
        clock.advance(std::chrono::minutes(15));
        share.open();
        QCOMPARE(share.recencyRows().value(0).toMap().value("relative").toString(), u"Posted 18 minutes ago"_qs);
        share.close();
    }

    // The rows sit on both sides of each change of unit. Parts of a unit are dropped, not rounded:
    // 119 minutes is still 1 hour. A moment in the future gets the bare label with no age.
    void momentLabels_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("relative");
        const QDateTime now = laTime(2025, 3, 5, 23, 30);
        QTest::newRow("59 s") << qint64(59) << "Posted just now";
        QTest::newRow("60 s") << qint64(60) << "Posted 1 minute ago";
        QTest::newRow("59 min") << qint64(59 * 60) << "Posted 59 minutes ago";
        QTest::newRow("60 min") << qint64(3600) << "Posted 1 hour ago";
        QTest::newRow("119 min") << qint64(119 * 60) << "Posted 1 hour ago";
        QTest::newRow("120 min") << qint64(120 * 60) << "Posted 2 hours ago";
        QTest::newRow("23 h, day before") << qint64(23 * 3600 + 60) << "Posted 23 hours ago";
        QTest::newRow("25 h, one day back") << qint64(25 * 3600) << "Posted 1 day ago";
        QTest::newRow("future") << qint64(-600) << "Posted";
    }
    void momentLabels()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, relative);
        const QDateTime now = laTime(2025, 3, 5, 23, 30);
        // A row holds a label, a moment and a calendar day. This one has only the moment. A
        // negative secondsAgo puts it after now.
        const JobPosting::SourceDateRow row{u"Posted"_qs, now.addSecs(-secondsAgo), std::nullopt};
        const auto labels = JobSharingRecency::labels(row, now);
        QVERIFY(labels);
        QCOMPARE(labels->relative, relative);
    }

    // From 9:14 to 11:14 is 2 hours. The absolute label names the zone, PST on this date because
    // daylight saving time hasn't begun yet.
    void absoluteMomentLabel()
    {
        const JobPosting::SourceDateRow row{u"Reposted"_qs, laTime(2025, 3, 5, 9, 14), std::nullopt};
        const auto labels = JobSharingRecency::labels(row, laTime(2025, 3, 5, 11, 14));
        QCOMPARE(labels, MaybeLabels({u"Reposted 2 hours ago"_qs, u"March 5, 2025 at 9:14 AM PST"_qs}));
    }

    // With a precision of "unknown" and a calendar day given, the row carries the day, and its age
    // is counted in calendar days without a time of day.
    void dayRows()
    {
        const JobPosting job = descriptionTestJob(
            {{"originalPostedAt", "2025-03-02T20:00:00Z"},
             {"sourceDateMeta", QJsonObject{{"original", QJsonObject{{"precision", "unknown"}, {"calendarDay", "2025-03-02"}}}}}});
        const auto rows = JobSharingRecency::rows(job);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().calendarDay, std::optional<QString>(u"2025-03-02"_qs));
        QCOMPARE(JobSharingRecency::labels(rows.first(), laTime(2025, 3, 2, 22)),
                 MaybeLabels({u"Posted today"_qs, u"March 2, 2025"_qs}));
        // Only ten hours after the check above, but the date has changed, so it is 1 day ago. Seen
        // from March 1 the day lies ahead, and only the label is left.
        QCOMPARE(JobSharingRecency::labels(rows.first(), laTime(2025, 3, 3, 8))->relative, u"Posted 1 day ago"_qs);
        QCOMPARE(JobSharingRecency::labels(rows.first(), laTime(2025, 3, 1, 8))->relative, u"Posted"_qs);
        const JobPosting minutePrecision = descriptionTestJob(
            {{"originalPostedAt", "2025-03-02T20:00:00Z"},
             {"sourceDateMeta", QJsonObject{{"original", QJsonObject{{"precision", "minute"}, {"calendarDay", "2025-03-02"}}}}}});
        // A precision of "minute" means the time itself is known, so the row keeps its moment and
        // the calendar day is ignored.
        QCOMPARE(JobSharingRecency::rows(minutePrecision).first().calendarDay, std::nullopt);
    }

    // February 30 doesn't exist, so the day comes from the repost moment instead. 06:00 UTC on
    // March 5 is still March 4 in Los Angeles, so the expected March 5 shows that the UTC day is
    // used.
    void repostDayFallsBackToTheUtcDay()
    {
        const JobPosting job = descriptionTestJob(
            {{"repostedAt", "2025-03-05T06:00:00Z"},
             {"sourceDateMeta", QJsonObject{{"repost", QJsonObject{{"precision", "day"}, {"calendarDay", "2025-02-30"}}}}}});
        const auto rows = JobSharingRecency::rows(job);
        // Looked up by its label, so the test doesn't depend on how many rows there are or on
        // their order.
        const auto reposted = std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row.label == u"Reposted"; });
        QVERIFY(reposted != rows.end());
        QCOMPARE(reposted->calendarDay, std::optional<QString>(u"2025-03-05"_qs));
    }

    // The date kind "found" outranks the day precision: the calendar day in the metadata is
    // ignored, though the label still says "Posted".
    void foundDatesNeverBecomeDays()
    {
        const JobPosting job = descriptionTestJob(
            {{"postedAt", "2025-03-02T20:00:00Z"}, {"displayDateKind", "found"},
             {"sourceDateMeta", QJsonObject{{"original", QJsonObject{{"precision", "day"}, {"calendarDay", "2025-03-02"}}}}}});
        const auto rows = JobSharingRecency::rows(job);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().label, u"Posted"_qs);
        QCOMPARE(rows.first().calendarDay, std::nullopt);
    }

    // A day that doesn't exist, or a row with neither moment nor day, gives no labels at all, so
    // callers must check the result before using it.
    void invalidDayRowsAreLeftOut()
    {
        const JobPosting::SourceDateRow badDay{u"Posted"_qs, std::nullopt, u"2025-02-30"_qs};
        QCOMPARE(JobSharingRecency::labels(badDay, laTime(2025, 3, 2, 22)), std::nullopt);
        const JobPosting::SourceDateRow undated{u"Posted"_qs, std::nullopt, std::nullopt};
        QCOMPARE(JobSharingRecency::labels(undated, laTime(2025, 3, 2, 22)), std::nullopt);
    }
};

PELLORA_TEST_MAIN(TestJobSharing)
#include "tst_jobsharing.moc"
