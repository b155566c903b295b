// The company list screen in a window over the real companies view model and sidebar model
// on the loopback backend, driven by mouse: the header's request button, a star clicked on a
// row that is not selected, the search tried again after a failure, and the analytics it
// sends for its modes and the browse filters.
#include "companies/CompaniesFixture.h"
#include "harness/TestRegistry.h"
#include "shell/AppDriver.h"
#include "sidebar/SidebarViewModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// These pull in the statically linked QML plugins; without them "import Pellora" below would not
// find its types.
Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

// The list screen over `companies`, its selection going to a sidebar model.
struct ListScreen
{
    // Sets up the models and replies the screen will use. show() is a separate step, so that a
    // test can still change the fixture's replies first, as the failed-search test does.
    explicit ListScreen(const QJsonArray &companies)
    {
        f.allCompanies = companies;
        f.client.backend.on("POST", "/api/roleseek/companies/request",
                            FakeReply::json(200, QJsonObject{{"success", true}}));
        SidebarViewModel::Dependencies deps;
        deps.apiClient = f.client.client.get();
        deps.preferences = [] { return JobPreferences(); };
        deps.browseFilters = &f.browse;
        deps.schedulesBackgroundCountRetries = false;
        deps.clock = &f.clock;
        sidebar = std::make_unique<SidebarViewModel>(deps);
        sidebar->setSection(SidebarSection::CompanyAll, true, true);
        // C++ owns both models. CppOwnership keeps the QML engine from deleting them once they are
        // handed to it as properties.
        QQmlEngine::setObjectOwnership(f.model.get(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(sidebar.get(), QQmlEngine::CppOwnership);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // QML warnings do not fail a test by themselves; they are gathered here so that a test can
        // require the list to be empty at its end.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
    }

    // Creates CompanyListView from a line of QML. Returns false if it could not be made or the
    // window was not exposed in time; callers check this, because the steps after it use screen
    // directly and click in the window.
    bool show(const QString &mode = QStringLiteral("all"))
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellora\nCompanyListView {}", QUrl());
        // Initial properties are set before the component completes, so the screen's start-up code
        // already sees its models and mode.
        auto *made = component.createWithInitialProperties({{"viewModel", QVariant::fromValue(f.model.get())},
                                                             {"sidebar", QVariant::fromValue(sidebar.get())},
                                                             {"mode", mode}});
        screen.reset(qobject_cast<QQuickItem *>(made));
        if (!screen)
            return false;
        window.resize(420, 720);
        screen->setParentItem(window.contentItem());
        screen->setSize(window.size());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // 0 stands for no selection; the companies in these tests have ids from 1 up.
    qint64 selectedCompanyId() const
    {
        return sidebar->selectedCompany() ? sidebar->selectedCompany()->id : 0;
    }

    // The version check matters right after show(): with no load begun, both flags can be false,
    // and an empty list would pass for a finished one.
    bool settled() const { return !f.model->isLoading() && !f.model->isRefreshing() && f.model->companiesVersion() > 0; }

    // The screen names in the order they were sent, repeats included, so that tests can compare
    // the whole sequence.
    QStringList screensViewed() const
    {
        QStringList screens;
        for (const auto &event : f.client.eventsNamed(QStringLiteral("screen_viewed")))
            screens << event.properties.value(QStringLiteral("screen")).toString();
        return screens;
    }

    // Members are destroyed from last to first, so the screen goes before the window, the engine
    // and the models it is bound to. Declaring screen earlier would let it outlive them.
    CompaniesFixture f;
    std::unique_ptr<SidebarViewModel> sidebar;
    QQmlEngine engine;
    QQuickWindow window;
    AppDriver driver{&window};
    std::unique_ptr<QQuickItem> screen;
    QStringList warnings;
};

// Once loaded, the list selects Acme (id 1) by itself, which leaves Beta (id 2) as the row that is
// not selected.
QJsonArray twoCompanies()
{
    return {CompaniesFixture::company(1, "Acme", 12), CompaniesFixture::company(2, "Beta", 4)};
}

} // namespace

class TestCompanyListScreen : public QObject
{
    Q_OBJECT

private slots:
    // The header's request button opens an empty request sheet, a new one each time (also
    // after the missing-company card opened it with a name); the name sent is remembered in
    // its canonical form.
    void theRequestButtonOpensAnEmptySheet()
    {
        ListScreen s(twoCompanies());
        QVERIFY(s.show());
        QTRY_VERIFY(s.settled());
        QQuickItem *button = s.driver.control(QStringLiteral("companies.request.generic"));
        QVERIFY(button);
        auto *sheet = s.screen->property("requestSheet").value<QObject *>();
        QVERIFY(sheet);

        QVERIFY(s.driver.clickItem(button));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // The draft's id marks one opening of the sheet; it is kept to compare with the later
        // opening by the same button.
        const QVariantMap first = s.screen->property("companyRequestDraft").toMap();
        QVERIFY(!first.value("id").toString().isEmpty());
        QCOMPARE(first.value("initialCompanyName").toString(), QString());
        auto *form = sheet->property("form").value<QObject *>();
        QVERIFY(form);
        QCOMPARE(form->property("companyName").toString(), QString());
        QMetaObject::invokeMethod(sheet, "close");
        // The sheet can stay visible for a while after close(), so the test waits before it looks
        // at the draft, which must be gone by then.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(s.screen->property("companyRequestDraft").isNull()
                || !s.screen->property("companyRequestDraft").isValid());

