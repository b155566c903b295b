// The completion bridge on screen over a real application store (in-memory settings, a
// manual clock), with the real route selector deciding what follows it and the analytics
// it sends captured: what it shows as the store changes, both ways on by mouse and by
// keyboard, a press that must do nothing, server text with markup, long texts at the
// smallest window, and hover looks under reduced motion.
#include "harness/AnalyticsCapture.h"
#include "harness/MarkupWalker.h"
#include "harness/TestRegistry.h"

#include "core/AppStateKeys.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "gettingstarted/OnboardingCompletionBridgeViewModel.h"
#include "jobs/APIJobPosting.h"
#include "state/AppState.h"
#include "ui/MotionPreferences.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <memory>

// Drives the bridge's QML in a real window and checks the effect on the store, the route and the
// sent events. A test builds a BridgeStage, fills its store, calls show(), then reads items by
// object name and presses them by mouse or key. A setter on the store goes through the bindings to
// the texts, and a press goes through the view model back to the store, from which the route
// changes. Item lookups need a show() that succeeded. The plugin imports also serve the checklist
// suite, which relies on them being made once for the executable.
Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

const QString kShown = QStringLiteral("onboarding_completion_bridge_shown");
const QString kStartBrowsing = QStringLiteral("onboarding_completion_bridge_start_browsing");
const QString kTourStarted = QStringLiteral("onboarding_completion_bridge_tour_started");

