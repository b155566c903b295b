// Which feed a build may read, which downloads an offer may name, and which headers travel
// where.
#include "harness/TestRegistry.h"

#include "settings/UpdateFeedConfiguration.h"
#include "settings/UpdateRequestPolicy.h"

#include <QNetworkRequest>
#include <QTest>

namespace {

// Ends in a slash, so the tests append a run name and a file name to it. Appending the file name
// alone gives a feed with no run folder, which the "canary, empty run" row relies on.
const QString canaryFeedPrefix = QStringLiteral("https://pelloraupdates.blob.core.windows.net/update-canary/runs/");

// Starts from the released settings and changes one field, so a row that differs only in its
// developer flag shows the effect of loopback acceptance and nothing else.
UpdateDeployment developerDeployment()
{
    UpdateDeployment deployment = UpdateDeployment::released();
    deployment.acceptsLoopbackFeeds = true;
    return deployment;
}

// The result of fromEntries is dereferenced unchecked, so run must be a name that feedEntries
// shows to be accepted. An empty optional here would be undefined behaviour rather than a failed
// test.
UpdateFeedConfiguration canary(const QString &run = QStringLiteral("run-7"))
{
    return *UpdateFeedConfiguration::fromEntries(QStringLiteral("canary-baseline"), canaryFeedPrefix + run + "/appcast.xml",
                                                 UpdateDeployment::released());
}

// Unchecked in the same way as canary(): this depends on the "production" row of feedEntries
// staying an accepted one.
UpdateFeedConfiguration production()
{
    return *UpdateFeedConfiguration::fromEntries(QStringLiteral("production"),
                                                 QStringLiteral("https://downloads.pellora.app/appcast.xml"),
                                                 UpdateDeployment::released());
}

// A fixed UTC instant, so the date headers can be compared as literal text. The one-digit day,
// minute and second make zero padding visible: 5, 7 and 9 must come out as 05, 07 and 09.
const QDateTime stamp(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

} // namespace

class TestUpdateFeedConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot named with the _data suffix to fill the table for the slot of the same
    // name, then calls that slot once for each row. Renaming one of a pair without the other
    // breaks the link.
    void feedEntries_data();
    void feedEntries();
    void enclosures_data();
    void enclosures();
    void headersAreStampedAndOnlyForACanaryToken();
    void downloadRequestsCarryHeadersOnlyToAllowedAddresses_data();
    void downloadRequestsCarryHeadersOnlyToAllowedAddresses();
    void aRefusedEnclosureIsTheFeedsValidationError();
    void feedRedirectsStayOnTheFeedsHostAndPort_data();
    void feedRedirectsStayOnTheFeedsHostAndPort();
};

