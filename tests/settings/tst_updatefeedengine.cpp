// The feed engine behind the update service, reading feeds from the loopback fake backend:
// what is offered, what is refused, and what the user sees of it.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "settings/UpdateService.h"
#include "core/ApplicationInfo.h"
#include "core/ManualClock.h"

#include <QTest>

namespace {

// The page expected to open when an item's own notes link is not used.
const QUrl changelogPage(QStringLiteral("https://pellora.app/changelog"));

// The build is what decides whether an item is newer; the short version is the same in each item
// made here and only shows in the text. The extra argument goes in as raw XML, which is how tests
// add an enclosure.
QByteArray item(const QByteArray &build, const QByteArray &extra = {})
{
    return "<item><title>Pellora</title><sparkle:version>" + build
        + "</sparkle:version><sparkle:shortVersionString>1.1.0</sparkle:shortVersionString>"
          "<sparkle:releaseNotesLink>https://pellora.app/notes/1.1.0</sparkle:releaseNotesLink>"
        + extra + "</item>";
}

// Declares the sparkle prefix that the items use. Without the declaration a namespace-aware XML
// reader would reject the feed before it looked at any item.
QByteArray feed(const QByteArray &items)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
        + items + "</channel></rss>";
}

// The service over the real engine, reading `path` of a loopback backend as a developer
// build does (or as a canary build does, with the backend standing in for the storage host).
struct EngineWorld
{
    FakeBackend backend;
    ManualClock clock;
    // Read through a callback each time the service asks, so a test can set it after the
    // constructor has already started the service.
    bool surface = false;
    QList<QUrl> opened;
    // Declared last so that it is destroyed first. Its callbacks and clock pointer refer to the
    // members above, which must outlive it.
    std::unique_ptr<UpdateService> service;

    // Several callbacks capture this, so the object has to stay where it was built; the tests keep
    // it as a plain local.
    explicit EngineWorld(bool canary = false)
    {
        // Kept outside the assertion because Q_ASSERT does not evaluate its expression in a
        // release build, and the backend would then never start.
        const bool listening = backend.start();
        Q_ASSERT(listening);
        UpdateDeployment deployment = UpdateDeployment::released();
        deployment.acceptsLoopbackFeeds = true;
        // Lets the loopback backend pass as the canary storage host. The run folder and file name
        // in the feed address still have to satisfy the canary rules.
        deployment.canaryHost = QStringLiteral("127.0.0.1");
        const QString feedURL = backend.url(canary ? QStringLiteral("/update-canary/runs/r1/appcast.xml")
                                                   : QStringLiteral("/appcast.xml"))
                                    .toString();
        UpdateService::Dependencies dependencies;
        // Captures by value because the service keeps this callback after the constructor's locals
        // are gone.
        dependencies.configuration = [deployment, feedURL, canary] {
            return UpdateFeedConfiguration::fromEntries(
                canary ? QStringLiteral("canary-baseline") : QStringLiteral("production"), feedURL, deployment);
        };
        // Given in both modes. A production configuration makes no headers from it, so only a
        // canary world sends it.
        dependencies.canaryToken = [] { return std::optional<QString>(QStringLiteral("canary-secret")); };
        dependencies.isToastSurfaceAvailable = [this] { return surface; };
        dependencies.openURL = [this](const QUrl &url) { opened.append(url); };
        // The build that items are measured against: 6 is newer, 5 is equal, and 4 and 1.9 are
        // older.
        dependencies.installedBuild = [] { return std::optional<QString>(QStringLiteral("5")); };
        dependencies.clock = &clock;
        service = std::make_unique<UpdateService>(std::move(dependencies));
        service->startIfSafe();
    }
    void serve(const QByteArray &body)
    {
        // Serves the production path only. A canary world reads from its run folder, so the
        // redirect test sets up its own routes.
        backend.on(QStringLiteral("GET"), QStringLiteral("/appcast.xml"), FakeReply::raw(200, body, "application/rss+xml"));
    }
    // Runs a check to its end: for a user check, until its alert shows.
    bool check(bool user)
    {
        // An earlier check has to be over before a new one can be started, so this waits for the
        // service to be ready and gives up if it never is.
        if (!QTest::qWaitFor([this] { return service->canCheckForUpdates(); }))
            return false;
        // Taken before the check starts, so that the wait below can tell the new request from
        // those of earlier checks.
        const int before = backend.requestCount();
        if (user)
            service->checkForUpdates();
        else
            service->requestAutomaticLaunchCheck();
        // The request count has to grow as well, because the service may still look ready just
        // after the call; testing the state alone could end the wait before anything was fetched.
        return QTest::qWaitFor([&] {
            return backend.requestCount() > before
                && (service->hasAlert() || service->hasPendingUpdate() || service->canCheckForUpdates());
        });
    }
    // A background check that ends showing nothing at all.
    bool backgroundCheckShowsNothing()
    {
        // Waits until the service is ready again before looking for an alert or an offer, so one
        // that appears late in the check is still noticed.
        return check(false) && QTest::qWaitFor([this] { return service->canCheckForUpdates(); }) && !service->hasAlert()
            && !service->hasPendingUpdate();
    }
    // The title and text of a user check's alert, closed with its first button; the check
    // then ends with no offer left.
    QStringList userCheckAlert()
    {
        // Failures return an empty list, which never equals the title and text a caller expects,
        // so they surface in the caller's comparison.
        if (!check(true) || !QTest::qWaitFor([this] { return service->hasAlert(); }))
            return {};
        // Copied before the alert is answered, since answering closes it.
        const QStringList shown{service->alertTitle(), service->alertText()};
        service->answerAlert(0);
        if (!QTest::qWaitFor([this] { return service->canCheckForUpdates(); }) || service->hasPendingUpdate())
            return {};
        return shown;
    }
};

} // namespace