// Builds the posting through the API's JSON parser, so a test sees the values a server reply would
// give. The parsed result is dereferenced at once, so the card must stay one the parser accepts.
JobPosting job(qint64 id, const QString &title, std::optional<qint64> score = std::nullopt,
               const QString &company = QStringLiteral("Northwind"), const QString &location = QStringLiteral("Berlin"))
{
    QJsonObject card{{"id", id},           {"title", title},         {"companyName", company},
                     {"companyId", 1},     {"location", location},   {"jobFunction", "product"}};
    // No score leaves the key out, which differs from a score of 0: the badge reads "Scoring soon"
    // for the first and "0% match" for the second.
    if (score)
        card.insert("matchScore", *score);
    // A fixed UTC time keeps the posting the same on whatever day and in whatever time zone the
    // test runs.
    return JobPosting(*APIJobPosting::fromJson(card), QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
}

// A store that has just finished onboarding (the bridge pending, the tour not taken), and
// the bridge over it in a window.
struct BridgeStage
{
    BridgeStage(QSize size = QSize(1000, 720))
    {
        AppState::Dependencies dependencies;
        // The store gets a plain pointer while the stage keeps ownership, so the settings must
        // outlive the store. Tests also read this object directly to see what was persisted.
        dependencies.userDefaults = defaults.get();
        dependencies.clock = &clock;
        dependencies.completionAuthValidator = [] { return true; };
        store = std::make_unique<AppState>(std::move(dependencies));
        store->setIsOnboarded(true);
        // With this flag pending the route is "completionBridge"; clearing it is what both ways on
        // have in common.
        store->setHasPendingOnboardingCompletionBridge(true);
        // Starts false so that the two ways on can be told apart: browsing turns it true, while
        // the tour leaves it false and leads to "tutorial".
        store->setFeatureTutorialCompleted(false);
        size_ = size;
    }

    // Shows the bridge; false (with the QML warnings) when it did not load.
    bool show()
    {
        // The engine must know where the modules' resources lie before setSource(), or the imports
        // in the stage's QML would not resolve.
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before loading, so that errors in the QML itself are kept as well as later
        // binding warnings. Most tests end by requiring this list to be empty.
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        // Initial properties are applied while the root object is being created, so they have to
        // be set before setSource().
        view.setInitialProperties({{"appState", QVariant::fromValue(store.get())}});
        view.setSource(QUrl::fromLocalFile(QStringLiteral(BRIDGE_STAGE_QML)));
        if (view.status() != QQuickView::Ready)
            return false;
        // The root item takes the window's size, so the size given to the constructor is the one
        // the layouts work with.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size_);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    QQuickItem *root() const { return view.rootObject(); }
    // Searches the whole tree below the root and gives null when no item has the name. The root
    // itself is null until show() has loaded the QML.
    QQuickItem *item(const QString &name) const { return root()->findChild<QQuickItem *>(name); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        // A missing item gives a text that names it, so a failed comparison tells an absent item
        // from a wrong text.
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // The detail line of a readiness row.
    QString detail(const QString &row) const
    {
        QQuickItem *found = item(row);
        // The rows use the same child name, "detail", so the search starts from the row and not
        // from the root.
        QQuickItem *line = found ? found->findChild<QQuickItem *>(QStringLiteral("detail")) : nullptr;
        return line ? line->property("text").toString() : QStringLiteral("<missing %1>").arg(row);
    }
    // Whether a readiness row shows its check.
    bool checkShown(const QString &row) const
    {
        QQuickItem *found = item(row);
        QQuickItem *check = found ? found->findChild<QQuickItem *>(QStringLiteral("check")) : nullptr;
        // isVisible() is the effective visibility: a check inside a hidden parent counts as not
        // shown, and so does a missing one.
        return check && check->isVisible();
    }
    OnboardingCompletionBridgeViewModel *bridge() const
    {
        // Reaches the view model through the QML item that holds it, so a test can call it without
        // going through the buttons.
        return item(QStringLiteral("bridge"))->property("bridge").value<OnboardingCompletionBridgeViewModel *>();
    }
    QString route() const { return root()->property("route").toString(); }
    QPoint centreOf(const QString &name) const
    {
        QQuickItem *found = item(name);
        // Scene coordinates are the window's coordinates here, so the point can go straight to the
        // mouse functions. The item must exist and its centre must lie in the window for a click
        // to reach it.
        return found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint();
    }
    bool inWindow(const QString &name) const
    {
        QQuickItem *found = item(name);
        const QRectF box = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        // The whole box must fit, not just a part: in a window 600 high, a button from y 580 to
        // 620 is not in the window.
        return QRectF(QPointF(0, 0), view.size()).contains(box);
    }
    void click(const QString &name) { QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(name)); }
    void setOnScreen(bool onScreen) { root()->setProperty("onScreen", onScreen); }

    // Members are destroyed in reverse order, so the order here matters: the view with its QML
    // goes before the store it is bound to, and the store goes before the settings and the clock
    // it holds pointers to.
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    AnalyticsCapture analytics;
    QQuickView view;
    QStringList warnings;
    QSize size_;
};

} // namespace

class TestCompletionBridgeScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void showsTheStoreAndRecordsEachShowing();
    void bothWaysOnReachStoreAndRoute_data();
    void bothWaysOnReachStoreAndRoute();
    void aBridgeOffScreenActsOnNothing();
    void markupInAPreviewedJobShowsAsText();
    void longTextsAtTheSmallestWindow();
    void theContentStaysNarrowInAWideWindow();
    void hoverLooksChangeAtOnceUnderReducedMotion();
    void aSettledBridgeDrawsNoFrame_data();
    void aSettledBridgeDrawsNoFrame();
    void everyTextStaysInsideItsBlock_data();
    void everyTextStaysInsideItsBlock();
};