// The refused rows mostly take an accepted entry and change one part of it, so a failing row names
// the rule that broke.
void TestUpdateFeedConfiguration::feedEntries_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("feed");
    QTest::addColumn<bool>("developer");
    // Empty: refused; "-": accepted without a run folder; else the run folder.
    QTest::addColumn<QString>("expected");

    const QString canonical = QStringLiteral("https://downloads.pellora.app/appcast.xml");
    // The longest run name that is accepted. The 129-character row adds one "b" to the same string
    // to step just over the limit.
    const QString run128(128, u'a');
    QTest::newRow("production") << "production" << canonical << false << "-";
    QTest::newRow("production with a query") << "production" << canonical + "?x=1" << false << "";
    QTest::newRow("production, another path") << "production" << "https://downloads.pellora.app/feed.xml" << false << "";
    // 443 is already the default port for https, yet writing it out is refused: the entry has to
    // match in form, not just lead to the same place.
    QTest::newRow("production with a port") << "production" << "https://downloads.pellora.app:443/appcast.xml" << false << "";
    QTest::newRow("production over http") << "production" << "http://downloads.pellora.app/appcast.xml" << false << "";
    QTest::newRow("production with a user") << "production" << "https://me@downloads.pellora.app/appcast.xml" << false << "";
    QTest::newRow("production with a fragment") << "production" << canonical + "#top" << false << "";
    // %61 is the escape for the letter a, so this decodes to the accepted path and is still
    // refused.
    QTest::newRow("production with an escape") << "production" << "https://downloads.pellora.app/%61ppcast.xml" << false << "";
    // The feed is the accepted production one, so the mode alone causes the refusal. A mode has to
    // match in full; the first part of "canary-baseline" is not enough.
    QTest::newRow("unknown mode") << "canary" << canonical << false << "";
    QTest::newRow("no mode") << "" << canonical << false << "";
    QTest::newRow("no feed") << "production" << "" << false << "";
    // One name that mixes lower case, upper case, a digit, a hyphen and an underscore. The
    // expected folder is the path up to the run name, with no host, trailing slash or file name.
    QTest::newRow("canary") << "canary-baseline" << canaryFeedPrefix + "run-42_A/appcast.xml" << false
                            << "/update-canary/runs/run-42_A";
    QTest::newRow("canary, 128 characters") << "canary-baseline" << canaryFeedPrefix + run128 + "/appcast.xml" << false
                                            << "/update-canary/runs/" + run128;
    QTest::newRow("canary, 129 characters") << "canary-baseline" << canaryFeedPrefix + run128 + "b/appcast.xml" << false << "";
    QTest::newRow("canary, empty run") << "canary-baseline" << canaryFeedPrefix + "appcast.xml" << false << "";
    QTest::newRow("canary, a dot") << "canary-baseline" << canaryFeedPrefix + "run.7/appcast.xml" << false << "";
    // A run is a single folder name, so a slash inside it is refused. The %2F row below covers the
    // same slash in escaped form.
    QTest::newRow("canary, nested") << "canary-baseline" << canaryFeedPrefix + "run/7/appcast.xml" << false << "";
    QTest::newRow("canary, non-ASCII") << "canary-baseline" << canaryFeedPrefix + "rün/appcast.xml" << false << "";
    QTest::newRow("canary with a port") << "canary-baseline"
                                        << "https://pelloraupdates.blob.core.windows.net:8443/update-canary/runs/r/appcast.xml"
                                        << false << "";
    QTest::newRow("canary with a query") << "canary-baseline" << canaryFeedPrefix + "r/appcast.xml?sig=1" << false << "";
    QTest::newRow("canary, another host") << "canary-baseline" << "https://evil.example/update-canary/runs/r/appcast.xml"
                                          << false << "";
    QTest::newRow("canary over http") << "canary-baseline"
                                      << "http://pelloraupdates.blob.core.windows.net/update-canary/runs/r/appcast.xml"
                                      << false << "";
    QTest::newRow("canary with an escape") << "canary-baseline" << canaryFeedPrefix + "r%2Fx/appcast.xml" << false << "";
    // This row and the next use the same mode and feed. Only the deployment differs, and it alone
    // turns the refusal into acceptance.
    QTest::newRow("released build, loopback") << "production" << "http://127.0.0.1:8080/appcast.xml" << false << "";
    QTest::newRow("developer build, loopback") << "production" << "http://127.0.0.1:8080/appcast.xml" << true << "-";
    // Accepting loopback relaxes the scheme, host and port but not the path, and the next row
    // shows that plain http to another host stays refused.
    QTest::newRow("developer build, loopback elsewhere") << "production" << "http://127.0.0.1:8080/feed.xml" << true << "";
    QTest::newRow("developer build, outside http") << "production" << "http://example.com/appcast.xml" << true << "";
}

// Builds a configuration from each row and, when it is accepted, checks that its properties agree
// with the mode it was built from.
void TestUpdateFeedConfiguration::feedEntries()
{
    QFETCH(QString, mode);
    QFETCH(QString, feed);
    QFETCH(bool, developer);
    QFETCH(QString, expected);
    const auto configuration = UpdateFeedConfiguration::fromEntries(
        mode, feed, developer ? developerDeployment() : UpdateDeployment::released());
    // An empty expected value stands for refusal, so this one comparison covers both outcomes. For
    // a refused row the test ends below, because there is no configuration to read.
    QCOMPARE(configuration.has_value(), !expected.isEmpty());
    if (!configuration)
        return;
    // The address has to come back exactly as it was written, without normalisation.
    QCOMPARE(configuration->feedURL().toString(), feed);
    QCOMPARE(configuration->isCanaryBaseline(), mode == u"canary-baseline");
    // Release notes are downloaded for production only; a canary build reports false here.
    QCOMPARE(configuration->shouldDownloadReleaseNotes(), mode == u"production");
    // The "-" from value_or stands for no run folder. It cannot be confused with a real one, since
    // the expected folders start with a slash.
    QCOMPARE(configuration->canaryRunDirectory().value_or(QStringLiteral("-")), expected);
}

