// The quick-start card where New Jobs shows it, over the real job list controller, feed and
// store on the loopback backend: its progress and next action as the first-run flags are
// recorded, the next action's effect on a full and an empty feed, leaving once the third
// step is done, its dismissal kept across a relaunch and undone by a sign-out, its absence
// from other sections, and the keyboard.
#include "feed/FeedFixture.h"
#include "feed/JobListController.h"
#include "harness/TestRegistry.h"
#include "shell/AppDriver.h"
#include "sidebar/SidebarViewModel.h"
#include "core/AppStateKeys.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

// New Jobs holding `ids`, its list shown and the card above it.
struct CardWorld
{
    explicit CardWorld(QList<qint64> ids) : rows(std::move(ids))
    {
        f.client.backend.on("GET", "/api/roleseek/jobs", [this](const RecordedRequest &) {
            QJsonArray page;
            for (qint64 id : rows)
                page.append(feedJobJson(id));
            return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", page}, {"total", rows.size()},
                                                    {"has_more", false}});
        });
        f.client.backend.on("GET", "/api/roleseek/jobs/count", [this](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"total", rows.size()}});
        });
        SidebarViewModel::Dependencies sidebarDependencies;
        sidebarDependencies.apiClient = f.client.client.get();
        sidebarDependencies.preferences = [] { return JobPreferences(); };
        sidebarDependencies.browseFilters = &f.browse;
        sidebarDependencies.schedulesBackgroundCountRetries = false;
        sidebarDependencies.clock = &f.clock;
        sidebar = std::make_unique<SidebarViewModel>(sidebarDependencies);
        sidebar->setSection(SidebarSection::NewJobs, true, true);
        controller = std::make_unique<JobListController>(f.feedDependencies());
        controller->setSidebar(sidebar.get());
        controller->setSection(SidebarSection::NewJobs);
        QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(f.store.get(), QQmlEngine::CppOwnership);
    }

    bool show()
    {
        Pending<void>(controller->appearTask()).result();
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        view.setInitialProperties({{"controller", QVariant::fromValue(controller.get())},
                                   {"appState", QVariant::fromValue(f.store.get())}});
        view.setSource(QUrl::fromLocalFile(QStringLiteral(QUICK_START_STAGE_QML)));
        if (view.status() != QQuickView::Ready)
            return false;
        view.resize(420, 640);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    QQuickItem *item(const QString &name) const { return AppDriver::shownItemNamed(view.rootObject(), name); }
    // The card is there: its slot in the banners is open all the way (the card's steps may
    // still be settling when it fades in) and the card itself shown.
    bool cardShows() const
    {
        QQuickItem *card = item(QStringLiteral("feed.quick-start"));
        return card && card->isVisible() && card->parentItem()->height() > 0
            && card->parentItem()->height() >= card->height() - 0.5 && card->opacity() > 0.99;
    }
    bool cardGone() const
    {
        QQuickItem *card = item(QStringLiteral("feed.quick-start"));
        return !card || !card->isVisible() || card->parentItem()->height() == 0;
    }
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
    QString stepText(int step) const
    {
        QQuickItem *row = item(QStringLiteral("feed.quick-start.step.%1").arg(step));
        return row ? AppDriver::shownItemNamed(row, QStringLiteral("text"))->property("text").toString() : QString();
    }
    bool stepDone(int step) const
    {
        return item(QStringLiteral("feed.quick-start.step.%1").arg(step))->property("isComplete").toBool();
    }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target && target->isVisible(), qPrintable(name));
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    int feedRequests() const { return f.feedRequests(); }

    FeedFixture f;
    QList<qint64> rows;
    std::unique_ptr<SidebarViewModel> sidebar;
    std::unique_ptr<JobListController> controller;
    QQuickView view;
    QStringList warnings;
};

} // namespace

class TestQuickStartCard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UserDefaults::setStandard(UserDefaults::inMemory(this)); }
    void aLoadedInboxOffersTheFirstActionAndLeavesWhenItIsTaken();
    void anEmptyFeedIsRefreshedInsteadOfOpened_data();
    void anEmptyFeedIsRefreshedInsteadOfOpened();
    void dismissalIsKeptUntilASignOut_data();
    void dismissalIsKeptUntilASignOut();
    void otherSectionsShowNoCard();
    void theKeyboardWorksTheCard();
    void stepsChangedWhileHiddenAreLaidOutWhenShown_data();
    void stepsChangedWhileHiddenAreLaidOutWhenShown();
};