void TestCompletionBridgeScreen::initTestCase()
{
    // The motion preference and anything else reaching the standard settings stay in memory.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

// Qt Test runs this after each test and each data row, failed ones included. A reduced-motion
// setting therefore does not reach the next test, even when a check returned early.
void TestCompletionBridgeScreen::cleanup()
{
    MotionPreferences::shared().followDesktop();
}

void TestCompletionBridgeScreen::showsTheStoreAndRecordsEachShowing()
{
    BridgeStage stage;
    stage.store->setOnboardingPreviewFavoriteJobs({job(1, QStringLiteral("Staff PM"), 0)});
    // Job 1 is in both lists on purpose. The lists hold three entries but two different jobs, so
    // the count expected below is 2.
    stage.store->setOnboardingPreviewTopJobs({job(2, QStringLiteral("Data Lead")), job(1, QStringLiteral("Staff PM"), 0)});
    stage.store->setHasResumeUpload(true);
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));

    // Waits, as the event may come after the window is exposed. The later checks of this count do
    // not wait, so they need this one to have settled first.
    QTRY_COMPARE(stage.analytics.eventsNamed(kShown).size(), 1);
    const QVariantMap shown = stage.analytics.eventsNamed(kShown).constFirst().properties;
    QCOMPARE(shown.value("preview_job_count"), QVariant(2));
    QCOMPARE(shown.value("has_resume_upload"), QVariant(true));
    QCOMPARE(shown.value("pending_server_completion"), QVariant(false));
    QCOMPARE(shown.value("onboarding_session_id"), QVariant(stage.store->onboardingSessionId()));
    QVERIFY(!shown.contains("step"));

    QCOMPARE(stage.text("onboarding.bridge.jobTitle"), QStringLiteral("Staff PM"));
    QCOMPARE(stage.text("onboarding.bridge.jobCompany"), QStringLiteral("Northwind"));
    QCOMPARE(stage.text("onboarding.bridge.jobLocation"), QStringLiteral("Berlin"));
    QCOMPARE(stage.text("onboarding.bridge.jobFunction"), QStringLiteral("Product"));
    // A score of 0 is a real score and must not be taken for a missing one.
    QCOMPARE(stage.text("onboarding.bridge.matchBadge"), QStringLiteral("0% match"));
    QCOMPARE(stage.detail("onboarding.bridge.liveJobs"), QStringLiteral("2 matches loaded"));
    QCOMPARE(stage.detail("onboarding.bridge.resume"), QStringLiteral("Uploaded and ready"));
    // Alerts skipped: nothing is set up, and the row shows no check.
    QCOMPARE(stage.detail("onboarding.bridge.alerts"), QStringLiteral("Not set up: new matches wait in New Jobs"));
    QVERIFY(!stage.checkShown("onboarding.bridge.alerts"));
    QVERIFY(stage.checkShown("onboarding.bridge.resume"));

    // The panels follow the store at once.
    stage.store->setOnboardingPreviewFavoriteJobs({});
    // With no favorites left, the preview falls back to the first top job, which was made without
    // a score. The comparison does not wait, so the change has to arrive within the setter's own
    // call.
    QCOMPARE(stage.text("onboarding.bridge.jobTitle"), QStringLiteral("Data Lead"));
    QCOMPARE(stage.text("onboarding.bridge.matchBadge"), QStringLiteral("Scoring soon"));
    stage.store->setResumeIsAnalyzing(true);
    QCOMPARE(stage.detail("onboarding.bridge.resume"), QStringLiteral("Match scoring is running"));
    stage.store->setHasChosenOnboardingAlerts(true);
    QCOMPARE(stage.detail("onboarding.bridge.alerts"), QStringLiteral("New matches, on your other devices"));
    QVERIFY(stage.checkShown("onboarding.bridge.alerts"));
    stage.store->modifyPreferences([](JobPreferences &p) { p.notificationsFavoritesOnly = true; });
    QCOMPARE(stage.detail("onboarding.bridge.alerts"), QStringLiteral("Favorites only, on your other devices"));
    stage.store->setOnboardingPreviewTopJobs({});
    QCOMPARE(stage.detail("onboarding.bridge.liveJobs"), QStringLiteral("Inbox ready to refresh"));
    // With both lists empty there is no job to preview: the title is hidden, and the count line
    // changes its wording in place of showing 0.
    QVERIFY(!stage.item("onboarding.bridge.jobTitle")->isVisible());
    // Changes to the store while the bridge is up are not a new showing.
    QCOMPARE(stage.analytics.eventsNamed(kShown).size(), 1);

    // Shown again later: recorded again, with what it shows then.
    stage.setOnScreen(false);
    stage.setOnScreen(true);
    QCOMPARE(stage.analytics.eventsNamed(kShown).size(), 2);
    // The count is taken anew at each showing: 2 the first time, 0 now that both lists are empty.
    QCOMPARE(stage.analytics.eventsNamed(kShown).constLast().properties.value("preview_job_count"), QVariant(0));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestCompletionBridgeScreen::bothWaysOnReachStoreAndRoute_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("event");

    QTest::newRow("start browsing, clicked") << "onboarding.bridge.startBrowsing" << false << "mainShell" << kStartBrowsing;
    // The keyboard starts on "Start browsing": Return alone browses.
    QTest::newRow("start browsing, Return") << "onboarding.bridge.startBrowsing" << true << "mainShell" << kStartBrowsing;
    QTest::newRow("take tour, clicked") << "onboarding.bridge.tour" << false << "tutorial" << kTourStarted;
    QTest::newRow("take tour, Tab and Return") << "onboarding.bridge.tour" << true << "tutorial" << kTourStarted;
}

