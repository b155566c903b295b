/*
 * Checks how HuntPreviewViewModel turns the dream company names in the store into selected,
 * favourited companies. A test scripts the search and favourite replies, puts the names in the
 * store and calls load(). For a name not yet selected the step searches, picks a result, marks it
 * as a favourite if it is not one and adds it to the selection. The tests then read the store, the
 * recorded requests and the events, all without further waiting, because load() returns after
 * loading has ended.
 */
#include "harness/TestRegistry.h"

#include "LaterFixture.h"
#include "onboardinglater/HuntPreviewViewModel.h"

using namespace PreviewJobs;

namespace {

// Leaving favorite out omits the isFavorite key altogether, which is not the same reply as one
// that says false.
QJsonObject company(qint64 id, const QString &name, std::optional<bool> favorite = std::nullopt)
{
    QJsonObject object{{"id", id}, {"name", name}};
    if (favorite)
        object.insert("isFavorite", *favorite);
    return object;
}

QJsonObject searchReply(const QJsonArray &companies)
{
    return QJsonObject{{"success", true}, {"companies", companies}};
}

} // namespace

// The dream companies named in the voice interview, resolved by the hunt preview before
// it asks for the company lane.
class TestDreamCompanies : public QObject
{
    Q_OBJECT

    struct World
    {
        LaterFixture fixture;
        std::unique_ptr<HuntPreviewViewModel> step;

        World()
        {
            HuntPreviewViewModel::Dependencies d;
            d.store = fixture.store.get();
            d.preferences = [] { return JobPreferences(); };
            step = std::make_unique<HuntPreviewViewModel>(std::move(d));
            // Gives the preview's own job request an empty page, so that the tests differ only in
            // how the companies are handled.
            backend().on("GET", jobsPath, FakeReply::json(200, page({})));
        }
        FakeBackend &backend() { return fixture.client.backend; }
        AppState &store() { return *fixture.store; }
        QStringList searches() const
        {
            QStringList out;
            for (const RecordedRequest &r : fixture.requests(searchPath))
                out.append(r.queryValue("q"));
            return out;
        }
        // Every search answers with one company named after the query, id by arrival.
        void answerEachSearchWithItsName()
        {
            // The counter sits behind a shared pointer so that copies of the handler go on
            // counting together. The first search gets id 101, the second 102. No favourite flag
            // is sent, so the step has to make the favourite write itself.
            backend().on("GET", searchPath, [count = std::make_shared<int>(0)](const RecordedRequest &r) {
                return FakeReply::json(200, searchReply({company(100 + ++*count, r.queryValue("q"))}));
            });
            backend().onRegex("POST", QRegularExpression("^/api/roleseek/companies/\\d+/favorite$"),
                              FakeReply::json(200, QJsonObject{{"success", true}, {"isFavorite", true}}));
        }
        // The tests read the store right after this, so the names must be fully dealt with before
        // isLoading() turns false. It can be called again after disappear() for a second load.
        void load()
        {
            step->appear();
            QTRY_VERIFY(!step->isLoading());
        }
        QStringList selectedNames() const
        {
            QStringList out;
            for (const CompanyListItem &c : fixture.store->onboardingSelectedCompanies())
                out.append(c.name);
            return out;
        }
    };

private slots:
    void spellingsOfOneNameGiveOneSearch()
    {
        World w;
        w.answerEachSearchWithItsName();
        // Case, accents and outer spaces are ignored when names are compared, and a blank name is
        // dropped. The first spelling, "Café", is the one that is searched for.
        w.store().setOnboardingDreamCompanyNames({"Café", "cafe", " CAFÉ ", "  "});
        w.load();
        QCOMPARE(w.searches(), QStringList{"Café"});
        QCOMPARE(w.selectedNames(), QStringList{"Café"});
        QCOMPARE(w.store().onboardingFavoritedCompanyIds(), QSet<qint64>{101});
        QVERIFY(w.store().onboardingSelectedCompanies().first().isFavorite);
        // The next load finds the name represented and asks nothing.
        w.step->disappear();
        w.load();
        QCOMPARE(w.searches().size(), 1);
    }

    void nineNamesGiveSeven()
    {
        World w;
        w.answerEachSearchWithItsName();
        // Only the first seven names are taken, in their given order; "H8" and "I9" cause no
        // request.
        w.store().setOnboardingDreamCompanyNames({"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"});
        w.load();
        QCOMPARE(w.searches(), (QStringList{"A1", "B2", "C3", "D4", "E5", "F6", "G7"}));
        QCOMPARE(w.store().onboardingSelectedCompanies().size(), 7);
    }