class TestUpdateFeedEngine : public QObject
{
    Q_OBJECT

private slots:
    void aNewerItemIsOfferedAsInformationOnly();
    void anEqualOrOlderItemIsNotOffered_data();
    void anEqualOrOlderItemIsNotOffered();
    void unreadableFeedsFailOnlyForTheUser_data();
    void unreadableFeedsFailOnlyForTheUser();
    void aCrossHostRedirectIsRefusedWithoutTheCanaryHeaders();
    void anHttpNotesLinkOpensTheChangelog();
};

// Follows one offer from the background check to its dismissal. The item has a download, yet the
// offer is for information only.
void TestUpdateFeedEngine::aNewerItemIsOfferedAsInformationOnly()
{
    EngineWorld world;
    // Makes a place for the toast available, so the offer shows as a pending update and not as an
    // alert.
    world.surface = true;
    // The newest of the items, whatever their order; its download is on the feed's host.
    world.serve(feed(item("4") + item("6", "<enclosure url=\"" + world.backend.url("/pellora.deb").toEncoded() + "\"/>")
                     + item("5")));
    QVERIFY(world.check(false));
    QTRY_VERIFY(world.service->hasPendingUpdate());
    // The short version followed by the build in brackets. The 6 also proves the choice: it stands
    // between 4 and 5, so taking simply the first or the last item would fail.
    QCOMPARE(world.service->pendingVersion(), QStringLiteral("1.1.0 (6)"));
    QVERIFY(world.service->pendingIsInformationOnly());
    QVERIFY(!world.service->hasAlert());
    // Nothing to install: "Restart now" does nothing; the toast's close ends the session.
    world.service->installPendingUpdate();
    QVERIFY(world.service->hasPendingUpdate());
    // The open offer keeps the session going, so no other check can start until the toast is
    // dismissed.
    QVERIFY(!world.service->canCheckForUpdates());
    world.service->dismissPendingUpdate();
    QTRY_VERIFY(!world.service->hasPendingUpdate());
    QTRY_VERIFY(world.service->canCheckForUpdates());
    // Only the feed was fetched. Neither the offer nor the install call requested the package.
    QCOMPARE(world.backend.requestCount(), 1);
}

// A feed with nothing to offer is still a good feed, so a channel with no items, or an item
// without a build, counts as up to date and not as an error.
void TestUpdateFeedEngine::anEqualOrOlderItemIsNotOffered_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::newRow("equal") << item("5");
    QTest::newRow("older") << item("4") + item("1.9");
    QTest::newRow("no items") << QByteArray();
    QTest::newRow("an item without a build") << QByteArray("<item><title>Pellora</title></item>");
}

// Runs a background check and then a user check in the same world: the first stays silent, the
// second has to say that nothing newer exists.
void TestUpdateFeedEngine::anEqualOrOlderItemIsNotOffered()
{
    QFETCH(QByteArray, items);
    EngineWorld world;
    world.surface = true;
    world.serve(feed(items));
    QVERIFY(world.backgroundCheckShowsNothing());
    // The version shown is the application's own, not the build 5 that the world reports as
    // installed.
    QCOMPARE(world.userCheckAlert(),
             (QStringList{QStringLiteral("You're up to date"), QStringLiteral("Pellora %1 is the latest version.").arg(ApplicationInfo::version())}));
}