void TestCompletionBridgeScreen::bothWaysOnReachStoreAndRoute()
{
    QFETCH(QString, button);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, route);
    QFETCH(QString, event);

    BridgeStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QCOMPARE(stage.route(), QStringLiteral("completionBridge"));
    // Focus arrives some time after the window is exposed. A key sent before that would not reach
    // the button.
    QTRY_VERIFY(stage.item("onboarding.bridge.startBrowsing")->hasActiveFocus());

    if (byKeyboard) {
        if (button == u"onboarding.bridge.tour")
            QTest::keyClick(&stage.view, Qt::Key_Tab);
        // Checked before Return is sent, so that a wrong tab order fails here and not as a
        // puzzling wrong route.
        QVERIFY(stage.item(button)->hasActiveFocus());
        QTest::keyClick(&stage.view, Qt::Key_Return);
    } else {
        stage.click(button);
    }

    QCOMPARE(stage.route(), route);
    QVERIFY(!stage.store->hasPendingOnboardingCompletionBridge());
    // Browsing counts the tutorial as completed, so the route goes to the main shell; taking the
    // tour must leave it open.
    QCOMPARE(stage.store->featureTutorialCompleted(), route == u"mainShell");
    // The cleared flag must reach the settings too, since a store made from them later would
    // otherwise find the bridge still pending.
    QCOMPARE(stage.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()), false);
    QCOMPARE(stage.analytics.eventsNamed(event).size(), 1);
    QVERIFY(!stage.analytics.eventsNamed(event).constFirst().properties.contains("step"));

    // The screen stays up while the route fades it out: a second press, of either button,
    // changes nothing and sends nothing.
    stage.click(QStringLiteral("onboarding.bridge.startBrowsing"));
    stage.click(QStringLiteral("onboarding.bridge.tour"));
    QCOMPARE(stage.route(), route);
    QCOMPARE(stage.store->featureTutorialCompleted(), route == u"mainShell");
    // The two clicks above press both buttons whichever was used first. After "Start browsing",
    // for example, the counts must stay at 1 and 0.
    QCOMPARE(stage.analytics.eventsNamed(kStartBrowsing).size(), event == kStartBrowsing ? 1 : 0);
    QCOMPARE(stage.analytics.eventsNamed(kTourStarted).size(), event == kTourStarted ? 1 : 0);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestCompletionBridgeScreen::aBridgeOffScreenActsOnNothing()
{
    BridgeStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.setOnScreen(false);
    // Called on the view model directly, so the refusal is shown to lie there and not just in
    // buttons that cannot be pressed.
    stage.bridge()->startBrowsing();
    stage.bridge()->takeTour();
    QVERIFY(stage.store->hasPendingOnboardingCompletionBridge());
    QCOMPARE(stage.route(), QStringLiteral("completionBridge"));
    QVERIFY(stage.analytics.eventsNamed(kStartBrowsing).isEmpty());
    QVERIFY(stage.analytics.eventsNamed(kTourStarted).isEmpty());
}