void TestQuickStartCard::aLoadedInboxOffersTheFirstActionAndLeavesWhenItIsTaken()
{
    CardWorld w({11, 12, 13});
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    // Loading the inbox and its automatic first selection did the first two steps.
    QTRY_VERIFY(w.cardShows());
    QCOMPARE(w.text("feed.quick-start.progress"), QStringLiteral("2/3"));
    QVERIFY(w.stepDone(1) && w.stepDone(2) && !w.stepDone(3));
    QCOMPARE(w.stepText(3), QStringLiteral("Use A, S, D to take your first action"));
    QCOMPARE(w.text("feed.quick-start.next"), QStringLiteral("Take First Action"));

    // Pressed with jobs in the feed it opens the first job again and changes no flag.
    w.controller->selectRow(2);
    w.click(QStringLiteral("feed.quick-start.next"));
    QCOMPARE(w.controller->selectedJobId(), std::optional<qint64>(11));
    QVERIFY(!w.f.store->hasTakenFirstJobAction());
    QVERIFY(w.cardShows());

    // The first triage completes the guide: the card leaves, for good.
    w.f.store->recordFirstJobActionTaken();
    QVERIFY(w.f.store->hasCompletedFirstMinuteGuide());
    QVERIFY(w.f.store->hasDismissedQuickStart());
    QTRY_VERIFY(w.cardGone());
    QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
}

void TestQuickStartCard::anEmptyFeedIsRefreshedInsteadOfOpened_data()
{
    QTest::addColumn<bool>("inboxSeen");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("progress");
    QTest::newRow("nothing done: Refresh Jobs") << false << "Refresh Jobs" << "0/3";
    QTest::newRow("inbox seen: Open First Job") << true << "Open First Job" << "1/3";
}

void TestQuickStartCard::anEmptyFeedIsRefreshedInsteadOfOpened()
{
    QFETCH(bool, inboxSeen);
    QFETCH(QString, next);
    QFETCH(QString, progress);
    CardWorld w({});
    if (inboxSeen)
        w.f.store->recordInboxJobsSeen();
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    QTRY_VERIFY(w.cardShows());
    QCOMPARE(w.text("feed.quick-start.progress"), progress);
    QCOMPARE(w.text("feed.quick-start.next"), next);
    QTRY_COMPARE(w.item("feed.quick-start.bar-fill")->property("width").toDouble() > 0, inboxSeen);

    const int before = w.feedRequests();
    w.click(QStringLiteral("feed.quick-start.next"));
    QTRY_COMPARE(w.feedRequests(), before + 1);
    QVERIFY(!w.controller->selectedJobId());
    QVERIFY(!w.f.store->hasOpenedAnyJobDetail());
    QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
}

void TestQuickStartCard::dismissalIsKeptUntilASignOut_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("close button") << "feed.quick-start.dismiss";
    QTest::newRow("Hide Tips") << "feed.quick-start.hide";
}

void TestQuickStartCard::dismissalIsKeptUntilASignOut()
{
    QFETCH(QString, control);
    CardWorld w({11});
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    QTRY_VERIFY(w.cardShows());
    w.click(control);
    // Dismissed where it stands, it slides away.
    QVERIFY(!w.cardGone());
    QTRY_VERIFY(w.cardGone());
    QVERIFY(w.f.storeDefaults->boolValue(AppStateKeys::quickStartDismissed()));

    // A relaunch over the same settings keeps it hidden.
    AppState::Dependencies dependencies;
    dependencies.userDefaults = w.f.storeDefaults.get();
    dependencies.completionAuthValidator = [] { return false; };
    AppState relaunched(std::move(dependencies));
    QQmlEngine::setObjectOwnership(&relaunched, QQmlEngine::CppOwnership);
    QQuickItem *banners = w.item(QStringLiteral("banners"));
    banners->setProperty("appState", QVariant::fromValue(&relaunched));
    QVERIFY(w.cardGone());

    // A sign-out starts the guide anew for the next account.
    relaunched.reset();
    QTRY_VERIFY(w.cardShows());
    QCOMPARE(w.text("feed.quick-start.progress"), QStringLiteral("0/3"));
    QCOMPARE(w.text("feed.quick-start.next"), QStringLiteral("Refresh Jobs"));
    banners->setProperty("appState", QVariant::fromValue<QObject *>(nullptr));
    QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
}

