/*
 * Runs the preview step against scripted HTTP replies and checks the queries it sends and what
 * ends up in the store and in its own messages. The loading tests script the jobs path, call
 * appear() and wait on isLoading() or on a request count before they look at results. Replies tell
 * the two lanes apart by the companyId parameter: absent for the top jobs, present for one
 * company's jobs. The tests on subtitles, chips and the continue event load nothing; they set the
 * store or the preferences and read what the step derives from them.
 */
#include "harness/TestRegistry.h"

#include "LaterFixture.h"
#include "onboardinglater/HuntPreviewViewModel.h"

using namespace PreviewJobs;

// The hunt preview over the loopback backend: the top-jobs query, the favourite-company
// lane with its caps, failures and cancellation, and what is published to the store.
class TestHuntPreview : public QObject
{
    Q_OBJECT

    struct World
    {
        // Declared before step so that it is destroyed after it: the step keeps a raw pointer to
        // this fixture's store.
        LaterFixture fixture;
        JobPreferences preferences;
        int nexts = 0;
        std::unique_ptr<HuntPreviewViewModel> step;

        // The callbacks capture this World's address, so it must stay where it was built. Both
        // read or write the members at call time, which lets a test change preferences after
        // construction and still have the step see the change.
        World()
        {
            HuntPreviewViewModel::Dependencies d;
            d.store = fixture.store.get();
            d.preferences = [this] { return preferences; };
            d.onNext = [this] { ++nexts; };
            step = std::make_unique<HuntPreviewViewModel>(std::move(d));
        }
        FakeBackend &backend() { return fixture.client.backend; }
        AppState &store() { return *fixture.store; }
        // Each company answers with its own newest job (id = company id * 10), dated by
        // the company id so later ids are newer; `failing` answers 500.
        void answerPerCompany(QSet<qint64> failing = {}, QHash<qint64, qint64> sharedJob = {})
        {
            // The handler runs long after answerPerCompany() has returned, so it takes its two
            // tables by value.
            backend().on("GET", jobsPath, [failing, sharedJob](const RecordedRequest &request) {
                const QString company = request.queryValue("companyId");
                if (company.isNull())
                    return FakeReply::json(200, page({card(1, "2026-03-01T10:00:00Z")}));
                const qint64 id = company.toLongLong();
                if (failing.contains(id))
                    return FakeReply::json(500, QJsonObject{{"success", false}});
                // By default company 9 answers with job 90. With sharedJob {{3, 20}}, company 3
                // answers with job 20, which is also company 2's, but still dated by its own id, 3
                // March.
                const qint64 jobId = sharedJob.value(id, id * 10);
                // The id is padded to two digits to give a valid ISO date: 9 becomes 2026-03-09.
                // Ids therefore have to stay within the 31 days of March.
                return FakeReply::json(
                    200, page({card(jobId, QStringLiteral("2026-03-%1T10:00:00Z").arg(id, 2, 10, QLatin1Char('0')))}));
            });
        }
        // Passes the ids on in the given order, repeats included, so that dropping duplicates is
        // left to the step.
        void selectCompanies(const QList<qint64> &ids)
        {
            QList<CompanyListItem> companies;
            for (qint64 id : ids)
                companies.append(LaterFixture::company(id, QStringLiteral("Company %1").arg(id), true));
            store().setOnboardingSelectedCompanies(companies);
        }
        // Lists company ids in the order the requests were recorded, leaving out the top-jobs
        // request, which has no companyId.
        QList<qint64> askedCompanies()
        {
            QList<qint64> out;
            for (const RecordedRequest &r : fixture.requests(jobsPath)) {
                if (!r.queryValue("companyId").isNull())
                    out.append(r.queryValue("companyId").toLongLong());
            }
            return out;
        }
    };

private slots:
    // Qt Test calls the _data slot first and then runs the test of the same name once per row. The
    // enum travels as an int and is cast back in the test.
    void topJobsQuery_data()
    {
        QTest::addColumn<int>("modality");
        QTest::addColumn<bool>("sendsRanges");
        QTest::addColumn<bool>("sendsLevels");
        QTest::newRow("full time") << int(JobModality::FullTime) << true << false;
        QTest::newRow("internship") << int(JobModality::Internship) << false << true;
    }
    void topJobsQuery()
    {
        QFETCH(int, modality);
        QFETCH(bool, sendsRanges);
        QFETCH(bool, sendsLevels);
        World w;
        w.preferences.jobModality = JobModality(modality);
        // Both ranges and levels are set in either row, so a parameter missing from the query can
        // only be due to the modality.
        w.preferences.experienceRanges = {ExperienceRange::TwoToFour};
        w.preferences.internshipLevels = {QStringLiteral("mba")};
        w.answerPerCompany();
        w.step->appear();
        // Passes as soon as isLoading() is false, so it waits for the load only because appear()
        // has the step loading by the time it returns.
        QTRY_VERIFY(!w.step->isLoading());
        // Shown again: the server is asked again, never the cached feed.
        w.step->disappear();
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        const auto requests = w.fixture.requests(jobsPath);
        // One request per visit. An answer taken from a cache on the second visit would leave this
        // at 1.
        QCOMPARE(requests.size(), 2);
        for (const RecordedRequest &r : requests) {
            QCOMPARE(r.queryValue("limit"), QStringLiteral("3"));
            QCOMPARE(r.queryValue("sort"), QStringLiteral("newest"));
            QCOMPARE(r.queryValue("offset"), QStringLiteral("0"));
            QCOMPARE(r.queryValue("jobModality"), JobModalities::rawValue(JobModality(modality)));
            // Compares presence only: the parameter must be there exactly when the row says so,
            // whatever its value.
            QCOMPARE(!r.queryValue("experienceRanges").isNull(), sendsRanges);
            QCOMPARE(!r.queryValue("internshipLevels").isNull(), sendsLevels);
            QVERIFY(r.queryValue("companyId").isNull());
        }
        QCOMPARE(ids(w.store().onboardingPreviewTopJobs()), QList<qint64>{1});
        QVERIFY(w.step->errorMessage().isEmpty());
    }

