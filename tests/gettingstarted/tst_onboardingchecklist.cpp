// The getting-started checklist on screen over a real application store, hosted as the main
// window hosts it, with the analytics it sends captured and its network import over the
// loopback backend: what the pill and the card show at each stage, each task's Go, the step
// events (only for flags turning true while the panel is displayed), skipping and "Show
// Onboarding", the forced panel of a finished list, the import sheet, and the keyboard.
#include "harness/TestRegistry.h"
#include "harness/TestStore.h"
#include "shell/AppDriver.h"

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "gettingstarted/OnboardingChecklistModel.h"
#include "net/ClientFixture.h"
#include "network/NetworkImportController.h"
#include "state/AppState.h"
#include "ui/MotionPreferences.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>

// The QML modules are imported once for the executable, by the bridge suite.

namespace {

const QString kStepCompleted = QStringLiteral("onboarding_v2_step_completed");
const QString kCompleted = QStringLiteral("onboarding_v2_completed");
const QString kDeepLink = QStringLiteral("onboarding_v2_deep_link_tapped");
const QString kVault = QStringLiteral("/api/linkedin/import/connections-vault");

// The six flags, in the list's order, set as its tasks would be done.
void complete(AppState &store, int step)
{
    switch (step) {
    case 1: store.recordInboxVisited(); break;
    case 2: store.recordPreferencesChanged(); break;
    case 3: store.recordFirstJobActionTaken(); break;
    case 4: store.recordCommandPaletteUsed(); break;
    case 5: store.recordCompanyStarred(); break;
    case 6: store.recordNetworkContactsImported(); break;
    }
}

// The ids of the six steps, in the list's order.
const QStringList kSteps{"browse_inbox", "customize_preferences", "take_first_action",
                         "command_palette", "star_company", "import_linkedin"};

// Empty when each item has a size, lies across `within`'s width and overlaps none of the
// others; else where they lie.
QString layoutFault(const QList<QQuickItem *> &items, QQuickItem *within)
{
    QList<QRectF> boxes;
    bool fault = false;
    for (QQuickItem *item : items) {
        const QRectF box = item->mapRectToItem(within, QRectF(0, 0, item->width(), item->height()));
        fault = fault || item->width() < 1 || item->height() < 1 || box.left() < -0.5 || box.right() > within->width() + 0.5;
        for (const QRectF &other : std::as_const(boxes))
            fault = fault || box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other);
        boxes << box;
    }
    if (!fault)
        return {};
    QStringList out;
    for (int i = 0; i < items.size(); ++i)
        out << QStringLiteral("%1 at %2,%3 %4x%5").arg(items.at(i)->objectName()).arg(boxes.at(i).x()).arg(boxes.at(i).y())
                   .arg(boxes.at(i).width()).arg(boxes.at(i).height());
    return out.join(QStringLiteral("; ")) + QStringLiteral(" across %1").arg(within->width());
}

