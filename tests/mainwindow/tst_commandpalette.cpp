/*
 * Builds a command palette from the fixture's client, coordinator and store, binds it to the
 * sidebar, and checks what it lists, how search and selection behave and what running a command
 * changes. Binding comes first in these tests because the registry stays empty without it. Backend
 * replies are registered before the action that needs them, and the outcome is read from recorded
 * requests, recorded analytics events, the sidebar and the shared job status signal. Link tests
 * swap in an opener that collects addresses.
 */
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "harness/TestRegistry.h"
#include "jobs/JobStatusEvents.h"
#include "mainwindow/CommandPaletteViewModel.h"
#include "mainwindow/MainWindowFixture.h"
#include "sidebar/SidebarSection.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the order of the commands, so comparing the result checks position as well as content.
QStringList titlesOf(const QList<CommandItem> &items)
{
    QStringList titles;
    for (const CommandItem &item : items)
        titles.append(item.title);
    return titles;
}

// Order matters: the list is compared with the first nine registry entries and also with the
// result of searching for "go to". A destination that is added, renamed or moved has to be changed
// here too.
const QStringList navigationTitles{"Go to New Jobs",       "Go to Check Later",    "Go to Applied",
                                   "Go to Not Interested", "Go to Companies All",  "Go to Companies Favs",
                                   "Go to LinkedIn",       "Go to Profile",        "Go to Settings"};

// Records what the link gate was asked to open instead of starting a browser.
struct OpenedLinks
{
    // The lambda holds a pointer to this object, so the object must stay alive and in place for as
    // long as the opener is installed.
    OpenedLinks()
    {
        LinkGate::setOpener([this](const QUrl &url) {
            urls.append(url);
            return true;
        });
    }
    // An empty function replaces the lambda while the list still exists; otherwise a later test
    // could append to a destroyed object.
    ~OpenedLinks() { LinkGate::setOpener({}); }
    QList<QUrl> urls;
};

} // namespace

class TestCommandPalette : public QObject
{
    Q_OBJECT

private slots:
    // The registry is checked on both sides of bind(): empty before it, then nine destinations
    // followed by five other commands, 14 in all.
    void registryIsEmptyUntilBoundThenHoldsFourteenCommands()
    {
        MainWindowFixture fx;
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        QVERIFY(palette.commandRegistry().isEmpty());
        palette.bind(&fx.sidebar());
        const QStringList titles = titlesOf(palette.commandRegistry());
        QCOMPARE(titles.size(), 14);
        QCOMPARE(titles.mid(0, 9), navigationTitles);
        QCOMPARE(titles.mid(9), (QStringList{"Show Onboarding", "Applied", "Check Later", "Not Interested", "Open in Browser"}));
        // Indexes count on from the nine destinations: 9 is "Show Onboarding", 10 is "Applied" and
        // 13 is "Open in Browser". Inserting a command earlier shifts these positions.
        QCOMPARE(palette.commandRegistry().at(10).shortcut, std::optional<QString>("A"));
        QCOMPARE(palette.commandRegistry().at(13).shortcut, std::optional<QString>(QStringLiteral("\u23CE")));
        QCOMPARE(palette.commandRegistry().at(0).subtitle, std::optional<QString>("Navigation"));
    }