    void tenCompaniesGiveSevenRequestsInStoredOrder()
    {
        World w;
        w.answerPerCompany({}, {{3, 20}}); // company 3's newest job is company 2's
        // Eleven entries, ten companies: the repeated 2 is dropped before the cap of seven is
        // applied. Capping first would keep 9, 2, 2, 3, 8, 1, 7 and so ask only six companies.
        w.selectCompanies({9, 2, 2, 3, 8, 1, 7, 6, 5, 4, 10});
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        // Companies 5, 4 and 10 fall past the cap. Company 10 would have answered with job 100,
        // dated 10 March and newer than the rest, so its absence from the lane below also shows
        // that it was not asked.
        QCOMPARE(w.askedCompanies(), (QList<qint64>{9, 2, 3, 8, 1, 7, 6}));
        // Newest three of the collected jobs, the shared one once.
        QCOMPARE(ids(w.store().onboardingPreviewFavoriteJobs()), (QList<qint64>{90, 80, 70}));
        QVERIFY(!w.store().onboardingPreviewFavoriteJobsFailed());
    }

    // The two answers carry the same job id but different dates, 2 and 3 March, so duplicates have
    // to be recognised by id and not by comparing whole jobs.
    void aJobSharedByTwoCompaniesIsListedOnce()
    {
        World w;
        w.answerPerCompany({}, {{3, 20}});
        w.selectCompanies({2, 3});
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        QCOMPARE(ids(w.store().onboardingPreviewFavoriteJobs()), QList<qint64>{20});
    }

