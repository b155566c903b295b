/*
 * Checks what the pane is given to draw and how the screen behaves around it. Some tests are plain
 * calls: `presentedJob` builds a posting from JSON, a presentation function turns it into maps or
 * lists, and the test reads their keys. An item that isn't to be shown has its key left out, or
 * its map left empty. Others run a whole screen on `JobDetailFixture` and look at what comes out:
 * requests, tracked events, copied text and signals. Timed behaviour follows the fixture's clock,
 * so a test must advance it before it can expect a change.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "jobdetail/JobDetailPresentation.h"
#include "jobdetail/MatchScorePresentation.h"
#include "jobs/JobFormatters.h"
#include "network/NetworkEndpoints.h"
#include "harness/NetworkSettle.h"
#include "description/JobDescriptionState.h"

#include <cmath>
#include <limits>

// What the pane shows of a loaded job: the match section with clamped scores, the
// metadata row and the triage buttons of each status.
class tst_jobdetailpresentation : public QObject
{
    Q_OBJECT

    static JobPosting presentedJob(QJsonObject fields)
    {
        // Starting from a complete detail lets a test name just the fields it is about.
        QJsonObject job = detailJobJson(1);
        // Inserting replaces a key that is already there, and a null value does so too, which is
        // how a test takes the match score away.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            job.insert(it.key(), it.value());
        // The decoded job is used without a check, so the given fields must leave it decodable.
        // The fixed time keeps the posting the same from run to run.
        return JobPosting(*APIJobDetail::fromJson(job), QDateTime::fromString("2026-12-02T10:00:00Z", Qt::ISODate));
    }

private slots:
    void scoreColoursFollowTheBands_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("color");
        // The rows sit on both sides of each edge: the bands begin at 75, 55, 40 and 25, and a
        // lower score falls in the last one.
        QTest::newRow("75") << 75.0 << 75 << "34D399";
        QTest::newRow("74") << 74.0 << 74 << "22D3EE";
        // The fraction is cut, not rounded. Rounding would show 75 and move the score up a band.
        QTest::newRow("74.9 cut") << 74.9 << 74 << "22D3EE";
        QTest::newRow("55") << 55.0 << 55 << "22D3EE";
        QTest::newRow("54") << 54.0 << 54 << "F59E0B";
        QTest::newRow("40") << 40.0 << 40 << "F59E0B";
        QTest::newRow("39") << 39.0 << 39 << "F97316";
        QTest::newRow("25") << 25.0 << 25 << "F97316";
        QTest::newRow("24") << 24.0 << 24 << "EF4444";
        QTest::newRow("above 100 clamps") << 250.0 << 100 << "34D399";
        QTest::newRow("negative clamps") << -12.0 << 0 << "EF4444";
        // Neither NaN nor infinity counts as a score. Infinity gives 0, not the 100 that clamping
        // a large number would give.
        QTest::newRow("not a number") << std::nan("") << 0 << "EF4444";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0 << "EF4444";
    }

    void scoreColoursFollowTheBands()
    {
        QFETCH(double, score);
        QFETCH(int, shown);
        QFETCH(QString, color);
        QCOMPARE(MatchScorePresentation::clampedScore(score), shown);
        // The colour is taken from the clamped whole number, so it can't disagree with the number
        // on screen: 74.9 is shown as 74 and gets the colour of 74.
        QCOMPARE(JobFormatters::matchScoreColor(MatchScorePresentation::clampedScore(score)), color);
    }

    void theOverallScoreIsClamped_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("shown");
        QTest::newRow("within") << 80 << 80;
        QTest::newRow("above") << 140 << 100;
        QTest::newRow("below") << -3 << 0;
    }

    void theOverallScoreIsClamped()
    {
        QFETCH(int, score);
        QFETCH(int, shown);
        // The score goes in through the job's JSON here, so this covers the path from the reply to
        // the map, not just the clamping helper.
        const QVariantMap match = MatchScorePresentation::present(presentedJob({{"match_score", score}}));
        QCOMPARE(match.value("score").toInt(), shown);
    }

    // C is given first but weighs 0.2, so it ends up last. A and B tie at 0.5 and come out in the
    // order they were given.
    void dimensionsSortByWeightAndDrawInsideTheirTrack()
    {
        const QJsonArray dimensions{
            QJsonObject{{"dimension", "C"}, {"score", 30}, {"weight", 0.2}},
            QJsonObject{{"dimension", "A"}, {"score", 74.9}, {"weight", 0.5}},
            QJsonObject{{"dimension", "B"}, {"score", 180}, {"weight", 0.5}, {"details", "Too high"}},
        };
        // The null removes the overall score and the label is just spaces, which leaves the
        // dimensions as the one thing to show.
        const QVariantMap match = MatchScorePresentation::present(
            presentedJob({{"dimension_scores", dimensions}, {"match_score", QJsonValue()}, {"match_label", "   "}}));
        // A blank label doesn't count as an analysis, yet the section stays visible for the sake
        // of its dimensions.
        QVERIFY(!match.value("hasAnalysis").toBool());
        QVERIFY(match.value("visible").toBool());
        const QVariantList rows = match.value("dimensions").toList();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toMap().value("dimension").toString(), QStringLiteral("A"));
        QCOMPARE(rows.at(1).toMap().value("dimension").toString(), QStringLiteral("B"));
        QCOMPARE(rows.at(2).toMap().value("dimension").toString(), QStringLiteral("C"));
        // Dimension scores follow the same rule as the overall one: 74.9 is cut to 74 and coloured
        // to match.
        QCOMPARE(rows.at(0).toMap().value("value").toInt(), 74);
        QCOMPARE(rows.at(0).toMap().value("color").toString(), QStringLiteral("22D3EE"));
        // A has no details, so its tooltip falls back to the dimension's name.
        QCOMPARE(rows.at(0).toMap().value("tooltip").toString(), QStringLiteral("A"));
        // A score of 180 fills the track and no more. Without the clamp the bar would be drawn at
        // 1.8 times its length.
        QCOMPARE(rows.at(1).toMap().value("fraction").toDouble(), 1.0);
        QCOMPARE(rows.at(1).toMap().value("tooltip").toString(), QStringLiteral("Too high"));
    }

    void metadataRowItems_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("requisition");
        QTest::addColumn<bool>("sponsorshipBadge");
        QTest::addColumn<bool>("salary");
        QTest::addColumn<bool>("dotted");
        // The spaces around the value test the trimming: label and value are joined as "Req R-12".
        const QJsonObject req{{"label", "Req"}, {"value", "  R-12 "}, {"disambiguates_title", true}};
        QTest::newRow("plain") << QJsonObject{} << QString() << false << false << false;
        QTest::newRow("req trimmed") << QJsonObject{{"source_reference", req}} << "Req R-12" << false << false << false;
        // The label is matched with its case, so "req" gives no requisition at all.
        QTest::newRow("lower-case req") << QJsonObject{{"source_reference", QJsonObject{{"label", "req"}, {"value", "R"}, {"disambiguates_title", true}}}}
                                        << QString() << false << false << false;
        QTest::newRow("sponsors with a description") << QJsonObject{{"sponsorship_status", "yes"}} << QString() << true << false << false;
        QTest::newRow("unknown sponsorship") << QJsonObject{{"sponsorship_status", "unknown"}} << QString() << false << false << false;
        // The provenance is recognised in spite of its capitals and the spaces around it, and it
        // hides a badge that the status alone would show.
        QTest::newRow("current listing hides") << QJsonObject{{"sponsorship_status", "no"}, {"description_provenance", " Current_Source_Recovery "}}
                                               << QString() << false << false << false;
        // The finding comes from the application form and not from the description, so it holds
        // even when the description is a fallback from the current listing.
        QTest::newRow("application form shows") << QJsonObject{{"sponsorship_status", "no"}, {"description_is_current_listing_fallback", true},
                                                                {"sponsorship_classifier", "ats_application_form"}}
                                                 << QString() << true << false << false;
        QTest::newRow("structured salary") << QJsonObject{{"salary_min", 120000}, {"salary_max", 150000},
                                                          {"salary_currency", "USD"}, {"salary_period", "year"}}
                                           << QString() << false << true << false;
        // A minimum above the maximum leaves the salary out. The two ends aren't swapped to make a
        // range.
        QTest::newRow("reversed salary shows none") << QJsonObject{{"salary_min", 150000}, {"salary_max", 120000}, {"salary_currency", "USD"}}
                                                    << QString() << false << false << false;
    }

    void metadataRowItems()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, requisition);
        QFETCH(bool, sponsorshipBadge);
        QFETCH(bool, salary);
        QFETCH(bool, dotted);
        const JobPosting job = presentedJob(fields);
        // The description is resolved rather than loading, because a loading one would hide the
        // sponsorship badge whatever the fields say.
        const auto description = JobDescriptionState::resolve(QStringLiteral("Text"), std::nullopt);
        const QVariantMap shown = JobDetailPresentation::present(job, description, QDateTime::currentDateTimeUtc());
        QCOMPARE(shown.value("requisition").toString(), requisition);
        // Presence of the key is what is tested, since reading a missing key would just give an
        // empty value.
        QCOMPARE(shown.contains("sponsorshipBadge"), sponsorshipBadge);
        QCOMPARE(shown.contains("salary"), salary);
        // A missing key reads as false, so rows without a salary expect false here as well.
        QCOMPARE(shown.value("salaryDotted").toBool(), dotted);
        QVERIFY(!shown.value("dateText").toString().isEmpty());
    }

    // The same status gives a badge in the metadata rows above, where the description is resolved.
    // While it loads, a finding drawn from it can't be shown yet.
    void aLoadingDescriptionHidesDescriptionDerivedSponsorship()
    {
        const JobPosting job = presentedJob({{"sponsorship_status", "yes"}});
        QVERIFY(!JobDetailPresentation::present(job, JobDescriptionState::loading(), QDateTime::currentDateTimeUtc()).contains("sponsorshipBadge"));
    }

    void triageButtonsFollowTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("none") << QString() << QStringList{"confirm_applied", "check_later", "not_interested"};
        // Undo joins the list once there is a status to take back, and the button for the status
        // already held drops out.
        QTest::newRow("check later") << "check_later" << QStringList{"confirm_applied", "not_interested", "undo"};
        // Applying gives the same buttons as check later. It doesn't offer a way over to that
        // status.
        QTest::newRow("applying") << "applying" << QStringList{"confirm_applied", "not_interested", "undo"};
        // Applied and not interested are end points: the way to another status leads through undo.
        QTest::newRow("applied") << "applied_confirmed" << QStringList{"undo"};
        QTest::newRow("not interested") << "not_interested" << QStringList{"undo"};
    }

    void triageButtonsFollowTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, actions);
        // No status is passed as an empty optional and isn't sent through the parser.
        const auto parsed = status.isEmpty() ? std::nullopt : JobUserStatuses::fromRawValue(status);
        QStringList shown;
        // The actions are collected in the order given, so the comparison covers the order of the
        // buttons as well as the choice.
        for (const QVariant &button : JobDetailPresentation::triageButtons(parsed))
            shown.append(button.toMap().value("action").toString());
        QCOMPARE(shown, actions);
    }

    void aTriageTapIsRecordedEvenWithoutAJobAnswer()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        // The gate stays shut, so the server hasn't confirmed anything by the time the checks run.
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("never"));
        x.load(1);
        x.screen->tapAction("confirm_applied");
        const auto taps = x.f.eventsNamed("job_action_tapped");
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.first().properties.value("action").toString(), QStringLiteral("confirm_applied"));
        QCOMPARE(taps.first().properties.value("source").toString(), QStringLiteral("job_detail"));
        // With no answer in, the applied status can only be the one set locally by the tap.
        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::AppliedConfirmed));
    }

    // The import status serves a shown job's invitation: each job shown asks for it once, and
    // the moment with no job between two (a folder switch clears the selection before it picks
    // the new folder's first job) asks for nothing.
    void theImportStatusIsReadOncePerShownJob_data()
    {
        QTest::addColumn<QList<qint64>>("jobs"); // shown in turn after appearing; 0 is none
        QTest::addColumn<int>("reads");
        QTest::newRow("no job") << QList<qint64>{0} << 0;
        QTest::newRow("one job") << QList<qint64>{1} << 1;
        QTest::newRow("job, none, job") << QList<qint64>{1, 0, 2} << 2;
        QTest::newRow("job, then none") << QList<qint64>{1, 0} << 1;
    }

    void theImportStatusIsReadOncePerShownJob()
    {
        QFETCH(QList<qint64>, jobs);
        QFETCH(int, reads);
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2);
        // The screen appears before it has a job, so the row without one shows that appearing
        // alone doesn't read the status.
        x.screen->appear();
        for (const qint64 job : jobs) {
            x.screen->setJobId(job ? std::optional(job) : std::nullopt);
            // The network settles after each step. Without this, a request from one job could
            // still be unsent when the next job is set or the count is taken.
            settleNetwork(*x.f.client->session());
        }
        QCOMPARE(x.f.backend.requestCount("GET", NetworkEndpoints::connectionsVaultStatusPath()), reads);
        x.screen->disappear();
    }

    // The first showing of a job waits for its entrance, a showing from the cache does not. A view
    // is tracked per showing and not per request: job 1, job 2 and job 1 again make three.
    void theScreenTracksEachJobOnceAndAppearsAfterItsEntrance()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2);
        x.screen->setJobId(1);
        x.screen->appear();
        QTRY_VERIFY(x.model().hasJob());
        // The job is loaded, but its content waits for the clock, which hasn't moved yet.
        QVERIFY(!x.screen->contentAppeared());
        x.clock.advance(std::chrono::milliseconds(50));
        QTRY_VERIFY(x.screen->contentAppeared());
        // A retry asks the server again for the job already on screen, so the requests go up to 2
        // while the views stay at 1.
        x.screen->retry();
        QTRY_COMPARE(x.detailRequests(1), 2);
        QCOMPARE(x.f.eventsNamed("job_detail_viewed").size(), 1);
        x.screen->setJobId(2);
        QTRY_COMPARE(x.model().job()->id(), qint64(2));
        // Returning to a job counts as a new view, although it was tracked earlier in the same
        // test.
        x.screen->setJobId(1);
        QTRY_COMPARE(x.f.eventsNamed("job_detail_viewed").size(), 3);
        // Cached content appears without the entrance wait.
        QTRY_VERIFY(x.screen->contentAppeared());
        QCOMPARE(x.f.eventsNamed("job_detail_viewed").last().properties.value("surface").toString(), QStringLiteral("jobs"));
        x.screen->disappear();
    }

    void sponsorshipSectionQuotesItsEvidence_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("evidence");
        QTest::addColumn<bool>("fromDescription");
        const QString sentence = QStringLiteral("We sponsor work visas for this role.");
        // The description holds two sentences, and just the one about sponsorship is quoted.
        QTest::newRow("from the description") << QJsonObject{{"sponsorship_status", "yes"}, {"description", "Great team. " + sentence}}
                                              << true << sentence << true;
        // An unknown status shows no section, even when the description has a sentence that could
        // be quoted.
        QTest::newRow("unknown status") << QJsonObject{{"sponsorship_status", "unknown"}, {"description", sentence}}
                                        << false << QString() << false;
        // The quote is the evidence field of the reply. As it isn't from the description, the flag
        // for that is false.
        QTest::newRow("application form on the current listing")
            << QJsonObject{{"sponsorship_status", "no"}, {"description_is_current_listing_fallback", true},
                           {"sponsorship_classifier", "application_form"}, {"sponsorship_evidence", "Form says no."}}
            << true << "Form says no." << false;
        // The description belongs to the current listing, so neither its sentence nor the status
        // drawn from it is shown.
        QTest::newRow("current listing otherwise") << QJsonObject{{"sponsorship_status", "yes"}, {"description_is_current_listing_fallback", true},
                                                                  {"description", sentence}}
                                                   << false << QString() << false;
    }

    void sponsorshipSectionQuotesItsEvidence()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(bool, shown);
        QFETCH(QString, evidence);
        QFETCH(bool, fromDescription);
        const JobPosting job = presentedJob(fields);
        // A row without a description resolves an empty text here, which doesn't stop evidence
        // from the application form.
        const auto description = JobDescriptionState::resolve(fields.value("description").toString(), std::nullopt);
        const QVariantMap section = JobDetailPresentation::sponsorshipSection(job, description);
        // A hidden section is an empty map, and the two reads below then give an empty text and
        // false.
        QCOMPARE(!section.isEmpty(), shown);
        QCOMPARE(section.value("evidence").toString(), evidence);
        QCOMPARE(section.value("fromDescription").toBool(), fromDescription);
    }

    void longEvidenceIsClippedAt280Characters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shownLength");
        QTest::newRow("280 whole") << 280 << 280;
        // The three dots come on top of the 280 characters kept, so a text of 281 is shown as 283.
        QTest::newRow("281 clipped") << 281 << 283;
    }

    void longEvidenceIsClippedAt280Characters()
    {
        QFETCH(int, length);
        QFETCH(int, shownLength);
        const QString evidence = QString(length, u'x');
        // Evidence from the application form reaches the section straight from its field. It can
        // therefore be tested with a description that is still loading.
        const JobPosting job = presentedJob({{"sponsorship_status", "no"}, {"description_is_current_listing_fallback", true},
                                             {"sponsorship_classifier", "ats_application_form"}, {"sponsorship_evidence", evidence}});
        const QString shown = JobDetailPresentation::sponsorshipSection(job, JobDescriptionState::loading()).value("evidence").toString();
        QCOMPARE(shown.size(), shownLength);
        // A text of exactly 280 must come through whole, without dots.
        QCOMPARE(shown.endsWith("..."), length > 280);
    }

    // Each copy starts the 1500 ms afresh. The copies are at 0 and 1000 ms: at 2000 ms the first
    // one's time is over but the second has had just 1000, so the confirmation stays. At 2500 ms
    // it ends.
    void copyingThePostingConfirmsFor1500msAfterTheLatestCopy()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.load(1);
        x.screen->copyForAgent();
        QCOMPARE(x.copied.size(), 1);
        QVERIFY(x.copied.first().contains("Role 1"));
        QVERIFY(x.copied.first().contains("About role 1."));
        QVERIFY(x.screen->didCopyForAgent());
        x.clock.advance(std::chrono::milliseconds(1000));
        x.screen->copyForAgent();
        x.clock.advance(std::chrono::milliseconds(1000));
        // This would fail if the timer of the first copy, due at 1500 ms, still cleared the
        // confirmation.
        QVERIFY(x.screen->didCopyForAgent());
        x.clock.advance(std::chrono::milliseconds(500));
        QTRY_VERIFY(!x.screen->didCopyForAgent());
        const auto events = x.f.eventsNamed("job_copied_for_agent");
        // Both copies are tracked, including the one made while the confirmation was still
        // showing.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.first().properties.value("includes_description").toBool(), true);
        QCOMPARE(events.first().properties.value("job_id").toLongLong(), qint64(1));
    }

    // The Share button comes with each job only where share links are made for the
    // service's address: not for the tests' loopback service, unless sharing is on for it.
    void theShareButtonOnlyWhereSharingIsOn_data()
    {
        QTest::addColumn<bool>("sharingOn");
        QTest::newRow("the loopback service") << false;
        QTest::newRow("sharing on") << true;
    }
    void theShareButtonOnlyWhereSharingIsOn()
    {
        QFETCH(bool, sharingOn);
        JobDetailFixture x;
        if (sharingOn)
            x.turnSharingOn();
        x.serveDetail(1);
        x.serveDetail(2);
        // Two jobs in a row show that the share title follows the job on screen and doesn't stay
        // with the first one.
        for (const qint64 id : {1, 2}) {
            x.load(id);
            QCOMPARE(x.model().job()->id(), id);
            // With sharing off there is no share object at all, so its title may be read only
            // under the condition below.
            QCOMPARE(x.screen->share() != nullptr, sharingOn);
            if (sharingOn)
                QCOMPARE(x.screen->share()->title(), QStringLiteral("Role %1").arg(id));
        }
    }

    // Without a back button the company link sends the app-wide navigation signal. With one, the
    // same call asks to go back instead.
    void companyLinksNavigateOrGoBack()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.load(1);
        // The signal comes from an object shared by the whole app, so the spy is set up just
        // before the calls it has to count.
        QSignalSpy navigateSpy(&AppEvents::shared(), &AppEvents::pelloraNavigateToCompany);
        QSignalSpy backSpy(x.screen.get(), &JobDetailScreen::backRequested);
        x.screen->navigateToCompany("header_name");
        QCOMPARE(navigateSpy.count(), 1);
        QCOMPARE(navigateSpy.first().first().toMap().value("companyId").toLongLong(), qint64(101));
        x.screen->setShowBackButton(true);
        x.screen->navigateToCompany("action_bar_unavailable");
        // The count is still 1, left from the first call: going back replaces the navigation and
        // doesn't add to it.
        QCOMPARE(navigateSpy.count(), 1);
        QCOMPARE(backSpy.count(), 1);
        // Both calls are tracked, whichever way they led.
        QCOMPARE(x.f.eventsNamed("view_all_company_jobs").size(), 2);
    }
};

// The shared harness header supplies this macro. The moc include after it is needed because the
// test class is declared in a source file.
PELLORA_TEST_MAIN(tst_jobdetailpresentation)
#include "tst_jobdetailpresentation.moc"