    void anExactNameIsPreferred_data()
    {
        QTest::addColumn<QJsonArray>("results");
        QTest::addColumn<qint64>("chosen");
        // "figma" equals "Figma" apart from case, so id 2 wins over the earlier "Figma Labs". In
        // the row below neither result is the same name, and "Figmant" gets no credit for being
        // close, so the first one, id 1, is taken.
        QTest::newRow("the same name, second") << QJsonArray{company(1, "Figma Labs"), company(2, "figma")} << qint64(2);
        QTest::newRow("no same name: the first") << QJsonArray{company(1, "Figma Labs"), company(2, "Figmant")}
                                                 << qint64(1);
    }
    void anExactNameIsPreferred()
    {
        QFETCH(QJsonArray, results);
        QFETCH(qint64, chosen);
        World w;
        w.backend().on("GET", searchPath, FakeReply::json(200, searchReply(results)));
        w.backend().onRegex("POST", QRegularExpression("^/api/roleseek/companies/\\d+/favorite$"),
                            FakeReply::json(200, QJsonObject{{"success", true}}));
        w.store().setOnboardingDreamCompanyNames({"Figma"});
        w.load();
        QCOMPARE(w.store().onboardingSelectedCompanies().size(), 1);
        QCOMPARE(w.store().onboardingSelectedCompanies().first().id, chosen);
        // The write must go to the chosen company's id, not just to the first result's.
        QCOMPARE(w.backend().requestCount("POST", QStringLiteral("/api/roleseek/companies/%1/favorite").arg(chosen)), 1);
        // An answer without the flag counts as a favourite.
        QCOMPARE(w.store().onboardingFavoritedCompanyIds(), QSet<qint64>{chosen});
    }

    void favouriteWriteOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("favorited");
        QTest::addColumn<int>("failureEvents");
        // The server handled the write and answered that the company is not a favourite. That is a
        // valid answer, so no failure event is sent.
        QTest::newRow("refused") << 200 << QJsonObject{{"success", true}, {"isFavorite", false}} << false << 0;
        // Deliberate: the company is still listed, not favourited.
        QTest::newRow("failed") << 500 << QJsonObject{{"success", false}} << false << 1;
        // A success value of false outweighs both the 200 status and the isFavorite flag beside
        // it, so this counts as a failure.
        QTest::newRow("answered no") << 200 << QJsonObject{{"success", false}, {"isFavorite", true}} << false << 1;
        QTest::newRow("accepted") << 200 << QJsonObject{{"success", true}, {"isFavorite", true}} << true << 0;
    }
    void favouriteWriteOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, favorited);
        QFETCH(int, failureEvents);
        World w;
        // The search states that the company is not a favourite, which makes the step attempt the
        // write under test.
        w.backend().on("GET", searchPath, FakeReply::json(200, searchReply({company(5, "Ramp", false)})));
        w.backend().on("POST", "/api/roleseek/companies/5/favorite", FakeReply::json(status, body));
        w.store().setOnboardingDreamCompanyNames({"Ramp"});
        w.load();
        QCOMPARE(w.store().onboardingSelectedCompanies().size(), 1);
        const CompanyListItem listed = w.store().onboardingSelectedCompanies().first();
        QCOMPARE(listed.isFavorite, favorited);
        // Holds in all four rows: even after a failed write the company is listed with a known
        // state, not an open one.
        QCOMPARE(listed.isFavoriteKnown, true);
        QCOMPARE(w.store().onboardingFavoritedCompanyIds().contains(5), favorited);
        const auto failures = w.fixture.events("onboarding_voice_company_favorite_failed");
        QCOMPARE(failures.size(), failureEvents);
        // Rows without a failure have an empty event list, and first() must not be called on that.
        if (failureEvents) {
            QCOMPARE(failures.first().properties.value("company_id").toLongLong(), 5);
            QCOMPARE(failures.first().properties.value("source").toString(), QStringLiteral("hunt_preview_retry"));
        }
    }

    void skipsWithoutRequests()
    {
        World w;
        w.answerEachSearchWithItsName();
        // Already selected by name: no search. Already a favourite: no write.
        w.store().setOnboardingSelectedCompanies({LaterFixture::company(9, "Notion", true)});
        // Takes over from the search reply set above, while the favourite reply from the helper
        // stays. An unwanted write would therefore be answered normally and show up in the count
        // at the end.
        w.backend().on("GET", searchPath, FakeReply::json(200, searchReply({company(3, "Linear", true)})));
        // " notion " matches the selected "Notion" once spaces and case are ignored, so only
        // "Linear" is searched. It is added after the existing entry, and since its result is
        // already a favourite, no write follows.
        w.store().setOnboardingDreamCompanyNames({" notion ", "Linear"});
        w.load();
        QCOMPARE(w.searches(), QStringList{"Linear"});
        QCOMPARE(w.selectedNames(), (QStringList{"Notion", "Linear"}));
        QCOMPARE(w.backend().requestCount("POST", "/api/roleseek/companies/3/favorite"), 0);
    }

    void aFailedSearchIsReportedAndSkipped()
    {
        World w;
        w.backend().on("GET", searchPath, FakeReply::json(500, QJsonObject{{"success", false}}));
        w.store().setOnboardingDreamCompanyNames({"Ramp"});
        w.load();
        // With no search result there is nothing to list, so the name leaves no trace in the
        // selection. The failure shows only in the event, which carries the name because there is
        // no id yet.
        QVERIFY(w.store().onboardingSelectedCompanies().isEmpty());
        QVERIFY2(w.step->errorMessage().isEmpty(), "dream failures never set the message");
        const auto failures = w.fixture.events("onboarding_voice_company_resolve_failed");
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().properties.value("company_name").toString(), QStringLiteral("Ramp"));
    }
};

PELLORA_TEST_MAIN(TestDreamCompanies)
#include "tst_dreamcompanies.moc"