void TestCompletionBridgeScreen::markupInAPreviewedJobShowsAsText()
{
    BridgeStage stage;
    const QString title = QStringLiteral("<b>Lead</b> <a href=\"https://evil.example\">PM</a> <img src=x>");
    stage.store->setOnboardingPreviewTopJobs({job(9, title, 91, QStringLiteral("<i>Acme</i> &amp; Co"),
                                                 QStringLiteral("<font color=red>Paris</font>"))});
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));

    // The text property returns the source string whatever format the item draws it in. This shows
    // that nothing was stripped or escaped; the walk below looks at the items themselves.
    QCOMPARE(stage.text("onboarding.bridge.jobTitle"), title);
    QCOMPARE(stage.text("onboarding.bridge.matchBadge"), QStringLiteral("91% match"));
    const QStringList found = MarkupWalker::findings(stage.root());
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

void TestCompletionBridgeScreen::longTextsAtTheSmallestWindow()
{
    BridgeStage stage(QSize(900, 600));
    // 51 characters repeated 8 times make 408, far more than two lines of the title can hold.
    const QString longWords = QStringLiteral("Principal Product Manager for Platform Reliability ").repeated(8);
    stage.store->setOnboardingPreviewFavoriteJobs(
        {job(3, longWords, 77, QStringLiteral("Company ").repeated(30), QStringLiteral("Somewhere, ").repeated(30))});
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));

    QQuickItem *title = stage.item("onboarding.bridge.jobTitle");
    // Truncation is known once the layout has given the title its width, hence the wait. Two lines
    // and truncated together mean that the title wraps once and is then cut.
    QTRY_VERIFY(title->property("truncated").toBool());
    QCOMPARE(title->property("lineCount").toInt(), 2);
    for (const char *oneLine : {"onboarding.bridge.jobCompany", "onboarding.bridge.jobLocation"}) {
        QQuickItem *line = stage.item(QString::fromLatin1(oneLine));
        QCOMPARE(line->property("lineCount").toInt(), 1);
        QVERIFY(line->property("truncated").toBool());
    }

    // Both buttons can be reached: the keyboard brings each into the window.
    QTRY_VERIFY(stage.item("onboarding.bridge.startBrowsing")->hasActiveFocus());
    // Waits because scrolling the focused button into view may take some frames.
    QTRY_VERIFY(stage.inWindow("onboarding.bridge.startBrowsing"));
    QTest::keyClick(&stage.view, Qt::Key_Tab);
    QVERIFY(stage.item("onboarding.bridge.tour")->hasActiveFocus());
    QTRY_VERIFY(stage.inWindow("onboarding.bridge.tour"));
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QCOMPARE(stage.route(), QStringLiteral("tutorial"));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestCompletionBridgeScreen::theContentStaysNarrowInAWideWindow()
{
    BridgeStage stage(QSize(1400, 900));
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QQuickItem *readiness = stage.item("onboarding.bridge.readiness");
    QQuickItem *firstMatch = stage.item("onboarding.bridge.firstMatch");
    // Two equal panels and a gap of 16 fill 760, so each is (760 - 16) / 2 = 372 wide.
    QTRY_COMPARE(readiness->width() + 16 + firstMatch->width(), 760.0);
    QCOMPARE(readiness->width(), firstMatch->width());
    const qreal left = readiness->mapToScene(QPointF(0, 0)).x();
    // The content is centred: (1400 - 760) / 2 = 320 on the left, and the same remains on the
    // right.
    QCOMPARE(left, (1400 - 760) / 2.0);
}