// Canary rows are held to one exact file in the run's own folder, while production rows are held
// to the host, scheme and port but not to a path.
void TestUpdateFeedConfiguration::enclosures_data()
{
    QTest::addColumn<bool>("isCanary");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    // Has to name the same run as the default argument of canary(), because the test body builds
    // its configuration from that default. The run-8 row is refused only because of this match.
    const QString run = canaryFeedPrefix + "run-7";
    QTest::newRow("canary package") << true << run + "/pellora.deb" << true;
    QTest::newRow("canary, another file") << true << run + "/Pellora.dmg" << false;
    QTest::newRow("canary, another run") << true << canaryFeedPrefix + "run-8/pellora.deb" << false;
    QTest::newRow("canary, a sub-folder") << true << run + "/sub/pellora.deb" << false;
    QTest::newRow("canary with a port") << true
                                        << "https://pelloraupdates.blob.core.windows.net:443/update-canary/runs/run-7/pellora.deb"
                                        << false;
    QTest::newRow("canary with a query") << true << run + "/pellora.deb?sig=1" << false;
    QTest::newRow("canary, another host") << true << "https://evil.example/update-canary/runs/run-7/pellora.deb" << false;
    QTest::newRow("canary, none") << true << "" << false;
    // Looser than the feed entry itself: a production download may have any path and a query, both
    // of which feedEntries refuses for the feed.
    QTest::newRow("production, any path") << false << "https://downloads.pellora.app/any/where.deb?x=1" << true;
    QTest::newRow("production, another host") << false << "https://cdn.example/pellora.deb" << false;
    QTest::newRow("production with a port") << false << "https://downloads.pellora.app:8443/pellora.deb" << false;
    QTest::newRow("production over http") << false << "http://downloads.pellora.app/pellora.deb" << false;
    QTest::newRow("production with a user") << false << "https://u:p@downloads.pellora.app/pellora.deb" << false;
    // A relative address has no scheme or host to check, so it is refused and not resolved against
    // the feed.
    QTest::newRow("production, relative") << false << "/pellora.deb" << false;
    QTest::newRow("production, none") << false << "" << false;
}

// Asks the configuration about one address from each row, in the canary or the production form.
void TestUpdateFeedConfiguration::enclosures()
{
    QFETCH(bool, isCanary);
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const UpdateFeedConfiguration configuration = isCanary ? canary() : production();
    // An empty cell becomes nullopt, the case of an offer that names no download. Both kinds of
    // configuration refuse it.
    const std::optional<QUrl> url = address.isEmpty() ? std::nullopt : UpdateFeedConfiguration::addressFromText(address);
    QCOMPARE(configuration.allowsEnclosureURL(url), allowed);
}

// Covers header creation at two levels: the configuration, which is handed the instant, and the
// policy, which asks its clock for it.
void TestUpdateFeedConfiguration::headersAreStampedAndOnlyForACanaryToken()
{
    const auto headers = canary().authorizationHeaders(QStringLiteral("tok.en"), stamp);
    QVERIFY(headers);
    // The whole set is compared, so an extra header fails the test just as an absent one does. The
    // token follows "Bearer " unchanged, dot included.
    const UpdateFeedConfiguration::Headers expected{
        {"Authorization", "Bearer tok.en"}, {"x-ms-version", "2023-11-03"}, {"x-ms-date", "Thu, 05 Mar 2026 14:07:09 GMT"}};
    QCOMPARE(*headers, expected);
    // The same instant written from another zone is still GMT.
    QCOMPARE(UpdateFeedConfiguration::azureRequestDateHeader(stamp.toOffsetFromUtc(-5 * 3600)),
             QStringLiteral("Thu, 05 Mar 2026 14:07:09 GMT"));
    // An empty token counts as no token, and production gives no headers even when it has one.
    QVERIFY(!canary().authorizationHeaders(QString(), stamp));
    QVERIFY(!canary().authorizationHeaders(std::nullopt, stamp));
    QVERIFY(!production().authorizationHeaders(QStringLiteral("tok"), stamp));

    // The policy stamps each set afresh.
    QDateTime now = stamp;
    // The clock captures now by reference, so changing the variable moves the policy's time
    // without building a new policy.
    const UpdateRequestPolicy policy(canary(), QStringLiteral("tok"), [&now] { return now; });
    QCOMPARE(policy.feedAuthorizationHeaders()->value("x-ms-date"), QByteArray("Thu, 05 Mar 2026 14:07:09 GMT"));
    now = now.addSecs(61);
    // 14:07:09 plus 61 seconds is 14:08:10. Headers kept from the first call would still show the
    // old minute and second.
    QCOMPARE(policy.feedAuthorizationHeaders()->value("x-ms-date"), QByteArray("Thu, 05 Mar 2026 14:08:10 GMT"));
}