    // The titles column has two special forms: an empty list stands for the full registry of 14,
    // and a single "-" stands for no result at all. Any other list must match exactly, order
    // included.
    void searchMatchesTitlesOnly_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("spaces only list everything") << "   " << QStringList();
        // Blanks and the tab at the ends are dropped and case is ignored, leaving "go to", which
        // occurs in the nine destination titles and in none of the other five commands.
        QTest::newRow("upper case with blanks") << "  GO TO \t" << navigationTitles;
        QTest::newRow("later") << "later" << QStringList{"Go to Check Later", "Check Later"};
        QTest::newRow("subtitles are not searched") << "navigation" << QStringList{"-"};
        // Unlike spaces and tabs, a trailing newline stays part of the query, so "later\n" is
        // found in no title.
        QTest::newRow("line break is kept") << "later\n" << QStringList{"-"};
        // The letters are the initials of "Go to New Jobs"; they match nothing because the query
        // has to appear in the title as one unbroken piece.
        QTest::newRow("contiguous only") << "gtnj" << QStringList{"-"};
    }
    void searchMatchesTitlesOnly()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        MainWindowFixture fx;
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        palette.setSearchText(query);
        const QStringList found = titlesOf(palette.filteredResults());
        if (titles.isEmpty())
            QCOMPARE(found.size(), 14);
        else if (titles == QStringList{"-"})
            QVERIFY(found.isEmpty());
        else
            QCOMPARE(found, titles);
    }

    void selectionStaysWithinTheResults()
    {
        MainWindowFixture fx;
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        // Moving up from the first entry stays at 0 rather than wrapping round to the last.
        palette.moveSelectionUp();
        QCOMPARE(palette.selectedIndex(), 0);
        palette.setSearchText("later");
        // "later" leaves two results, so index 1 is the last one and the second move down has no
        // effect.
        palette.moveSelectionDown();
        QCOMPARE(palette.selectedIndex(), 1);
        palette.moveSelectionDown();
        QCOMPARE(palette.selectedIndex(), 1);

        // The palette has to be open here, or the closing check that it is still presented could
        // not hold.
        palette.toggle();
        palette.setSearchText("nothing matches");
        palette.setSelectedIndex(0);
        // With no results, the last valid index would work out as -1; the selection must stay at 0
        // instead.
        palette.moveSelectionDown();
        QCOMPARE(palette.selectedIndex(), 0);
        palette.executeSelected();
        QVERIFY2(palette.isPresented(), "Return with no results leaves the palette open");
    }

    void openingRecordsEveryTimeAndRunningACommandCloses()
    {
        MainWindowFixture fx;
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        // Gives the detail column a job, so that the later check can see the destination command
        // clear it.
        fx.sidebar().setDetailJobId(7);
        // Three toggles open, close and open again, which makes two openings and therefore two
        // events. The store's "used" flag is already set after the first.
        palette.toggle();
        QVERIFY(fx.store->hasUsedCommandPalette());
        palette.toggle();
        palette.toggle();
        QCOMPARE(fx.f.eventsNamed("command_palette_opened").size(), 2);

        // "applied" finds "Go to Applied" first and the triage command "Applied" second, so the
        // two similar titles stay distinct entries.
        palette.setSearchText("applied");
        palette.moveSelectionDown();
        QCOMPARE(titlesOf(palette.filteredResults()).at(1), QStringLiteral("Applied"));
        // "go to not" leaves one result, so index 0 is certain to be "Go to Not Interested".
        palette.setSearchText("go to not");
        palette.setSelectedIndex(0);
        palette.executeSelected();
        QCOMPARE(fx.sidebar().selectedSection(), SidebarSection::NotInterested);
        QVERIFY2(!fx.sidebar().detailJobId(), "a destination opens with nothing in the detail column");
        QVERIFY(!palette.isPresented());
        // Running a command also resets the query and the selection, so the next opening starts
        // from the full list.
        QCOMPARE(palette.searchText(), QString());
        QCOMPARE(palette.selectedIndex(), 0);
        const auto executed = fx.f.eventsNamed("command_palette_executed");
        QCOMPARE(executed.size(), 1);
        QCOMPARE(executed.first().properties.value("command_title"), QVariant("Go to Not Interested"));
        QCOMPARE(executed.first().properties.value("command_icon"), QVariant("hand.thumbsdown"));

        // The command just run closed the palette, so this toggle opens it again.
        palette.toggle();
        palette.setSearchText("Show Onboarding");
        palette.executeSelected();
        QVERIFY(fx.store->isOnboardingPanelForceShown());
    }

    // The palette's triage waits for the server and only then announces the change.
    void jobActionsAnnounceOnlyWhatTheServerConfirmed_data()
    {
        // sentAction is both the action to perform and the text expected in the request body. An
        // empty announcedStatus marks the rows where no change may be announced. The two can
        // differ: "confirm_applied" is sent, "applied_confirmed" is announced.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("sentAction");
        QTest::addColumn<QString>("announcedStatus");
        QTest::newRow("check later schedules the follow-up") << "Check Later" << 200 << true << "check_later" << "check_later";
        QTest::newRow("applied") << "Applied" << 200 << true << "confirm_applied" << "applied_confirmed";
        QTest::newRow("not interested") << "Not Interested" << 200 << true << "not_interested" << "not_interested";
        // The HTTP status alone confirms nothing: a 200 reply with success set to false is treated
        // like the 500 in the next row.
        QTest::newRow("server refuses") << "Check Later" << 200 << false << "check_later" << "";
        QTest::newRow("request fails") << "Applied" << 500 << false << "confirm_applied" << "";
    }
    void jobActionsAnnounceOnlyWhatTheServerConfirmed()
    {
        QFETCH(QString, title);
        QFETCH(int, httpStatus);
        QFETCH(bool, success);
        QFETCH(QString, sentAction);
        QFETCH(QString, announcedStatus);
        MainWindowFixture fx;
        fx.f.backend.on("POST", "/api/roleseek/jobs/42/action",
                        FakeReply::json(httpStatus, QJsonObject{{"success", success}}));
        // A follow-up exists beforehand so that each outcome shows: a failed request leaves it in
        // place, while a confirmed "applied" or "not interested" removes it.
        fx.coordinator->scheduleFollowUp(42);
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        // The list selection and the detail column name different jobs on purpose. The request
        // must go to 42, which shows that the detail job takes precedence over the selected one.
        fx.sidebar().setSelectedJobId(41);
        fx.sidebar().setDetailJobId(42);
        // A spy records only what is emitted after it is created, so it has to exist before the
        // action runs.
        QSignalSpy announced(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);

        await(palette.performSelectedJobAction(*JobActions::fromRawValue(sentAction)));
        QCOMPARE(fx.f.backend.requests("POST", "/api/roleseek/jobs/42/action").first().jsonObject().value("action").toString(),
                 sentAction);
        if (announcedStatus.isEmpty()) {
            QCOMPARE(announced.size(), 0);
            QVERIFY(fx.f.eventsNamed("job_action_tapped").isEmpty());
            QVERIFY2(fx.coordinator->hasScheduledFollowUp(42), "nothing changes when the server did not confirm");
            return;
        }
        QCOMPARE(announced.size(), 1);
        const QVariantMap payload = announced.first().first().toMap();
        QCOMPARE(JobStatusEvents::jobId(payload), std::optional<qint64>(42));
        // The announcement follows the server's reply, so it is not marked optimistic and carries
        // no previous status to roll back to.
        QVERIFY(!JobStatusEvents::isOptimistic(payload));
        QVERIFY(!payload.contains(JobStatusEvents::previousStatusKey()));
        QCOMPARE(payload.value(JobStatusEvents::statusKey()).toString(), announcedStatus);
        QVERIFY(JobStatusEvents::operationID(payload));
        QCOMPARE(fx.coordinator->hasScheduledFollowUp(42), sentAction == QLatin1String("check_later"));
        QCOMPARE(fx.f.eventsNamed("job_action_tapped").first().properties.value("source"), QVariant("command_palette"));
        QCOMPARE(fx.f.eventsNamed("job_status_updated").first().properties.value("status"), QVariant(announcedStatus));
        QVERIFY(fx.store->hasTakenFirstJobAction());
    }

    void runningATriageCommandClosesAndSendsForTheDetailJob()
    {
        MainWindowFixture fx;
        fx.f.backend.on("POST", "/api/roleseek/jobs/42/action", FakeReply::json(200, QJsonObject{{"success", true}}));
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        fx.sidebar().setSelectedJobId(41);
        fx.sidebar().setDetailJobId(42);
        palette.toggle();
        palette.setSearchText("Not Interested");
        // The search also finds "Go to Not Interested", which comes first. indexOf compares whole
        // strings, so it picks the triage command at index 1.
        palette.executeAt(titlesOf(palette.filteredResults()).indexOf("Not Interested"));
        QVERIFY(!palette.isPresented());
        // The palette closes at once while the request goes out on its own, so the test has to
        // wait for it to arrive.
        spinUntil([&] { return fx.f.backend.requestCount("POST", "/api/roleseek/jobs/42/action") == 1; });
    }

    void withoutACurrentJobNothingIsSent()
    {
        MainWindowFixture fx;
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        // Requests made during setup are counted first, so only those caused by the two calls
        // below would make a difference.
        const int before = fx.f.backend.requestCount();
        await(palette.performSelectedJobAction(JobAction::NotInterested));
        await(palette.openSelectedJobInBrowser());
        QCOMPARE(fx.f.backend.requestCount(), before);
        QVERIFY(fx.f.eventsNamed("job_action_tapped").isEmpty());
        QVERIFY(fx.f.eventsNamed("job_link_opened").isEmpty());
    }

    // Only an address the link gate accepts is opened, and only then recorded.
    void openInBrowserGoesThroughTheLinkGate_data()
    {
        // The address is a JSON value rather than a string so that a null and an empty string can
        // be tried as separate cases. An empty opened column means that no link may be opened.
        QTest::addColumn<QJsonValue>("jobUrl");
        QTest::addColumn<QString>("opened");
        QTest::newRow("listing") << QJsonValue("https://jobs.example.com/42") << "https://jobs.example.com/42";
        QTest::newRow("script address refused") << QJsonValue("javascript:alert(1)") << "";
        QTest::newRow("no address") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("empty address") << QJsonValue("") << "";
    }
    void openInBrowserGoesThroughTheLinkGate()
    {
        QFETCH(QJsonValue, jobUrl);
        QFETCH(QString, opened);
        MainWindowFixture fx;
        OpenedLinks links;
        fx.f.backend.on("GET", "/api/roleseek/jobs/42",
                        FakeReply::json(200, QJsonObject{{"success", true},
                                                         {"job", QJsonObject{{"id", 42}, {"title", "Role"}, {"job_url", jobUrl}}}}));
        CommandPaletteViewModel palette({fx.f.client.get(), fx.coordinator.get(), fx.store.get()});
        palette.bind(&fx.sidebar());
        fx.sidebar().setDetailJobId(42);
        await(palette.openSelectedJobInBrowser());
        // The address comes from fetching the job, so one request is expected even in the rows
        // where the link is then refused or absent.
        QCOMPARE(fx.f.backend.requestCount("GET", "/api/roleseek/jobs/42"), 1);
        if (opened.isEmpty()) {
            QVERIFY(links.urls.isEmpty());
            QVERIFY(fx.f.eventsNamed("job_link_opened").isEmpty());
            return;
        }
        QCOMPARE(links.urls.size(), 1);
        QCOMPARE(links.urls.first(), QUrl(opened));
        QCOMPARE(fx.f.eventsNamed("job_link_opened").size(), 1);
    }
};

// The class has Q_OBJECT and lives in a source file, so its generated moc code must be included
// after the class definition.
PELLORA_TEST_MAIN(TestCommandPalette)
#include "tst_commandpalette.moc"