void TestCompletionBridgeScreen::hoverLooksChangeAtOnceUnderReducedMotion()
{
    // Set before the stage exists, so the QML is created with the preference already in force.
    MotionPreferences::shared().setReduceMotion(true);
    BridgeStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QQuickItem *tour = stage.item("onboarding.bridge.tour");
    QQuickItem *label = nullptr;
    for (QQuickItem *text : tour->findChildren<QQuickItem *>()) {
        if (text->property("text").toString() == u"Take tour")
            label = text;
    }
    QVERIFY(label);

    // Compares packed 8-bit values, since two QColor objects can differ in how they store the same
    // colour.
    const auto colour = [label] { return label->property("color").value<QColor>().rgba(); };
    // Must be read before the pointer reaches the button.
    const QRgb resting = colour();

    // The look is the hovered one as soon as the button knows it is hovered, and the
    // resting one as soon as it knows it is not. (A move to where the pointer already is
    // is no move: it starts from a corner.)
    QTest::mouseMove(&stage.view, QPoint(5, 5));
    QTest::mouseMove(&stage.view, stage.centreOf("onboarding.bridge.tour"));
    QTRY_VERIFY(tour->property("hovered").toBool());
    // No waiting here or in the next check: a colour still fading would be caught between the two
    // looks.
    QVERIFY(colour() != resting);
    QCOMPARE(colour(), tour->property("labelColor").value<QColor>().rgba());
    QTest::mouseMove(&stage.view, QPoint(5, 5));
    QTRY_VERIFY(!tour->property("hovered").toBool());
    QCOMPARE(colour(), resting);
}

void TestCompletionBridgeScreen::aSettledBridgeDrawsNoFrame_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("with motion") << false;
    QTest::newRow("reduced motion") << true;
}

// Once its arrival and the pointer's visit are over, the bridge draws no frame: a pulse or
// a hover fade that never ends would keep the window drawing. Under reduced motion the
// orb never breathes at all.
void TestCompletionBridgeScreen::aSettledBridgeDrawsNoFrame()
{
    QFETCH(bool, reduceMotion);
    MotionPreferences::shared().setReduceMotion(reduceMotion);
    BridgeStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QQuickItem *orb = stage.item("onboarding.bridge.orb");
    QVERIFY(orb);
    // Under reduced motion the pulse must be absent at once; the wait below would also accept one
    // that ended late.
    if (reduceMotion)
        QVERIFY(!orb->property("showingPulse").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!orb->property("showingPulse").toBool(), 10000);

    // Visits both buttons so that their hover fades have run and had to end before the frames are
    // counted.
    for (const QString &button : {QStringLiteral("onboarding.bridge.startBrowsing"), QStringLiteral("onboarding.bridge.tour")}) {
        QTest::mouseMove(&stage.view, stage.centreOf(button));
        QTRY_VERIFY(stage.item(button)->property("hovered").toBool());
    }
    QTest::mouseMove(&stage.view, QPoint(5, 5));
    QTRY_VERIFY(!stage.item("onboarding.bridge.tour")->property("hovered").toBool());

    // Quiet stretches are awaited, so that a slow machine finishing a fade still passes;
    // an animation without end never gives one.
    std::atomic<int> frames = 0;
    // With a threaded render loop frameSwapped is emitted on the render thread, and the direct
    // connection runs the counter there. That is why the counter is atomic.
    const QMetaObject::Connection counting = QObject::connect(
        &stage.view, &QQuickWindow::frameSwapped, &stage.view, [&frames] { ++frames; }, Qt::DirectConnection);
    const bool quiet = QTest::qWaitFor(
        [&frames] {
            // Each try counts afresh. With 3 frames in the first 400 ms and none in the next, the
            // second try ends the wait; a steady animation fails each try until the 15 seconds are
            // over.
            frames = 0;
            QTest::qWait(400);
            return frames == 0;
        },
        15000);
    // The counter is a local that goes before the stage does, so a late frame must not be able to
    // reach it. It also keeps the number in the message below still.
    QObject::disconnect(counting);
    QVERIFY2(quiet, qPrintable(QStringLiteral("%1 frames in the last 400 ms").arg(int(frames))));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestCompletionBridgeScreen::everyTextStaysInsideItsBlock_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title"); // empty: no job to preview

    const QString twoLines = QStringLiteral("Senior Staff Product Manager, Payments Infrastructure and Risk");
    QTest::newRow("default window, one-line title") << QSize(1200, 745) << QStringLiteral("Lead Operations Lead");
    QTest::newRow("default window, two-line title") << QSize(1200, 745) << twoLines;
    QTest::newRow("smallest window, long title") << QSize(900, 600) << twoLines.repeated(4);
    QTest::newRow("wide window, two-line title") << QSize(1600, 1000) << twoLines;
    // The empty title makes the test set no job at all, so the layout without a preview is
    // measured too.
    QTest::newRow("smallest window, no job") << QSize(900, 600) << QString();
}