// Headers need a canary configuration, a token that is not empty and an allowed address. Each row
// after the first takes away one of the three.
void TestUpdateFeedConfiguration::downloadRequestsCarryHeadersOnlyToAllowedAddresses_data()
{
    QTest::addColumn<bool>("isCanary");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("carries");

    const QString package = canaryFeedPrefix + "run-7/pellora.deb";
    QTest::newRow("canary package") << true << "tok" << package << true;
    QTest::newRow("canary, refused address") << true << "tok" << "https://evil.example/pellora.deb" << false;
    QTest::newRow("canary, empty token") << true << "" << package << false;
    // The address is one that production allows, so it is the kind of configuration that keeps the
    // headers off.
    QTest::newRow("production") << false << "tok" << "https://downloads.pellora.app/pellora.deb" << false;
}

// Puts old values on a request, has the policy authorize it, and checks what is left on it.
void TestUpdateFeedConfiguration::downloadRequestsCarryHeadersOnlyToAllowedAddresses()
{
    QFETCH(bool, isCanary);
    QFETCH(QString, token);
    QFETCH(QString, address);
    QFETCH(bool, carries);
    // The lambda needs no capture because stamp has static storage. An empty token cell arrives as
    // an empty string, not as nullopt.
    const UpdateRequestPolicy policy(isCanary ? canary() : production(), token, [] { return stamp; });
    // The braces matter: with parentheses this line would declare a function taking a QUrl instead
    // of creating a request.
    QNetworkRequest request{QUrl(address)};
    // Whatever was on the request before is replaced or removed.
    for (const char *name : {"Authorization", "x-ms-version", "x-ms-date"})
        request.setRawHeader(name, "stale");
    policy.authorizeUpdateRequest(request, UpdateFeedConfiguration::addressFromText(address));
    if (carries) {
        QCOMPARE(request.rawHeader("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(request.rawHeader("x-ms-version"), QByteArray("2023-11-03"));
        QCOMPARE(request.rawHeader("x-ms-date"), QByteArray("Thu, 05 Mar 2026 14:07:09 GMT"));
    } else {
        // The list has to be empty, so the old headers must be removed altogether. Leaving them
        // with blank values would fail here.
        QVERIFY(request.rawHeaderList().isEmpty());
    }
}

// Pins the domain, code and text together, so a change to any of them shows up here.
void TestUpdateFeedConfiguration::aRefusedEnclosureIsTheFeedsValidationError()
{
    const UpdateRequestPolicy policy(production(), std::nullopt);
    // The result is an optional error, so an empty one means the address is allowed. This reads
    // the opposite way round from allowsEnclosureURL.
    QVERIFY(!policy.validateEnclosureURL(QUrl(QStringLiteral("https://downloads.pellora.app/p.deb"))));
    const std::optional<UpdateError> refused = policy.validateEnclosureURL(QUrl(QStringLiteral("https://x.example/p.deb")));
    QVERIFY(refused);
    QCOMPARE(refused->domain, QStringLiteral("PelloraUpdateFeed"));
    QCOMPARE(refused->code, 1);
    QCOMPARE(refused->description, QStringLiteral("The update source did not pass validation."));
}

// The rows are judged against the production feed, so its host, https and its default port are
// what a target must keep.
void TestUpdateFeedConfiguration::feedRedirectsStayOnTheFeedsHostAndPort_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");
    // A redirect may change the path, although the same address would be refused as a configured
    // feed.
    QTest::newRow("same host") << "https://downloads.pellora.app/v2/appcast.xml" << true;
    QTest::newRow("another host") << "https://evil.example/appcast.xml" << false;
    QTest::newRow("plain http") << "http://downloads.pellora.app/appcast.xml" << false;
    QTest::newRow("another port") << "https://downloads.pellora.app:8443/appcast.xml" << false;
    QTest::newRow("with a user") << "https://u@downloads.pellora.app/appcast.xml" << false;
}

// Uses only the production configuration; redirects of a canary feed are exercised through the
// engine tests.
void TestUpdateFeedConfiguration::feedRedirectsStayOnTheFeedsHostAndPort()
{
    QFETCH(QString, target);
    QFETCH(bool, allowed);
    QCOMPARE(production().allowsFeedRedirect(QUrl(target)), allowed);
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp, so
// its meta-object code has to be compiled here too.
PELLORA_TEST_GUILESS_MAIN(TestUpdateFeedConfiguration)
#include "tst_updatefeedconfiguration.moc"