// A signed-in account's store (no task done, not skipped) and the checklist over it in a
// window, as the main window hosts it.
struct ChecklistStage
{
    ChecklistStage()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        store = makeTestStore(client.client.get(), defaults.get(), &clock);
        checklist = std::make_unique<OnboardingChecklistModel>();
        checklist->setNetworkClient(client.client.get());
        QQmlEngine::setObjectOwnership(checklist.get(), QQmlEngine::CppOwnership);
    }

    // Shows the panel; false (with the QML warnings) when it did not load.
    bool show()
    {
        checklist->setStore(store.get());
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        view.setInitialProperties({{"checklist", QVariant::fromValue(checklist.get())}});
        view.setSource(QUrl::fromLocalFile(QStringLiteral(CHECKLIST_STAGE_QML)));
        if (view.status() != QQuickView::Ready)
            return false;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(900, 700);
        view.show();
        checklist->setShown(true);
        return QTest::qWaitForWindowExposed(&view);
    }

    QQuickItem *root() const { return view.rootObject(); }
    QQuickItem *panel() const { return root()->property("panel").value<QQuickItem *>(); }
    QQuickItem *item(const QString &name) const
    {
        return AppDriver::shownItemNamed(panel(), name);
    }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // The Go button of a step, by its identifier; null when the row shows none.
    QQuickItem *goOf(const QString &step) const
    {
        QQuickItem *row = item(QStringLiteral("onboarding.panel.step.") + step);
        QQuickItem *go = row ? AppDriver::shownItemNamed(row, QStringLiteral("go")) : nullptr;
        return go && go->isVisible() ? go : nullptr;
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void click(const QString &name) { click(item(name)); }
    // Opens the card and the step's sub-tasks.
    void openStep(const QString &step)
    {
        if (!checklist->isExpanded())
            click(QStringLiteral("onboarding.panel.pill"));
        QTRY_VERIFY(shows(QStringLiteral("onboarding.panel.card")));
        QQuickItem *card = item(QStringLiteral("onboarding.panel.card"));
        QTRY_COMPARE(card->scale(), 1.0);
        QTRY_COMPARE(card->opacity(), 1.0);
        QQuickItem *row = item(QStringLiteral("onboarding.panel.step.") + step);
        QVERIFY(row);
        if (!row->property("isExpanded").toBool()) {
            // Scrolled into the card's list first, as a person would before clicking it.
            QQuickItem *list = item(QStringLiteral("onboarding.panel.steps"));
            const qreal top = row->mapToItem(list, QPointF(0, 0)).y();
            const qreal bottom = std::max(0.0, list->property("contentHeight").toReal() - list->height());
            list->setProperty("contentY", std::clamp(list->property("contentY").toReal() + top, 0.0, bottom));
            click(AppDriver::shownItemNamed(row, QStringLiteral("header")));
        }
        QTRY_VERIFY(AppDriver::shownItemNamed(row, QStringLiteral("subTasks")));
        // Opened all the way, then scrolled on until the whole row shows, as a person would
        // before pressing its Go.
        QTRY_COMPARE(AppDriver::shownItemNamed(row, QStringLiteral("subTasks"))->opacity(), 1.0);
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(&view));
        QQuickItem *list = item(QStringLiteral("onboarding.panel.steps"));
        const qreal overflow = row->mapToItem(list, QPointF(0, row->height())).y() - list->height();
        if (overflow > 0) {
            const qreal bottom = std::max(0.0, list->property("contentHeight").toReal() - list->height());
            list->setProperty("contentY", std::clamp(list->property("contentY").toReal() + overflow, 0.0, bottom));
        }
    }
    QList<AnalyticsCapture::Event> events(const QString &name) const { return client.eventsNamed(name); }
    QStringList completedSteps() const
    {
        QStringList steps;
        for (const AnalyticsCapture::Event &event : events(kStepCompleted))
            steps << event.properties.value("step").toString();
        return steps;
    }

    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    std::unique_ptr<OnboardingChecklistModel> checklist;
    QQuickView view;
    QStringList warnings;
};

} // namespace

class TestOnboardingChecklist : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pillAndCardShowTheProgress_data();
    void pillAndCardShowTheProgress();
    void theCardAndTheSheetAreMadeWhenFirstWanted();
    void goRecordsItsStepAndTarget_data();
    void goRecordsItsStepAndTarget();
    void goOfTheCommandPaletteCompletesTheStepAtOnce();
    void onlyFlagsTurningTrueWhileDisplayedAreReported();
    void theChangeThatFinishesTheListStillReportsIt();
    void skipAndShowOnboarding();
    void aFinishedListForcedShowsItsEnd();
    void importClosedWithoutImportingChangesNothing();
    void anImportThatStoresConnectionsCompletesTheStep();
    void theKeyboardReachesEveryControl();
    void rowsChangedWhileClosedAreLaidOutWhenOpened_data();
    void rowsChangedWhileClosedAreLaidOutWhenOpened();
    void subTasksDropInAndGoBackUp_data();
    void subTasksDropInAndGoBackUp();
};