// Each body fails for one reason, and the reason is the text the user should see.
void TestUpdateFeedEngine::unreadableFeedsFailOnlyForTheUser_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not XML") << QByteArray("{\"items\": []}") << 200 << "The update feed could not be read.";
    // The first 120 bytes end inside the opening item tag: the text before it takes 117. The root
    // and channel are open by then and never close.
    QTest::newRow("cut short") << feed(item("6")).left(120) << 200 << "The update feed could not be read.";
    // Well-formed XML that even has a channel, so only the root element makes it unreadable as a
    // feed.
    QTest::newRow("not a feed") << QByteArray("<html><channel/></html>") << 200 << "The update feed could not be read.";
    // The entity is declared but never used; the declaration alone is enough for the feed to be
    // refused.
    QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaa\">]><rss><channel/></rss>")
                              << 200 << "The update feed could not be read.";
    // The spaces alone fill 1 MiB and the surrounding tags push the body over it. Otherwise this
    // is a valid feed without items, so size is the only reason to refuse it.
    QTest::newRow("over 1 MiB") << feed(QByteArray(1024 * 1024, ' ')) << 200 << "The update feed is too large to read.";
    QTest::newRow("server error") << QByteArray("oops") << 500 << "The update server answered with status 500.";
    // Build 6 would be newer, but its download is on another host, so the check fails and the item
    // is not offered.
    QTest::newRow("a download elsewhere") << feed(item("6", "<enclosure url=\"https://cdn.example/pellora.deb\"/>")) << 200
                                          << "The update source did not pass validation.";
}

// The same reply serves both checks: the background one hides the failure, and the user's one
// shows it with its reason.
void TestUpdateFeedEngine::unreadableFeedsFailOnlyForTheUser()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reason);
    EngineWorld world;
    world.surface = true;
    world.backend.on(QStringLiteral("GET"), QStringLiteral("/appcast.xml"), FakeReply::raw(status, body, "application/xml"));
    QVERIFY(world.backgroundCheckShowsNothing());
    QCOMPARE(world.userCheckAlert(), (QStringList{QStringLiteral("Update failed"), reason}));
}

// Covers both sides of the redirect rule in one canary world: first a move to another host, then a
// move within the feed's own.
void TestUpdateFeedEngine::aCrossHostRedirectIsRefusedWithoutTheCanaryHeaders()
{
    EngineWorld world(true);
    FakeBackend elsewhere;
    QVERIFY(elsewhere.start());
    // Offers a newer build on purpose. If the redirect were followed, the check would find an
    // update and not end in the expected failure.
    elsewhere.on(QStringLiteral("GET"), QStringLiteral("/appcast.xml"), FakeReply::raw(200, feed(item("6"))));
    // "localhost" is another host than the feed's 127.0.0.1, though it is the same machine.
    QUrl moved = elsewhere.url(QStringLiteral("/appcast.xml"));
    moved.setHost(QStringLiteral("localhost"));
    world.backend.on(QStringLiteral("GET"), QStringLiteral("/update-canary/runs/r1/appcast.xml"),
                     FakeReply::empty(302).withHeader("Location", moved.toEncoded()));
    QCOMPARE(world.userCheckAlert(), (QStringList{QStringLiteral("Update failed"),
                                                  QStringLiteral("The update feed moved to an address that is not allowed.")}));
    // The feed's own host had the token; the other host saw nothing at all.
    QCOMPARE(world.backend.lastRequest().header("Authorization"), QByteArray("Bearer canary-secret"));
    QVERIFY(world.backend.lastRequest().hasHeader("x-ms-date"));
    // The refusal has to come before any request is sent, not after reading the reply, so the
    // count must be zero.
    QCOMPARE(elsewhere.requestCount(), 0);

    // A move on the feed's own host is followed.
    world.backend.on(QStringLiteral("GET"), QStringLiteral("/update-canary/runs/r1/appcast.xml"),
                     FakeReply::empty(302).withHeader("Location", "/update-canary/runs/r1/moved.xml"));
    // Holds the installed build, so the "up to date" answer shows that the moved feed was fetched
    // and read.
    world.backend.on(QStringLiteral("GET"), QStringLiteral("/update-canary/runs/r1/moved.xml"),
                     FakeReply::raw(200, feed(item("5"))));
    // value(0) gives an empty string if the check failed and returned an empty list, so the
    // comparison fails cleanly instead of reading out of range.
    QCOMPARE(world.userCheckAlert().value(0), QStringLiteral("You're up to date"));
}

// Only the notes link is turned down; the update itself is still offered.
void TestUpdateFeedEngine::anHttpNotesLinkOpensTheChangelog()
{
    EngineWorld world;
    world.surface = true;
    // Written by hand because item() always adds an https notes link and a short version, and this
    // test needs neither.
    world.serve(feed("<item><sparkle:version>6</sparkle:version>"
                     "<sparkle:releaseNotesLink>http://pellora.app/notes</sparkle:releaseNotesLink></item>"));
    QVERIFY(world.check(false));
    QTRY_VERIFY(world.service->hasPendingUpdate());
    // With no short version in the item, the build stands alone, without brackets.
    QCOMPARE(world.service->pendingVersion(), QStringLiteral("6"));
    world.service->openReleaseNotes();
    // The whole list is compared, so the changelog must be opened once and the plain http link not
    // at all.
    QCOMPARE(world.opened, QList<QUrl>{changelogPage});
}

PELLORA_TEST_GUILESS_MAIN(TestUpdateFeedEngine)
#include "tst_updatefeedengine.moc"