// Texts whose height follows their width (a wrapping title, wrapping notes) must leave
// room for what comes after them: every shown text lies inside each block that holds it,
// so nothing is drawn over the badges, the next row or the panel's edge.
void TestCompletionBridgeScreen::everyTextStaysInsideItsBlock()
{
    QFETCH(QSize, size);
    QFETCH(QString, title);

    BridgeStage stage(size);
    if (!title.isEmpty()) {
        stage.store->setOnboardingPreviewFavoriteJobs(
            {job(4, title, 56, QStringLiteral("Nimbus Cloud"), QStringLiteral("New York, NY"))});
    }
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QQuickItem *bridge = stage.item("bridge");
    QTRY_VERIFY(stage.item("onboarding.bridge.startBrowsing")->hasActiveFocus());
    QTest::qWait(0); // the layouts' polish after the first frame

    QStringList spills;
    // Boxes are taken in scene coordinates, so a text can be compared with a holder several levels
    // above it.
    const auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (QQuickItem *text : bridge->findChildren<QQuickItem *>()) {
        // Matched by class name because QQuickText is not in Qt's public headers; types derived
        // from it match as well.
        if (!text->inherits("QQuickText") || !text->isVisible() || text->property("text").toString().isEmpty())
            continue;
        // Half a pixel comes off each side so that fractional layout positions do not count as
        // spills. In a holder 100 wide, a text ending at 100.4 shrinks to 99.9 and passes, while
        // one ending at 101 is reported.
        const QRectF own = box(text).adjusted(0.5, 0.5, -0.5, -0.5);
        for (QQuickItem *holder = text->parentItem(); holder && holder != bridge; holder = holder->parentItem()) {
            // Content may be larger than the flickable that scrolls it, so the climb ends there. A
            // holder without a width has no box to compare with and ends it too.
            if (holder->inherits("QQuickFlickable") || holder->width() <= 0)
                break; // the scrolled content's own box
            if (!box(holder).contains(own)) {
                // The three texts go in with one arg() call, which fills the places in a single
                // pass, so a percent sign in a title cannot be taken for a placeholder.
                spills << QStringLiteral("\"%1\" (%2) leaves its %3")
                              .arg(text->property("text").toString().left(40), QStringLiteral("%1,%2 %3x%4")
                                   .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height()),
                                   QString::fromLatin1(holder->metaObject()->className()));
                // The nearest block that is left is enough; the blocks further out would report
                // the same text again.
                break;
            }
        }
    }
    // Spills are gathered over the whole bridge first, so one run lists them together.
    QVERIFY2(spills.isEmpty(), qPrintable(spills.join('\n')));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

PELLORA_TEST_QUICK_MAIN(TestCompletionBridgeScreen)
#include "tst_completionbridgescreen.moc"