        // Puts a name in on purpose: if the next press of the button reused this draft or form,
        // "Strapless" would show up there.
        QMetaObject::invokeMethod(s.screen.get(), "requestCompany", Q_ARG(QVariant, QStringLiteral("Strapless")));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheet->property("form").value<QObject *>()->property("companyName").toString(), "Strapless");
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());

        QVERIFY(s.driver.clickItem(button));
        QTRY_VERIFY(sheet->property("opened").toBool());
        const QVariantMap second = s.screen->property("companyRequestDraft").toMap();
        QVERIFY(second.value("id") != first.value("id"));
        form = sheet->property("form").value<QObject *>();
        QCOMPARE(form->property("companyName").toString(), QString());
        form->setProperty("companyName", QStringLiteral("  Northwind   Labs "));
        QMetaObject::invokeMethod(form, "submit");
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // Outer spaces are dropped, inner runs become one space and the case is lowered: "
        // Northwind   Labs " is kept as "northwind labs".
        QCOMPARE(s.screen->property("submittedCompanyRequests").toMap().keys(), QStringList{"northwind labs"});
        QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join('\n')));
    }

    // Clicking the star of a row that is not selected stars that company and leaves the
    // selection where it was: the detail keeps its company and no view is recorded.
    void theStarOfAnotherRowOnlyStarsIt()
    {
        ListScreen s(twoCompanies());
        QVERIFY(s.show());
        // The automatic selection of Acme has to be over first, or the spy and the event log
        // cleared below would catch it.
        QTRY_VERIFY(s.settled() && s.selectedCompanyId() == 1);
        s.f.favoriteReply = QJsonObject{{"success", true}, {"is_favorite", true}};
        s.f.client.events.clear();
        QSignalSpy picks(s.sidebar.get(), &SidebarViewModel::selectedCompanyChanged);

        QVERIFY(s.driver.click(QStringLiteral("company-row-star-2")));
        QTRY_COMPARE(s.f.favoriteWriteCount(), 1);
        QTRY_VERIFY(!s.f.model->isFavoriteUpdateInFlight(2));
        QVERIFY(s.f.model->favoriteState(2));
        QCOMPARE(s.selectedCompanyId(), 1);
        QCOMPARE(s.screen->property("selectedCompanyId").toLongLong(), 1);
        QCOMPARE(picks.count(), 0);
        QVERIFY(s.f.client.eventsNamed(QStringLiteral("company_viewed")).isEmpty());
        QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join('\n')));
    }

    // "Try Again" after a failed search searches the same text again, and nothing is
    // selected meanwhile: the list never passes through its unsearched rows.
    void tryAgainSearchesAgainWithoutSelecting()
    {
        ListScreen s(twoCompanies());
        s.f.searchReplies.insert(QStringLiteral("zeta"), QJsonObject{{"success", false}});
        QVERIFY(s.show());
        QTRY_VERIFY(s.settled() && s.selectedCompanyId() == 1);
        s.f.model->setSearchText(QStringLiteral("zeta"));
        s.f.pauseTyping();
        QTRY_COMPARE(s.screen->property("resultsState").toString(), QStringLiteral("searchError"));
        QCOMPARE(s.selectedCompanyId(), 0);
        s.f.client.events.clear();
        // Records the selection at each change. A short stop on Acme or Beta would be gone again
        // by the final check, but it stays in this list.
        QList<qint64> picked;
        QObject::connect(s.sidebar.get(), &SidebarViewModel::selectedCompanyChanged, s.screen.get(),
                         [&] { picked << s.selectedCompanyId(); });

        QQuickItem *error = s.driver.control(QStringLiteral("companies.search-error"));
        QVERIFY(s.driver.clickItem(AppDriver::shownItemNamed(error, QStringLiteral("primaryButton"))));
        QCOMPARE(s.f.model->searchText(), QStringLiteral("zeta"));
        s.f.pauseTyping();
        // Two entries show that the button led to a new query for the same text and did not just
        // redraw the error.
        QTRY_COMPARE(s.f.searchQueries, (QStringList{"zeta", "zeta"}));
        QTRY_COMPARE(s.screen->property("resultsState").toString(), QStringLiteral("searchError"));
        QVERIFY(!picked.contains(1) && !picked.contains(2));
        QCOMPARE(s.selectedCompanyId(), 0);
        QVERIFY(s.f.client.eventsNamed(QStringLiteral("company_viewed")).isEmpty());
    }

    // Each run of a mode, at every showing and at every switch, reports the screen.
    void eachModeRunReportsTheScreen()
    {
        ListScreen s(twoCompanies());
        QVERIFY(s.show());
        QTRY_VERIFY(s.settled() && s.selectedCompanyId() == 1);
        QCOMPARE(s.screensViewed(), QStringList{"companies_all"});
        // Each switch of mode adds one report, and going back to "all" adds a second
        // companies_all, so a mode seen before is reported again.
        s.screen->setProperty("mode", "favorites");
        QTRY_VERIFY(s.settled());
        s.screen->setProperty("mode", "all");
        QTRY_VERIFY(s.settled());
        QCOMPARE(s.screensViewed(), (QStringList{"companies_all", "companies_favorites", "companies_all"}));
        // Back from another section, the list is on view again.
        s.screen->setProperty("onScreen", false);
        s.screen->setProperty("onScreen", true);
        // Three reports came from the modes; hiding the list adds none and showing it again adds
        // the fourth.
        QTRY_COMPARE(s.screensViewed().size(), 4);
        QCOMPARE(s.screensViewed().last(), QStringLiteral("companies_all"));
        QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join('\n')));
    }

    void aBrowseFilterChangeIsReported_data()
    {
        QTest::addColumn<QString>("filterType");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("reported");
        QTest::newRow("modality") << "modality" << QStringList{"internship"} << "internship";
        // The values are set as us, canada and reported as canada,us: sorted and joined with a
        // comma, not in the order they were picked.
        QTest::newRow("regions, sorted") << "location" << QStringList{"us", "canada"} << "canada,us";
        QTest::newRow("internship levels") << "internship_level" << QStringList{"undergraduate", "mba"} << "mba,undergraduate";
        QTest::newRow("work arrangements") << "work_arrangement" << QStringList{"remote", "hybrid"} << "hybrid,remote";
    }

    // A browse filter changed while the list is shown: "filter_changed" on the companies
    // surface with the filter's new value; hidden, the list reports nothing.
    void aBrowseFilterChangeIsReported()
    {
        QFETCH(QString, filterType);
        QFETCH(QStringList, values);
        QFETCH(QString, reported);
        ListScreen s(twoCompanies());
        QVERIFY(s.show());
        QTRY_VERIFY(s.settled());
        // Sets the one filter the row is about. Modality holds a single value, so it takes the
        // first entry; for an empty list value(0) gives an empty string instead of failing.
        const auto change = [&](const QStringList &to) {
            if (filterType == u"modality")
                s.f.browse.setModalityValue(to.value(0));
            else if (filterType == u"location")
                s.f.browse.setLocationFilterValues(to);
            else if (filterType == u"internship_level")
                s.f.browse.setInternshipLevelValues(to);
            else
                s.f.browse.setWorkArrangementValues(to);
        };
        // Drops what loading the screen sent, so that the reports counted below come from the
        // change alone.
        s.f.client.events.clear();
        change(values);
        QList<QVariantMap> reports;
        // Reports for other filter types are passed over; the row's own type must appear exactly
        // once.
        for (const auto &event : s.f.client.eventsNamed(QStringLiteral("filter_changed")))
            if (event.properties.value(QStringLiteral("filter_type")) == filterType)
                reports << event.properties;
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().value("surface").toString(), QStringLiteral("companies"));
        QCOMPARE(reports.first().value("value").toString(), reported);

        s.screen->setProperty("onScreen", false);
        s.f.client.events.clear();
        // The filter is set again, to an empty value, while the screen is hidden: now no filter
        // type at all may be reported.
        change({});
        QVERIFY(s.f.client.eventsNamed(QStringLiteral("filter_changed")).isEmpty());
    }
};

PELLORA_TEST_QUICK_MAIN(TestCompanyListScreen)
#include "tst_companylistscreen.moc"