    // A failing company does not end the lane: 3 and 4 are still asked after 2 fails, and jobs 10,
    // 30 and 40 come out newest first. The failed flag and the message are set alongside the
    // partial result.
    void theSecondOfFourFailingPublishesTheRestWithTheMessage()
    {
        World w;
        w.answerPerCompany({2});
        w.selectCompanies({1, 2, 3, 4});
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        QCOMPARE(w.askedCompanies(), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(ids(w.store().onboardingPreviewFavoriteJobs()), (QList<qint64>{40, 30, 10}));
        QVERIFY(w.store().onboardingPreviewFavoriteJobsFailed());
        QCOMPARE(w.step->errorMessage(), QStringLiteral("Some preview jobs could not load. You can still continue."));
        QCOMPARE(ids(w.store().onboardingPreviewTopJobs()), QList<qint64>{1});
    }

    // The failed flag belongs to the company lane alone. A failing top-jobs query leaves it false
    // and shows up in the error message and in the top lane's subtitle instead.
    void topJobsFailingStillPublishesTheCompanyLane()
    {
        World w;
        w.backend().on("GET", jobsPath, [](const RecordedRequest &request) {
            if (request.queryValue("companyId").isNull())
                return FakeReply::json(500, QJsonObject{{"success", false}});
            return FakeReply::json(200, page({card(10, "2026-03-01T10:00:00Z")}));
        });
        w.selectCompanies({1});
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        QVERIFY(w.store().onboardingPreviewTopJobs().isEmpty());
        QCOMPARE(ids(w.store().onboardingPreviewFavoriteJobs()), QList<qint64>{10});
        QVERIFY(!w.store().onboardingPreviewFavoriteJobsFailed());
        QVERIFY(!w.step->errorMessage().isEmpty());
        QCOMPARE(w.step->topMatchesSubtitle(), QStringLiteral("No live matches loaded yet. Pellora will keep watching."));
    }

    // Company requests go out one after another, so holding company 3's reply stops the load at a
    // known point. The count staying at 4 after the release shows that company 4 is never asked.
    void aCancelAfterTheSecondPublishesNothing()
    {
        World w;
        w.backend().on("GET", jobsPath, [](const RecordedRequest &request) {
            const QString company = request.queryValue("companyId");
            const FakeReply reply = FakeReply::json(200, page({card(company.isNull() ? 1 : company.toLongLong() * 10,
                                                                    "2026-03-01T10:00:00Z")}));
            return company == u"3" ? reply.heldUntil("third") : reply;
        });
        w.selectCompanies({1, 2, 3, 4});
        w.step->appear();
        QVERIFY(w.backend().waitForRequestCount(4)); // top jobs, then companies 1 to 3
        w.step->disappear();
        w.backend().releaseGate("third");
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
        // late reply time to do harm.
        QTest::qWait(50);
        QCOMPARE(w.backend().requestCount(), 4);
        // The top jobs were answered before the cancel and are still not in the store: results are
        // published when the load ends, not as they arrive.
        QVERIFY(w.store().onboardingPreviewTopJobs().isEmpty());
        QVERIFY(w.store().onboardingPreviewFavoriteJobs().isEmpty());
        // disappear() leaves the loading flag set, so a cancelled load does not pass for a
        // finished one.
        QVERIFY(w.step->isLoading());
    }

    void aNewSessionStartsThePreviewOver()
    {
        World w;
        // The job id is the number of the request: the first gets job 1 and is held, the second
        // gets job 2 at once. The counter sits behind a shared pointer so that copies of the
        // handler count together and the non-mutable lambda can still increment it.
        w.backend().on("GET", jobsPath, [count = std::make_shared<int>(0)](const RecordedRequest &) {
            const FakeReply reply = FakeReply::json(200, page({card(++*count, "2026-03-01T10:00:00Z")}));
            return *count == 1 ? reply.heldUntil("first") : reply;
        });
        w.step->appear();
        QVERIFY(w.backend().waitForRequestCount(1));
        // Changing the session id alone restarts the load; appear() is not called again.
        w.store().setOnboardingSessionId(QStringLiteral("session-2"));
        QTRY_VERIFY(!w.step->isLoading());
        QCOMPARE(ids(w.store().onboardingPreviewTopJobs()), QList<qint64>{2});
        // The first session's reply is let through after the second has published. Job 2 must
        // stay, otherwise an outdated answer would overwrite the current one.
        w.backend().releaseGate("first");
        QTest::qWait(50);
        QCOMPARE(ids(w.store().onboardingPreviewTopJobs()), QList<qint64>{2});
    }

    void noCompaniesNoRequests()
    {
        World w;
        w.answerPerCompany();
        w.step->appear();
        QTRY_VERIFY(!w.step->isLoading());
        QCOMPARE(w.fixture.requests(jobsPath).size(), 1);
        QCOMPARE(w.step->favoriteMatchesSubtitle(),
                 QStringLiteral("Add favorite companies later to personalize this lane."));
    }

    void favouriteLaneSubtitles_data()
    {
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QStringList>("dreams");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("hasJobs");
        QTest::addColumn<QString>("subtitle");
        // Having chosen nothing wins over the failed flag, which is true in this row.
        QTest::newRow("nothing chosen") << QStringList{} << QStringList{} << true << false
                                        << "Add favorite companies later to personalize this lane.";
        QTest::newRow("failed, empty") << QStringList{"A"} << QStringList{} << true << false
                                       << "Could not load roles from your selected companies yet.";
        // Jobs in the lane win over the failed flag: a partial result is presented as a normal
        // one.
        QTest::newRow("failed with jobs") << QStringList{"A"} << QStringList{} << true << true << "Latest roles from A";
        QTest::newRow("dream names, none found") << QStringList{} << QStringList{"Figma", "Notion"} << false << false
                                                 << "No new roles from Figma, Notion yet.";
        // Selected names come before dream names, and "b" counts as a repeat of "B". That leaves
        // A, B, C, D, E: two are written out and three are counted.
        QTest::newRow("five names") << QStringList{"A", "B", "C"} << QStringList{"b", "D", "E"} << false << true
                                    << "Latest roles from A, B +3 more";
    }
    void favouriteLaneSubtitles()
    {
        QFETCH(QStringList, companies);
        QFETCH(QStringList, dreams);
        QFETCH(bool, failed);
        QFETCH(bool, hasJobs);
        QFETCH(QString, subtitle);
        World w;
        QList<CompanyListItem> selected;
        for (qsizetype i = 0; i < companies.size(); ++i)
            selected.append(LaterFixture::company(i + 1, companies.at(i)));
        w.store().setOnboardingSelectedCompanies(selected);
        w.store().setOnboardingDreamCompanyNames(dreams);
        w.store().setOnboardingPreviewFavoriteJobsFailed(failed);
        if (hasJobs)
            w.store().setOnboardingPreviewFavoriteJobs({job(card(5))});
        QCOMPARE(w.step->favoriteMatchesSubtitle(), subtitle);
        // Dream names become chips only when no company is selected: two chips in the Figma and
        // Notion row, none in the last row despite its three dream names.
        QCOMPARE(w.step->dreamNameChips().size(), companies.isEmpty() ? dreams.size() : 0);
    }

    // The event's counts come from the store as it stands, without any load. had_error stays false
    // although the company lane's flag is true, so the two are reported independently.
    void continueReportsWhatIsShown()
    {
        World w;
        w.store().setOnboardingPreviewTopJobs({job(card(1)), job(card(2))});
        w.store().setOnboardingPreviewFavoriteJobsFailed(true);
        w.step->continueToNext();
        QCOMPARE(w.nexts, 1);
        const auto events = w.fixture.events("onboarding_hunt_preview_continue");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().properties.value("top_job_count").toInt(), 2);
        QCOMPARE(events.first().properties.value("favorite_job_count").toInt(), 0);
        QCOMPARE(events.first().properties.value("favorite_jobs_failed").toBool(), true);
        QCOMPARE(events.first().properties.value("had_error").toBool(), false);
    }

    // The chips are worked out from the preferences at each call, and the sponsorship chip is
    // appended after the usual three.
    void preferenceChipsFlagSponsorship()
    {
        World w;
        QCOMPARE(w.step->preferenceChips().size(), 3);
        w.preferences.needsSponsorship = true;
        QCOMPARE(w.step->preferenceChips().size(), 4);
        QCOMPARE(w.step->preferenceChips().last().toMap().value("text").toString(),
                 QStringLiteral("Sponsorship disclosures flagged"));
    }
};

PELLORA_TEST_MAIN(TestHuntPreview)
#include "tst_huntpreview.moc"