// A folder switch takes the card away and brings it back with the rest of the column, at
// once (a slide would show New Jobs' guide over the other folder's rows); the banners close
// up behind it in the same frame.
void TestQuickStartCard::otherSectionsShowNoCard()
{
    CardWorld w({11});
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    QTRY_VERIFY(w.cardShows());
    QQuickItem *banners = w.item(QStringLiteral("banners"));
    QQuickItem *slot = w.item(QStringLiteral("feed.quick-start"))->parentItem();
    w.sidebar->setSection(SidebarSection::CheckLater, true, true);
    w.controller->setSection(SidebarSection::CheckLater);
    QVERIFY(w.cardGone());
    QVERIFY(QQuickTest::qWaitForPolish(banners));
    QCOMPARE(banners->height(), slot->y());
    w.sidebar->setSection(SidebarSection::NewJobs, true, true);
    w.controller->setSection(SidebarSection::NewJobs);
    QVERIFY(w.cardShows());
    QVERIFY(QQuickTest::qWaitForPolish(banners));
    QCOMPARE(banners->height(), slot->y() + w.item(QStringLiteral("feed.quick-start"))->height());
    QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
}

void TestQuickStartCard::theKeyboardWorksTheCard()
{
    CardWorld w({});
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    QTRY_VERIFY(w.cardShows());
    // Tab goes from the close button to the next action, Return runs it, Tab reaches Hide Tips.
    w.item(QStringLiteral("feed.quick-start.dismiss"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QVERIFY(w.item(QStringLiteral("feed.quick-start.next"))->hasActiveFocus());
    const int before = w.feedRequests();
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_COMPARE(w.feedRequests(), before + 1);
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QVERIFY(w.item(QStringLiteral("feed.quick-start.hide"))->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(w.cardGone());
    QVERIFY(w.f.store->hasDismissedQuickStart());
}

void TestQuickStartCard::stepsChangedWhileHiddenAreLaidOutWhenShown_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("the inbox seen") << false;
    QTest::newRow("the inbox seen and a job opened") << true;
}

// Steps done while New Jobs is not on screen (a job opened from another folder) make the
// card's step rows again: New Jobs shown at another width shows the three steps as they now
// are, each line under the one before, across the card.
void TestQuickStartCard::stepsChangedWhileHiddenAreLaidOutWhenShown()
{
    QFETCH(bool, opened);
    CardWorld w({});
    QVERIFY2(w.show(), qPrintable(w.warnings.join('\n')));
    QTRY_VERIFY(w.cardShows());
    QQuickItem *stage = w.view.rootObject();
    stage->setVisible(false);
    w.f.store->recordInboxJobsSeen();
    if (opened)
        w.f.store->setHasOpenedAnyJobDetail(true);
    stage->setWidth(340);
    stage->setVisible(true);

    QQuickItem *card = w.item(QStringLiteral("feed.quick-start"));
    QTRY_VERIFY(w.stepDone(1) && w.stepDone(2) == opened && !w.stepDone(3));
    QList<QQuickItem *> rows;
    for (int step = 1; step <= 3; ++step)
        rows << w.item(QStringLiteral("feed.quick-start.step.%1").arg(step));
    QVERIFY(!rows.contains(nullptr));
    const auto fault = [&] {
        QStringList out;
        qreal bottom = -1;
        for (QQuickItem *row : rows) {
            const QRectF box = row->mapRectToItem(card, QRectF(0, 0, row->width(), row->height()));
            if (row->height() < 1 || box.top() < bottom - 0.5 || box.left() < -0.5 || box.right() > card->width() + 0.5
                || row->width() < card->width() / 2)
                out << QStringLiteral("%1 at %2,%3 %4x%5").arg(row->objectName()).arg(box.x()).arg(box.y())
                           .arg(box.width()).arg(box.height());
            bottom = box.bottom();
        }
        return out.join(QStringLiteral("; "));
    };
    QTRY_VERIFY2(fault().isEmpty() && card->width() <= 340, qPrintable(fault()));
    QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
}

PELLORA_TEST_QUICK_MAIN(TestQuickStartCard)
#include "tst_quickstartcard.moc"