void TestOnboardingChecklist::initTestCase()
{
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

void TestOnboardingChecklist::pillAndCardShowTheProgress_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("count");
    QTest::newRow("a new account") << 0 << "0/6 complete" << 0.0 << "0/6";
    QTest::newRow("half way: half a ring") << 3 << "3/6 complete" << 0.5 << "3/6";
    QTest::newRow("one short") << 5 << "5/6 complete" << 5 / 6.0 << "5/6";
}

void TestOnboardingChecklist::pillAndCardShowTheProgress()
{
    QFETCH(int, done);
    QFETCH(QString, pill);
    QFETCH(double, progress);
    QFETCH(QString, count);
    ChecklistStage stage;
    for (int step = 1; step <= done; ++step)
        complete(*stage.store, step);
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));

    // The pill first, with its ring in the accent colour.
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QVERIFY(!stage.shows("onboarding.panel.card"));
    QCOMPARE(stage.text("onboarding.panel.pill-text"), pill);
    QQuickItem *ring = stage.item("onboarding.panel.pill-ring");
    QCOMPARE(ring->property("progress").toDouble(), progress);
    QCOMPARE(ring->property("complete").toBool(), false);

    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.card"));
    QCOMPARE(stage.events("onboarding_v2_panel_expanded").size(), 1);
    QCOMPARE(stage.text("onboarding.panel.title"), QStringLiteral("Getting Started"));
    QVERIFY(stage.shows("onboarding.panel.subtitle"));
    QVERIFY(stage.shows("onboarding.panel.skip"));
    QVERIFY(!stage.shows("onboarding.panel.hint"));
    QCOMPARE(stage.text("onboarding.panel.count"), count);
    // The card holds the pointer: a click on its text does not reach the screen beneath.
    stage.click(QStringLiteral("onboarding.panel.title"));
    QCOMPARE(stage.root()->property("clicksBeneath").toInt(), 0);
    QCOMPARE(stage.item("onboarding.panel.card-ring")->property("progress").toDouble(), progress);
    // Done steps show a check and no Go; open ones their number.
    const QStringList ids{"browse_inbox", "customize_preferences", "take_first_action",
                          "command_palette", "star_company", "import_linkedin"};
    for (int i = 0; i < ids.size(); ++i) {
        QQuickItem *row = stage.item(QStringLiteral("onboarding.panel.step.") + ids.at(i));
        QVERIFY(row);
        QCOMPARE(row->property("isComplete").toBool(), i < done);
        QCOMPARE(row->property("stepNumber").toInt(), i + 1);
    }

    // Closing an unfinished, unforced card leaves the pill.
    stage.click(QStringLiteral("onboarding.panel.close"));
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QTRY_VERIFY(!stage.shows("onboarding.panel.card"));
    QVERIFY(stage.checklist->isPresented());
    QCOMPARE(stage.events("onboarding_v2_panel_collapsed").size(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// The panel starts as the pill alone: the card is made at the first opening, closed, so that
// opening fades and grows it in as every later one does; a close keeps it (hidden, its steps
// closed again) for the next opening. The import sheet is made when an import is first
// presented, and opens then.
void TestOnboardingChecklist::theCardAndTheSheetAreMadeWhenFirstWanted()
{
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QVERIFY(!stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.card")));
    QVERIFY(!stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.import-sheet")));
    QVERIFY(stage.panel()->property("animates").toBool());

    stage.click(QStringLiteral("onboarding.panel.pill"));
    auto *card = stage.panel()->findChild<QQuickItem *>(QStringLiteral("onboarding.panel.card"));
    QVERIFY(card);
    QVERIFY2(card->opacity() < 1 && card->scale() < 1, "the first opening starts from the closed card");
    QList<qreal> opacities;
    QObject::connect(card, &QQuickItem::opacityChanged, card, [&opacities, card] { opacities << card->opacity(); });
    QTRY_COMPARE(card->opacity(), 1.0);
    QTRY_COMPARE(card->scale(), 1.0);
    QVERIFY2(std::any_of(opacities.cbegin(), opacities.cend(), [](qreal o) { return o > 0 && o < 1; }),
             "the card fades in");
    // The open panel is the card: its corner margins are the host's.
    QCOMPARE(stage.panel()->width(), card->width());

    stage.openStep(QStringLiteral("browse_inbox"));
    stage.click(QStringLiteral("onboarding.panel.close"));
    QTRY_VERIFY(!stage.shows("onboarding.panel.card"));
    QCOMPARE(stage.panel()->findChild<QQuickItem *>(QStringLiteral("onboarding.panel.card")), card);
    QVERIFY(stage.panel()->width() < card->width());
    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.card"));
    QCOMPARE(stage.item(QStringLiteral("onboarding.panel.card")), card);
    // Kept, the card still shows its steps all closed again, none seen closing as it comes in.
    QQuickItem *opened = stage.item(QStringLiteral("onboarding.panel.step.browse_inbox"));
    QVERIFY(!opened->property("isExpanded").toBool());
    QVERIFY(!opened->findChild<QQuickItem *>(QStringLiteral("subTasks"))->isVisible());
    QVERIFY(!stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.import-sheet")));

    stage.openStep(QStringLiteral("import_linkedin"));
    stage.click(stage.goOf(QStringLiteral("import_linkedin")));
    auto *sheet = stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.import-sheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("controller").value<QObject *>(), stage.checklist->importController());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::goRecordsItsStepAndTarget_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("subTask");
    QTest::newRow("inbox") << "browse_inbox" << "newJobs" << "Open New Jobs";
    // The job functions card lives in the settings screen.
    QTest::newRow("preferences") << "customize_preferences" << "settings" << "Choose your job functions";
    QTest::newRow("companies") << "star_company" << "companyAll" << "Browse the Companies tab";
}

void TestOnboardingChecklist::goRecordsItsStepAndTarget()
{
    QFETCH(QString, step);
    QFETCH(QString, target);
    QFETCH(QString, subTask);
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.openStep(step);
    QQuickItem *row = stage.item(QStringLiteral("onboarding.panel.step.") + step);
    QCOMPARE(AppDriver::shownItemNamed(AppDriver::shownItemNamed(row, QStringLiteral("subTask.0")), QStringLiteral("title"))->property("text").toString(),
             subTask);

    stage.click(stage.goOf(step));
    QCOMPARE(stage.events(kDeepLink).size(), 1);
    const QVariantMap sent = stage.events(kDeepLink).constFirst().properties;
    QCOMPARE(sent.value("step").toString(), step);
    QCOMPARE(sent.value("target").toString(), target);
    QCOMPARE(stage.root()->property("sections").toStringList(), QStringList{target});
    // The panel marks nothing done and stays open.
    QVERIFY(stage.completedSteps().isEmpty());
    QVERIFY(stage.checklist->isExpanded());
    QVERIFY(stage.goOf(step));
}

void TestOnboardingChecklist::goOfTheCommandPaletteCompletesTheStepAtOnce()
{
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    // The first action has nowhere to go: no Go.
    stage.openStep(QStringLiteral("take_first_action"));
    QVERIFY(!stage.goOf(QStringLiteral("take_first_action")));

    stage.openStep(QStringLiteral("command_palette"));
    QQuickItem *row = stage.item(QStringLiteral("onboarding.panel.step.command_palette"));
    QCOMPARE(AppDriver::shownItemNamed(AppDriver::shownItemNamed(row, QStringLiteral("subTask.0")), QStringLiteral("title"))->property("text").toString(),
             QStringLiteral("Press Ctrl+K"));
    stage.click(stage.goOf(QStringLiteral("command_palette")));
    QCOMPARE(stage.root()->property("paletteToggles").toInt(), 1);
    // The deep link first, then the step the palette's opening completed.
    QStringList order;
    for (const AnalyticsCapture::Event &event : stage.client.events)
        if (event.name.startsWith(u"onboarding_v2_"))
            order << event.name;
    QCOMPARE(order, (QStringList{"onboarding_v2_panel_expanded", kDeepLink, kStepCompleted}));
    QCOMPARE(stage.completedSteps(), QStringList{"command_palette"});
    QTRY_VERIFY(!stage.goOf(QStringLiteral("command_palette")));
    QVERIFY(row->property("isExpanded").toBool()); // the row keeps its expansion
    // The pill, hidden behind the open card, counts it for when the card closes.
    QCOMPARE(stage.panel()->findChild<QQuickItem *>(QStringLiteral("onboarding.panel.pill-text"))->property("text").toString(),
             QStringLiteral("1/6 complete"));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::onlyFlagsTurningTrueWhileDisplayedAreReported()
{
    ChecklistStage stage;
    complete(*stage.store, 1); // found when the panel appears
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QVERIFY(stage.completedSteps().isEmpty());

    complete(*stage.store, 2);
    QCOMPARE(stage.completedSteps(), QStringList{"customize_preferences"});
    complete(*stage.store, 2); // a second record changes nothing
    QCOMPARE(stage.completedSteps().size(), 1);

    // Set while the window does not show the panel: never reported, not even later.
    stage.checklist->setShown(false);
    complete(*stage.store, 5);
    stage.checklist->setShown(true);
    QCOMPARE(stage.completedSteps(), QStringList{"customize_preferences"});
    QCOMPARE(stage.text("onboarding.panel.pill-text"), QStringLiteral("3/6 complete"));

    // Set while skipped (the panel is gone): nothing either, and a hidden panel acts on nothing.
    stage.store->skipOnboardingV2();
    QTRY_VERIFY(!stage.panel());
    stage.checklist->expand();
    stage.checklist->go(0);
    complete(*stage.store, 4);
    QVERIFY(stage.events(kDeepLink).isEmpty());
    QVERIFY(stage.events("onboarding_v2_panel_expanded").isEmpty());
    QCOMPARE(stage.completedSteps(), QStringList{"customize_preferences"});

    // A flag turning false sends nothing.
    stage.store->setIsOnboardingPanelForceShown(true);
    QTRY_VERIFY(stage.panel());
    stage.store->setHasStarredCompany(false);
    QCOMPARE(stage.completedSteps(), QStringList{"customize_preferences"});
    QVERIFY(stage.events(kCompleted).isEmpty());
}

void TestOnboardingChecklist::theChangeThatFinishesTheListStillReportsIt()
{
    ChecklistStage stage;
    for (int step = 1; step <= 5; ++step)
        complete(*stage.store, step);
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QTRY_VERIFY(stage.panel());

    // The sixth flag removes the unforced panel, and is still reported with the whole list.
    complete(*stage.store, 6);
    QCOMPARE(stage.completedSteps(), QStringList{"import_linkedin"});
    QCOMPARE(stage.events(kCompleted).size(), 1);
    QVERIFY(!stage.checklist->isPresented());
    QTRY_VERIFY(!stage.panel());
}

void TestOnboardingChecklist::skipAndShowOnboarding()
{
    ChecklistStage stage;
    complete(*stage.store, 1);
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.skip"));
    stage.click(QStringLiteral("onboarding.panel.skip"));
    QCOMPARE(stage.events("onboarding_v2_skipped").size(), 1);
    QVERIFY(stage.store->hasSkippedOnboardingV2());
    QTRY_VERIFY(!stage.panel());

    // "Show Onboarding" brings it back as the pill; its card still offers the skip, which
    // hides it again.
    stage.store->setIsOnboardingPanelForceShown(true);
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QVERIFY(!stage.checklist->isExpanded());
    QCOMPARE(stage.text("onboarding.panel.pill-text"), QStringLiteral("1/6 complete"));
    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.skip"));
    stage.click(QStringLiteral("onboarding.panel.skip"));
    QVERIFY(!stage.store->isOnboardingPanelForceShown());
    QTRY_VERIFY(!stage.panel());
    QCOMPARE(stage.events("onboarding_v2_skipped").size(), 2);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::aFinishedListForcedShowsItsEnd()
{
    ChecklistStage stage;
    for (int step = 1; step <= 6; ++step)
        complete(*stage.store, step);
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QVERIFY(!stage.panel());

    stage.store->setIsOnboardingPanelForceShown(true);
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    QCOMPARE(stage.text("onboarding.panel.pill-text"), QStringLiteral("Setup Complete"));
    QCOMPARE(stage.item("onboarding.panel.pill-ring")->property("progress").toDouble(), 1.0);
    QVERIFY(stage.item("onboarding.panel.pill-ring")->property("complete").toBool());

    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.card"));
    QCOMPARE(stage.text("onboarding.panel.title"), QStringLiteral("You're all set!"));
    QVERIFY(!stage.shows("onboarding.panel.subtitle"));
    QVERIFY(!stage.shows("onboarding.panel.skip"));
    QVERIFY(stage.shows("onboarding.panel.hint"));
    QCOMPARE(stage.text("onboarding.panel.hint"), QStringLiteral("Re-open anytime via Ctrl+K \u2192 \"Show Onboarding\""));
    QCOMPARE(stage.text("onboarding.panel.count"), QStringLiteral("6/6"));
    for (const char *step : {"browse_inbox", "customize_preferences", "take_first_action", "command_palette",
                             "star_company", "import_linkedin"}) {
        stage.openStep(QString::fromLatin1(step));
        QVERIFY2(!stage.goOf(QString::fromLatin1(step)), step);
    }
    // Nothing turned true while shown.
    QVERIFY(stage.completedSteps().isEmpty());
    QVERIFY(stage.events(kCompleted).isEmpty());

    // Closing clears the force: the finished list goes away.
    stage.click(QStringLiteral("onboarding.panel.close"));
    QVERIFY(!stage.store->isOnboardingPanelForceShown());
    QTRY_VERIFY(!stage.panel());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::importClosedWithoutImportingChangesNothing()
{
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.openStep(QStringLiteral("import_linkedin"));
    stage.click(stage.goOf(QStringLiteral("import_linkedin")));
    QCOMPARE(stage.events(kDeepLink).constFirst().properties.value("target").toString(), QStringLiteral("networkImport"));
    QVERIFY(stage.checklist->isImportPresented());
    auto *sheet = stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.import-sheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());

    QTest::keyClick(&stage.view, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QVERIFY(!stage.checklist->isImportPresented());
    QVERIFY(!stage.store->hasImportedNetworkContacts());
    QVERIFY(stage.completedSteps().isEmpty());
    QCOMPARE(stage.client.backend.requestCount("POST", kVault), 0);
    // The card stays, and a second Go opens the sheet again with a fresh controller.
    QVERIFY(stage.checklist->isExpanded());
    stage.click(stage.goOf(QStringLiteral("import_linkedin")));
    QTRY_VERIFY(sheet->property("opened").toBool());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::anImportThatStoresConnectionsCompletesTheStep()
{
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.openStep(QStringLiteral("import_linkedin"));

    // A reply that stored nothing leaves the step open and the sheet up.
    stage.client.backend.on("POST", kVault, FakeReply::json(200, QJsonObject{{"success", true}, {"import", QJsonObject{{"stored_connections", 0}}}}));
    stage.click(stage.goOf(QStringLiteral("import_linkedin")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Connections.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("First Name,Last Name,Company\nAda,Lovelace,Analytical Engines\n");
    file.close();
    stage.checklist->importController()->importFile(QUrl::fromLocalFile(path));
    QTRY_COMPARE(stage.client.backend.requestCount("POST", kVault), 1);
    QTRY_VERIFY(!stage.checklist->importController()->isImporting());
    QVERIFY(stage.checklist->isImportPresented());
    QVERIFY(!stage.store->hasImportedNetworkContacts());

    // One that stored connections closes the sheet and completes the step.
    stage.client.backend.on("POST", kVault, FakeReply::json(200, QJsonObject{{"success", true}, {"import", QJsonObject{{"stored_connections", 3}}}}));
    stage.checklist->importController()->importFile(QUrl::fromLocalFile(path));
    QTRY_VERIFY(stage.store->hasImportedNetworkContacts());
    QVERIFY(!stage.checklist->isImportPresented());
    QCOMPARE(stage.completedSteps(), QStringList{"import_linkedin"});
    auto *sheet = stage.panel()->findChild<QObject *>(QStringLiteral("onboarding.panel.import-sheet"));
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QTRY_VERIFY(!stage.goOf(QStringLiteral("import_linkedin")));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::theKeyboardReachesEveryControl()
{
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    QTRY_VERIFY(stage.shows("onboarding.panel.pill"));
    stage.item("onboarding.panel.pill")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QVERIFY(stage.checklist->isExpanded());
    QTRY_VERIFY(stage.item("onboarding.panel.close")->hasActiveFocus());

    // Tab walks the step headers; Return opens one, and Tab then reaches its Go.
    QTest::keyClick(&stage.view, Qt::Key_Tab);
    QQuickItem *first = AppDriver::shownItemNamed(stage.item("onboarding.panel.step.browse_inbox"), QStringLiteral("header"));
    QVERIFY(first->hasActiveFocus());
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QTRY_VERIFY(stage.goOf(QStringLiteral("browse_inbox")));
    QTest::keyClick(&stage.view, Qt::Key_Tab);
    QVERIFY(stage.goOf(QStringLiteral("browse_inbox"))->hasActiveFocus());
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QCOMPARE(stage.root()->property("sections").toStringList(), QStringList{"newJobs"});

    // On to "Skip for now" past the five other headers.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&stage.view, Qt::Key_Tab);
    QTest::keyClick(&stage.view, Qt::Key_Tab);
    QVERIFY(stage.item("onboarding.panel.skip")->hasActiveFocus());
    // Back to the close button, which returns the keyboard to the pill.
    stage.item("onboarding.panel.close")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    QTRY_VERIFY(!stage.checklist->isExpanded());
    QTRY_VERIFY(stage.item("onboarding.panel.pill")->hasActiveFocus());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::rowsChangedWhileClosedAreLaidOutWhenOpened_data()
{
    QTest::addColumn<QList<int>>("done");
    QTest::addColumn<bool>("anotherStore");
    QTest::newRow("an opened step done") << QList<int>{1} << false;
    QTest::newRow("three steps done") << QList<int>{1, 2, 3} << false;
    QTest::newRow("another account's list") << QList<int>{2, 4} << true;
}

// Steps done while the card is closed make their sub-tasks again (another account's list
// makes every row again): the card opened again in a smaller window shows each step and the
// sub-tasks of the opened ones as they now are, laid out one under the other.
void TestOnboardingChecklist::rowsChangedWhileClosedAreLaidOutWhenOpened()
{
    QFETCH(QList<int>, done);
    QFETCH(bool, anotherStore);
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.openStep(QStringLiteral("browse_inbox"));
    stage.openStep(QStringLiteral("customize_preferences"));
    stage.click(QStringLiteral("onboarding.panel.close"));
    QTRY_VERIFY(!stage.shows("onboarding.panel.card"));

    std::unique_ptr<AppState> other;
    // The list goes back to the stage's store before the other one goes.
    const auto restore = qScopeGuard([&stage] { stage.checklist->setStore(stage.store.get()); });
    if (anotherStore) {
        other = makeTestStore(stage.client.client.get(), stage.defaults.get(), &stage.clock);
        for (int step : done)
            complete(*other, step);
        stage.checklist->setStore(other.get());
    } else {
        for (int step : done)
            complete(*stage.store, step);
    }
    stage.view.resize(700, 640);
    QTRY_COMPARE(stage.root()->width(), 700.0);
    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.card"));

    QQuickItem *list = stage.item(QStringLiteral("onboarding.panel.steps"));
    QList<QQuickItem *> rows;
    for (const QString &id : kSteps) {
        QQuickItem *row = stage.item(QStringLiteral("onboarding.panel.step.") + id);
        QVERIFY2(row, qPrintable(id));
        QCOMPARE(row->property("isComplete").toBool(), done.contains(int(rows.size()) + 1));
        rows << row;
    }
    QTRY_VERIFY2(layoutFault(rows, list).isEmpty(), qPrintable(layoutFault(rows, list)));
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY(rows.at(i)->mapToItem(list, QPointF()).y() > rows.at(i - 1)->mapToItem(list, QPointF()).y());
    for (int i = 0; i < rows.size(); ++i) {
        QQuickItem *row = rows.at(i);
        if (!row->property("isExpanded").toBool())
            continue;
        QQuickItem *subTask = AppDriver::shownItemNamed(row, QStringLiteral("subTask.0"));
        QVERIFY2(subTask && subTask->isVisible(), qPrintable(kSteps.at(i)));
        QCOMPARE(subTask->property("isComplete").toBool(), done.contains(i + 1));
        QCOMPARE(stage.goOf(kSteps.at(i)) != nullptr, !done.contains(i + 1));
        // Under the step's header, inside its row.
        QQuickItem *header = AppDriver::shownItemNamed(row, QStringLiteral("header"));
        QTRY_VERIFY2(layoutFault({header, subTask}, row).isEmpty(), qPrintable(layoutFault({header, subTask}, row)));
        QVERIFY(subTask->mapToItem(row, QPointF(0, subTask->height())).y() <= row->height() + 0.5);
    }
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void TestOnboardingChecklist::subTasksDropInAndGoBackUp_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("with motion") << false;
    QTest::newRow("reduced motion") << true;
}

// A step's sub-tasks come down from the top of their place while fading in and go back up
// while fading out, taking no press on the way out; under reduced motion they are in place,
// or gone, at once.
void TestOnboardingChecklist::subTasksDropInAndGoBackUp()
{
    QFETCH(bool, reduceMotion);
    MotionPreferences::shared().setReduceMotion(reduceMotion);
    const auto restoreMotion = qScopeGuard([] { MotionPreferences::shared().setReduceMotion(false); });
    ChecklistStage stage;
    QVERIFY2(stage.show(), qPrintable(stage.warnings.join('\n')));
    stage.click(QStringLiteral("onboarding.panel.pill"));
    QTRY_VERIFY(stage.shows("onboarding.panel.card"));
    QTRY_COMPARE(stage.item(QStringLiteral("onboarding.panel.card"))->opacity(), 1.0);
    QQuickItem *row = stage.item(QStringLiteral("onboarding.panel.step.browse_inbox"));
    QVERIFY(row);
    auto *slot = row->findChild<QQuickItem *>(QStringLiteral("subTasks"));
    auto *list = row->findChild<QQuickItem *>(QStringLiteral("subTaskList"));
    QVERIFY(slot && list);
    QVERIFY(!slot->isVisible());
    // The list's offsets from its place while it shows.
    QList<qreal> offsets;
    QObject::connect(list, &QQuickItem::yChanged, list, [&offsets, list, slot] {
        if (slot->isVisible())
            offsets << list->y();
    });
    const auto moved = [&offsets](qreal height) {
        return std::any_of(offsets.cbegin(), offsets.cend(), [=](qreal y) { return y < -0.5 && y > 0.5 - height; });
    };

    stage.click(AppDriver::shownItemNamed(row, QStringLiteral("header")));
    QVERIFY(slot->isVisible());
    QVERIFY(slot->isEnabled());
    QTRY_VERIFY(list->height() > 10);
    const qreal height = list->height();
    QTRY_COMPARE(list->y(), 0.0);
    QTRY_COMPARE(slot->opacity(), 1.0);
    QCOMPARE(moved(height), !reduceMotion);
    QVERIFY2(std::is_sorted(offsets.cbegin(), offsets.cend()), "the list only comes down");
    QVERIFY2(!slot->clip(), "at rest the slot does not cut a focus ring off");

    offsets.clear();
    stage.click(AppDriver::shownItemNamed(row, QStringLiteral("header")));
    QVERIFY(!slot->isEnabled());
    QTRY_VERIFY(!slot->isVisible());
    QCOMPARE(moved(height), !reduceMotion);
    QVERIFY2(std::is_sorted(offsets.crbegin(), offsets.crend()), "the list only goes up");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

PELLORA_TEST_QUICK_MAIN(TestOnboardingChecklist)
#include "tst_onboardingchecklist.moc"
