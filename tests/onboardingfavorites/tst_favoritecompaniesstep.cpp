/*
 * Runs FavoriteCompaniesStepViewModel against FavoriteStepFixture, which joins it to a store, a
 * scripted backend and a hand-driven clock. A typical test prepares server data and stored state,
 * calls appear() to load, acts on the step, and calls settle() before checking the outcome.
 * Holding a named gate keeps a server answer back, so the state between an action and its answer
 * can be checked before release() lets it through. Results are read from the store, the step's
 * texts, the backend's request counts, the posted notices and the tracked events. Each test builds
 * its own fixture, so no stored state passes from one to the next.
 */
#include "harness/TestRegistry.h"
#include "onboardingfavorites/FavoriteStepFixture.h"

#include "companies/CompanyFavoriteEvents.h"
#include "companies/CompanyRequestForm.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Mode = FavoriteCompaniesStepViewModel::PickerMode;

namespace {

// The favourite notifications posted while it lives: "id:true" / "id:false".
struct FavoriteNotices
{
    // One instance must stay in place for its whole life: the lambda appends through this, and a
    // copy would share the connection and end it when destroyed.
    FavoriteNotices()
    {
        // No context object is given, so Qt does not drop the connection when this struct dies;
        // the destructor has to, or a later notice would append to a destroyed list.
        connection = QObject::connect(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange,
                                      [this](const QVariantMap &info) {
                                          // Both lookups are dereferenced directly, so a posted
                                          // notice has to carry an id and a flag. Id 5 with false
                                          // is recorded as "5:false".
                                          posted << QStringLiteral("%1:%2").arg(*CompanyFavoriteEvents::companyId(info))
                                                        .arg(*CompanyFavoriteEvents::isFavorite(info) ? "true" : "false");
                                      });
    }
    ~FavoriteNotices() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    QStringList posted;
};

// Builds the item from JSON, through the same parser type as server data, instead of filling its
// fields by hand. An omitted favorite is passed on as unset, which is different from false.
CompanyListItem listed(qint64 id, const QString &name, std::optional<bool> favorite = {})
{
    return CompanyListItem(*APICompany::fromJson(FavoriteStepFixture::company(id, name, 3, favorite)));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. Such a pair must be renamed together.
class TestFavoriteCompaniesStep : public QObject
{
    Q_OBJECT
private slots:
    // Ten existing favourites seed the first eight once; a later load in the same session
    // leaves an emptied selection alone.
    void seedsAtMostEightOncePerSession()
    {
        FavoriteStepFixture f;
        // Ten is two more than the limit, so the expected list proves both the cut at eight and
        // that the first ids are the ones kept.
        for (int i = 1; i <= 10; ++i)
            f.favoriteCompanies.append(FavoriteStepFixture::company(i, QStringLiteral("Fav %1").arg(i), 2, true));
        f.appear();
        QCOMPARE(f.selectedIds(), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8}));
        QVERIFY(f.selectionInitialized);
        // The limit applies to the selection alone; the ten favourites are still offered as
        // suggestions.
        QCOMPARE(f.step->suggestedCompanies().size(), 10);

        // Seeding has to depend on the session's initialised flag and not on the selection being
        // empty. If it looked at emptiness, this second load would bring back the companies the
        // user had just cleared.
        f.store->setOnboardingSelectedCompanies({});
        f.step->loadCompanies();
        f.settle();
        QVERIFY(f.selectedIds().isEmpty());
    }

    // The suggestions request failing with a pending intent and no running write shows
    // both messages; the reconciliation one wins and offers Retry.
    void failedLoadWithPendingIntentOffersRetry()
    {
        FavoriteStepFixture f;
        // The intent is stored before appear(), as if left by an earlier run, so there is
        // something to reconcile although no write is running.
        f.store->setOnboardingPendingFavoriteCompanyIds({4});
        f.companiesStatus = 500;
        f.appear();
        // errorMessage() keeps the load's own failure while presentedErrorText() chooses what is
        // shown, so both have to be checked.
        QCOMPARE(*f.step->errorMessage(), QStringLiteral("Could not load suggestions"));
        QCOMPARE(f.step->presentedErrorText(),
                 QStringLiteral("Could not confirm your favorite companies. Check your connection and try again."));
        QVERIFY(f.step->showsReconciliationRetry());
        // The load stops at the failed suggestions request and asks for no favourites, so intent 4
        // has nothing to be settled against and stays open for the retry.
        QCOMPARE(f.count("GET", "/api/roleseek/companies/favorites"), 0);
        // A failed load must not use up the one seeding of the session.
        QVERIFY(!f.selectionInitialized);
    }

    // Restored intents meet the server's unfiltered favourites: a vanished unfavourite is
    // done, one still listed is sent again, a favourite the server does not list is
    // dropped without a notice, one it lists is confirmed.
    void pendingIntentsAreReconciledByTheLoad()
    {
        FavoriteStepFixture f;
        FavoriteNotices notices;
        // The four ids cover the four outcomes. 5 is a pending removal the server no longer lists,
        // 6 a pending removal it still lists, 7 a pending favourite it does not list, and 8 a
        // pending favourite it lists.
        f.store->setOnboardingSelectedCompanies({listed(5, "Gone"), listed(6, "Kept"), listed(7, "Refused"),
                                                 listed(8, "Listed")});
        f.store->setOnboardingPendingUnfavoriteCompanyIds({5, 6});
        f.store->setOnboardingPendingFavoriteCompanyIds({7, 8});
        f.store->setOnboardingFavoritedCompanyIds({5, 7});
        f.favoriteCompanies = {FavoriteStepFixture::company(6, "Kept", 1, true),
                               FavoriteStepFixture::company(8, "Listed", 1, true)};
        // Marks the selection as already seeded, so the load works on the four companies set above
        // and does not seed from the server's favourites.
        f.selectionInitialized = true;
        f.appear();

        // The third request carries no filter because absence from the list decides an intent: a
        // favourite outside the location or modality filter would be absent from the second answer
        // and look removed. The check stops at three entries since the resent DELETE for 6 comes
        // after them.
        QCOMPARE(f.requestLog().mid(0, 3),
                 QStringList({"GET /api/roleseek/companies?locationFilter=us&jobModality=full_time",
                              "GET /api/roleseek/companies/favorites?locationFilter=us&jobModality=full_time",
                              "GET /api/roleseek/companies/favorites"}));
        QCOMPARE(f.count("DELETE", "/api/roleseek/companies/6/favorite"), 1);
        QCOMPARE(f.count("DELETE", "/api/roleseek/companies/5/favorite"), 0);
        QCOMPARE(f.selectedIds(), QList<qint64>({8})); // 6 confirmed removed by its resent DELETE
        QVERIFY(f.store->onboardingPendingUnfavoriteCompanyIds().isEmpty());
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().isEmpty());
        // Starting from {5, 7}, 5 leaves because its removal is settled, 7 because the server does
        // not list it, and 8 joins on being confirmed.
        QCOMPARE(f.store->onboardingFavoritedCompanyIds(), QSet<qint64>({8}));
        QVERIFY(notices.posted.contains("5:false"));
        QVERIFY(notices.posted.contains("8:true"));
        QVERIFY(notices.posted.contains("6:false"));
        QVERIFY(!notices.posted.contains("7:false") && !notices.posted.contains("7:true"));
        QVERIFY(!f.step->favoriteReconciliationErrorMessage());
    }

    // All three bodies go out with status 200 and success true, so the is_favorite flag alone
    // decides: a missing flag counts as agreement, and only an explicit false refuses.
    void addAnswered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("no favourite flag confirms") << QByteArray(R"({"success": true})") << true;
        QTest::newRow("true confirms") << QByteArray(R"({"success": true, "is_favorite": true})") << true;
        QTest::newRow("false rolls back") << QByteArray(R"({"success": true, "is_favorite": false})") << false;
    }
    // Follows one add from the immediate pick to the server's verdict. A refusal must undo the
    // pick and clear the intent without posting a notice or tracking an event.
    void addAnswered()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, confirmed);
        FavoriteStepFixture f;
        FavoriteNotices notices;
        f.allCompanies = {FavoriteStepFixture::company(21, "Acme")};
        f.appear();
        // The reply is raw bytes, so the body reaches the view model exactly as the table row
        // spells it. Replies are keyed by the company id as text.
        f.favoriteReplies["21"] = {FakeReply::raw(200, body, "application/json")};
        f.step->toggleCompany(21);
        QCOMPARE(f.selectedIds(), QList<qint64>({21})); // at once, before the answer
        // The step reports itself busy for as long as the write runs, and the check after settle()
        // shows that it is released on refusal as well as on success.
        QVERIFY(f.stepBusy);
        f.settle();
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().isEmpty());
        QVERIFY(!f.stepBusy);
        QCOMPARE(f.selectedIds(), confirmed ? QList<qint64>{21} : QList<qint64>{});
        QCOMPARE(f.store->onboardingFavoritedCompanyIds(), confirmed ? QSet<qint64>{21} : QSet<qint64>{});
        QCOMPARE(notices.posted, confirmed ? QStringList{"21:true"} : QStringList{});
        // The event is tied to the confirmed answer and not to the tap, so a refused add leaves
        // none behind.
        const auto events = f.client.eventsNamed("company_favorited");
        QCOMPARE(events.size(), confirmed ? 1 : 0);
        if (confirmed) {
            QCOMPARE(events[0].properties.value("company_id").toLongLong(), 21);
            QCOMPARE(events[0].properties.value("source").toString(), QStringLiteral("onboarding"));
            QVERIFY(f.store->hasStarredCompany());
        } else {
            QCOMPARE(*f.step->errorMessage(), QStringLiteral("Could not favorite Acme"));
        }
    }

    // A write that fails keeps its intent and reloads; the load's snapshot settles it.
    void thrownWriteStaysPendingAndReloads()
    {
        // A 500 leaves the outcome unknown, unlike a 200 with is_favorite false, which is a clear
        // refusal. The pick and its intent therefore stay until a fresh list of favourites shows
        // what the server holds.
        FavoriteStepFixture f;
        f.allCompanies = {FavoriteStepFixture::company(31, "Globex")};
        f.appear();
        f.favoriteReplies["31"] = {FakeReply::json(500, QJsonObject{{"success", false}})};
        // Holds back the answer to the suggestions request, which stops the reload halfway and
        // lets the unsettled state be checked before the snapshot arrives.
        f.heldGates = {"all"};
        f.step->toggleCompany(31);
        spinUntil([&f] { return f.step->favoriteWritesInFlight().isEmpty(); });
        QCOMPARE(f.step->favoriteReconciliationIds(), QSet<qint64>({31}));
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().contains(31));
        QCOMPARE(f.selectedIds(), QList<qint64>({31}));
        QTRY_VERIFY(f.step->isLoading()); // the reload begins once the write has ended
        // The second request is counted when it reaches the server, even though its answer is
        // still held.
        QTRY_COMPARE(f.count("GET", "/api/roleseek/companies"), 2);

        // Changed while the reload is held at its first request, so the favourites it asks for
        // afterwards already list Globex and the intent is confirmed.
        f.favoriteCompanies = {FavoriteStepFixture::company(31, "Globex", 1, true)};
        f.release("all");
        f.settle();
        // The first load had no intent to settle and sent just the filtered request; the reload
        // has one, so it sends the filtered and the unfiltered one.
        QCOMPARE(f.count("GET", "/api/roleseek/companies/favorites"), 3); // filtered twice, unfiltered once
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().isEmpty());
        QVERIFY(f.step->favoriteReconciliationIds().isEmpty());
        QCOMPARE(f.store->onboardingFavoritedCompanyIds(), QSet<qint64>({31}));
    }

    // "Could not confirm" shows until the reload it starts begins, and that reload clears
    // it: it does not stand beside the reload's own outcome.
    void unconfirmedFavoriteIsReportedUntilTheReloadBegins()
    {
        FavoriteStepFixture f;
        f.allCompanies = {FavoriteStepFixture::company(31, "Globex")};
        f.appear();
        f.favoriteReplies["31"] = {FakeReply::json(500, QJsonObject{{"success", false}})};
        f.heldGates = {"all"};
        QStringList shown;
        // Records a text only when it differs from the one before, because changed is also emitted
        // for state that leaves the text alone. The list then reads as the sequence of messages a
        // user would see.
        connect(f.step.get(), &FavoriteCompaniesStepViewModel::changed, this, [&shown, &f] {
            const QString text = f.step->presentedErrorText();
            if (shown.isEmpty() || shown.constLast() != text)
                shown << text;
        });
        f.step->toggleCompany(31);
        QTRY_COMPARE(f.count("GET", "/api/roleseek/companies"), 2);
        // The empty first entry comes from the pick itself, the message from the failed write, and
        // the last empty entry from the start of the reload, whose answer is still held at this
        // point.
        QCOMPARE(shown, QStringList({QString(), QStringLiteral("Could not confirm Globex. Pellora will reconcile it."),
                                     QString()}));
        QVERIFY(!f.step->errorMessage());

        f.favoriteCompanies = {FavoriteStepFixture::company(31, "Globex", 1, true)};
        f.release("all");
        f.settle();
        QVERIFY(f.step->favoriteReconciliationIds().isEmpty());
        QVERIFY(f.step->presentedErrorText().isEmpty());
    }

    // A reload started by one failed write leaves a company whose own write is still in
    // flight to that write: the reloaded favourites do not list it yet, and the write's
    // later success keeps it picked and counted as this onboarding's favourite.
    void reloadLeavesAWriteInFlightToItsAnswer()
    {
        FavoriteStepFixture f;
        f.allCompanies = {FavoriteStepFixture::company(31, "Globex"), FavoriteStepFixture::company(32, "Initech")};
        f.appear();
        // Holds the answer for 32 alone, so the write for 31 can fail and start its reload while
        // 32 is still waiting.
        f.heldGates = {"favorite:32"};
        f.favoriteReplies["31"] = {FakeReply::json(500, QJsonObject{{"success", false}})};
        f.step->toggleCompany(32);
        f.step->toggleCompany(31);
        // The failed write's reload, asked for once 31's answer is in, has reached the server
        // and ended (the loopback server may read its request a little after it is sent).
        spinUntil([&f] {
            // All three conditions are needed. isLoading() is also false before the reload starts,
            // the request count shows that it reached the server, and the set shows that 31 has
            // ended while 32 has not.
            return f.count("GET", "/api/roleseek/companies") >= 2 && f.step->favoriteWritesInFlight() == QSet<qint64>({32})
                && !f.step->isLoading();
        });
        QCOMPARE(f.count("GET", "/api/roleseek/companies"), 2);
        // The reloaded favourites do not list 32. For an intent without a running write that would
        // mean dropping it, so ids in flight have to be left out of the reconciliation.
        QVERIFY(f.selectedIds().contains(32));
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().contains(32));

        f.release("favorite:32");
        f.settle();
        // 31 is gone because the reload did not list it and its write had already ended; 32 stays
        // through its own successful answer.
        QCOMPARE(f.selectedIds(), QList<qint64>({32}));
        QVERIFY(f.store->onboardingPendingFavoriteCompanyIds().isEmpty());
        QCOMPARE(f.store->onboardingFavoritedCompanyIds(), QSet<qint64>({32}));
    }

    // A company that was a favourite before onboarding keeps its chip until the server
    // confirms the removal.
    void removalKeepsChipUntilTheAnswer()
    {
        FavoriteStepFixture f;
        f.favoriteCompanies = {FavoriteStepFixture::company(41, "Initech", 4, true)};
        f.appear();
        QCOMPARE(f.selectedIds(), QList<qint64>({41}));
        // Held so that the time between the tap and the server's answer can be observed.
        f.heldGates = {"favorite:41"};
        f.step->removeSelectedCompany(41);
        // The load sends two requests, suggestions and filtered favourites, so the third is the
        // DELETE.
        QVERIFY(f.client.backend.waitForRequestCount(3));
        QCOMPARE(f.selectedIds(), QList<qint64>({41}));
        QVERIFY(f.store->onboardingPendingUnfavoriteCompanyIds().contains(41));
        f.step->toggleCompany(41); // ignored while the write runs
        f.release("favorite:41");
        f.settle();
        QVERIFY(f.selectedIds().isEmpty());
        QVERIFY(f.store->onboardingPendingUnfavoriteCompanyIds().isEmpty());
        // A single DELETE shows that the tap made during the write was neither sent nor queued for
        // later.
        QCOMPARE(f.count("DELETE", "/api/roleseek/companies/41/favorite"), 1);
        QCOMPARE(f.client.eventsNamed("company_unfavorited").size(), 1);
    }

    // The company is set in the store without a favourite flag and is not among the onboarding
    // favourites, so there is nothing on the server to undo. The removal takes effect at once and
    // without a request.
    void locallySelectedRemovalSendsNothing()
    {
        FavoriteStepFixture f;
        f.appear();
        f.store->setOnboardingSelectedCompanies({listed(51, "Local")});
        f.step->removeSelectedCompany(51);
        QVERIFY(f.selectedIds().isEmpty());
        QCOMPARE(f.count("DELETE", "/api/roleseek/companies/51/favorite"), 0);
        // The change of intent is still reported once, although no request goes out.
        QCOMPARE(f.intentChanges, 1);
    }

    // An answer that arrives after the onboarding session changed touches nothing.
    void answerAfterSessionChangeTouchesNothing()
    {
        // Changes the session while an add is waiting for its answer, then compares the stored
        // state before and after that answer comes in.
        FavoriteStepFixture f;
        FavoriteNotices notices;
        f.allCompanies = {FavoriteStepFixture::company(61, "Hooli")};
        f.appear();
        f.heldGates = {"favorite:61"};
        f.step->toggleCompany(61);
        QVERIFY(f.client.backend.waitForRequestCount(3));
        // The session change starts a load of its own. Without this hold that load could settle
        // the intent for 61 from its own snapshot, and the checks below could not tell its effect
        // from that of the late answer.
        f.heldGates.insert("all");
        f.store->setOnboardingSessionId("session-2");
        // The new session forgets running writes at once, even though the server has not answered
        // yet.
        QVERIFY(f.step->favoriteWritesInFlight().isEmpty());
        const QList<CompanyListItem> selection = f.store->onboardingSelectedCompanies();
        f.release("favorite:61");
        QTRY_COMPARE(f.count("POST", "/api/roleseek/companies/61/favorite"), 1);
        // Something that must not happen gives no signal to wait for, so the event loop runs for a
        // short while to let the late answer be delivered and ignored.
        QTest::qWait(50);
        QCOMPARE(f.store->onboardingSelectedCompanies(), selection);
        // The intent stays exactly as it was: the late answer neither confirms it nor rolls it
        // back.
        QCOMPARE(f.store->onboardingPendingFavoriteCompanyIds(), QSet<qint64>({61}));
        QVERIFY(f.store->onboardingFavoritedCompanyIds().isEmpty());
        QVERIFY(notices.posted.isEmpty());
        QVERIFY(f.client.eventsNamed("company_favorited").isEmpty());
        // The new session's load is still held, so it cannot be what kept or changed the values
        // checked above.
        QVERIFY(f.step->isLoading());
    }

    // Each opening of the request sheet makes one form, freed when the sheet closes or the
    // next one opens; a form still sending stays until its answer is in.
    void requestSheetFormsAreFreed()
    {
        FavoriteStepFixture f;
        f.appear();
        // Deferred deletions normally wait for the event loop, so they are carried out here before
        // counting; otherwise forms already due for deletion would still be found. The count
        // relies on the forms being children of the step.
        const auto forms = [&f] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return f.step->findChildren<CompanyRequestForm *>().size();
        };
        for (int i = 0; i < 3; ++i) {
            f.step->openCompanyRequest();
            QVERIFY(f.step->makeCompanyRequestForm());
            f.step->companyRequestClosed();
        }
        QCOMPARE(forms(), 0);
        // Two forms are made without closing the sheet in between, so it is the second call that
        // has to release the first form.
        f.step->makeCompanyRequestForm();
        f.step->makeCompanyRequestForm();
        QCOMPARE(forms(), 1);

        // Keeps the form in its sending state across the closing of the sheet. Deleting it then
        // would lose the answer.
        f.heldGates = {"request"};
        f.step->openCompanyRequest();
        auto *form = qobject_cast<CompanyRequestForm *>(f.step->makeCompanyRequestForm());
        form->setCompanyName("Orbit");
        form->submit();
        QVERIFY(form->isSubmitting());
        // Attaching the spy after submit() misses nothing, since the answer is held until the gate
        // is released.
        QSignalSpy sent(form, &CompanyRequestForm::sent);
        f.step->companyRequestClosed();
        QCOMPARE(forms(), 1);
        f.release("request");
        QTRY_COMPARE(sent.count(), 1);
        // Each poll calls forms() again, which carries out pending deletions, so the count can
        // reach zero once the form has been let go.
        QTRY_COMPARE(forms(), 0);
    }

    // The wizard makes the step's screen anew on each visit; the model it keeps starts each
    // showing as that screen would: in search mode, with nothing of the last showing's
    // review focus, announcement or requested names (beyond those the wizard still holds).
    void eachShowingStartsAsANewScreen()
    {
        FavoriteStepFixture f;
        f.appear();
        f.step->openCompanyRequest();
        // Leaves a requested name behind in the first showing; together with the pasted review
        // below it gives the second showing something to clear.
        f.step->companyRequestSubmitted("Nimbus");
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Acme", "exact", 81, "Acme")});
        f.review("Acme");
        QCOMPARE(f.step->pickerMode(), Mode::Paste);
        QVERIFY(f.step->bulkReviewFocused());
        QVERIFY(!f.step->announcement().isEmpty());
        f.step->disappear();

        // Replaces the stored names between the two showings, so Nimbus can no longer come from
        // the store and Initech can come from nowhere else.
        f.store->setOnboardingDreamCompanyNames({"Initech"});
        f.appear();
        QCOMPARE(f.step->pickerMode(), Mode::Search);
        QCOMPARE(f.step->primaryActionName(), QStringLiteral("advance"));
        QVERIFY(!f.step->bulkReviewFocused());
        QVERIFY(f.step->announcement().isEmpty());
        // The names are kept in lower case, so that spellings which differ only in case count as
        // the same request.
        QCOMPARE(f.step->submittedCompanyRequests(), QSet<QString>({"initech"}));
        QCOMPARE(f.step->reviewRows()->count(), 0);
    }

    // The same words twice are announced twice.
    void repeatedAnnouncementIsAnnouncedAgain()
    {
        FavoriteStepFixture f;
        f.appear();
        // Spies on the signal because the property holds the same text both times, and reading it
        // could not tell one announcement from two.
        QSignalSpy announced(f.step.get(), &FavoriteCompaniesStepViewModel::announced);
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Acme", "exact", 81, "Acme")});
        f.review("Acme");
        // The trailing space makes the pasted text differ while the review's result, and so its
        // announcement, stays the same.
        f.review("Acme ");
        QCOMPARE(announced.count(), 2);
        for (const QList<QVariant> &arguments : std::as_const(announced))
            QCOMPARE(arguments.at(0).toString(), QStringLiteral("Company review ready with 1 row"));
    }

    // Assistive technology hears the count of review rows in words that agree with it.
    void reviewAnnouncementCountsItsRows_data()
    {
        // One and two rows are enough to cover both word forms, "1 row" and "2 rows".
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("announcement");
        QTest::newRow("one") << 1 << "Company review ready with 1 row";
        QTest::newRow("two") << 2 << "Company review ready with 2 rows";
    }
    void reviewAnnouncementCountsItsRows()
    {
        QFETCH(int, rows);
        QFETCH(QString, announcement);
        FavoriteStepFixture f;
        f.appear();
        QJsonArray results;
        QStringList names;
        for (int i = 0; i < rows; ++i) {
            names << QStringLiteral("Co %1").arg(i);
            // Each row gets its own index and company id, 81 and then 82, so no row repeats
            // another.
            results.append(FavoriteStepFixture::bulkRow(i, names.constLast(), "exact", 81 + i, names.constLast()));
        }
        f.answerResolution(results);
        f.review(names.join(','));
        QCOMPARE(f.step->reviewRows()->count(), rows);
        QCOMPARE(f.step->announcement(), announcement);
    }

    // Checks that typing restarts the delay before a search and that the text is trimmed before it
    // is sent. The hand-driven clock makes the timing exact, while the answer itself still has to
    // be waited for.
    void threeKeystrokesGiveOneSearch()
    {
        FavoriteStepFixture f;
        f.appear();
        f.searchReplies["acm"] = QJsonObject{{"success", true},
                                             {"companies", QJsonArray{FavoriteStepFixture::company(71, "Acme")}},
                                             {"resolution", FavoriteStepFixture::resolution("exact")}};
        // The texts are set at 0, 100 and 200 ms and the loop ends at 300 ms. A delay counted from
        // the first keystroke would have run out by then, but the last text is only 100 ms old, so
        // no request has gone out.
        for (const QString text : {"a", "ac", " acm "}) {
            f.step->setSearchText(text);
            f.clock.advance(100ms);
        }
        QVERIFY(f.step->isSearching());
        QCOMPARE(f.count("GET", "/api/roleseek/companies/search"), 0);
        // Brings the age of the last text to 250 ms, which lets the one search start.
        f.clock.advance(150ms);
        QTRY_VERIFY(!f.step->isSearching());
        QCOMPARE(f.count("GET", "/api/roleseek/companies/search"), 1);
        // " acm " was typed with spaces around it and is searched as "acm".
        QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/companies/search")[0].queryValue("q"), "acm");
        QCOMPARE(f.step->displayedCompanies().size(), 1);
        QCOMPARE(f.step->listTitle(), QStringLiteral("Search results"));
    }

    // A missing company offers a request; the sheet's result counts only in its session.
    void requestSheetRecordsOnlyInItsSession()
    {
        FavoriteStepFixture f;
        f.appear();
        // The server's company_name is blank, so the name for the sheet has to come from the typed
        // text instead; "Nimbus " is trimmed to "Nimbus".
        f.searchReplies["Nimbus"] = QJsonObject{
            {"success", true}, {"companies", QJsonArray{}}, {"resolution", FavoriteStepFixture::resolution("missing")},
            {"request", QJsonObject{{"available", true}, {"company_name", "  "}, {"endpoint", "/x"}}}};
        f.step->setSearchText("Nimbus ");
        f.clock.advance(250ms);
        QTRY_VERIFY(f.step->showsResolutionPanel());
        QVERIFY(f.step->missingSearchFocused());
        QCOMPARE(f.step->openCompanyRequest(), QStringLiteral("Nimbus"));
        f.step->companyRequestSubmitted("Nimbus");
        QCOMPARE(f.store->onboardingDreamCompanyNames(), QStringList({"Nimbus"}));
        QCOMPARE(f.step->bulkSuccessText(), QStringLiteral("Request sent for Nimbus."));
        QVERIFY(f.step->requestWasSubmitted());

        // The sheet is opened before the session changes and reports back after it. Its result
        // belongs to the earlier session, so "Other Co" is not added.
        f.step->openCompanyRequest();
        f.store->setOnboardingSessionId("session-2");
        f.step->companyRequestSubmitted("Other Co");
        QCOMPARE(f.store->onboardingDreamCompanyNames(), QStringList({"Nimbus"}));
    }

    // A request answered after its session ended (or after the step was left and shown
    // again) records nothing, even with a sheet of the new one open meanwhile.
    void aRequestOfAnEndedSessionIsNotRecorded_data()
    {
        QTest::addColumn<bool>("showAgain");
        QTest::newRow("session changed") << false;
        QTest::newRow("step shown again") << true;
    }
    // Starts a request, ends its session or its showing while the answer is held, and then opens a
    // second sheet before the answer arrives.
    void aRequestOfAnEndedSessionIsNotRecorded()
    {
        QFETCH(bool, showAgain);
        FavoriteStepFixture f;
        f.appear();
        f.heldGates = {"request"};
        f.step->openCompanyRequest();
        auto *form = qobject_cast<CompanyRequestForm *>(f.step->makeCompanyRequestForm());
        form->setCompanyName("Orbit");
        form->submit();
        QSignalSpy sent(form, &CompanyRequestForm::sent);
        f.step->companyRequestClosed();
        if (showAgain) {
            f.step->disappear();
            f.appear();
        } else {
            f.store->setOnboardingSessionId("session-2");
        }
        // A check that merely asked whether a sheet is open would accept the late answer here. The
        // answer has to be matched to the session and showing in which its own form was made.
        f.step->openCompanyRequest();
        f.step->makeCompanyRequestForm();
        f.release("request");
        // The form still emits sent, which proves that the answer arrived and that the empty
        // results below are not simply a matter of timing.
        QTRY_COMPARE(sent.count(), 1);
        QVERIFY(f.store->onboardingDreamCompanyNames().isEmpty());
        QVERIFY(!f.step->bulkSuccessMessage());
    }

    // Two favourites and a request: the second favourite is refused, so the commit ends
    // with the warning; the request and the first favourite leave the review at once and
    // the retry sends only the refused favourite.
    void partialFailureRetriesWithoutDuplicates()
    {
        FavoriteStepFixture f;
        f.appear();
        // The first argument of bulkRow becomes the review item's id, which is how the remaining
        // Globex row is recognised below as id 1.
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Acme", "exact", 11, "Acme"),
                            FavoriteStepFixture::bulkRow(1, "Globex", "exact", 12, "Globex"),
                            FavoriteStepFixture::bulkRow(2, "Nimbus", "missing")});
        f.review("Acme\nGlobex\nNimbus");
        QCOMPARE(f.step->primaryActionTitle(), QString::fromUtf16(u"Add 2 \u00B7 Request 1"));
        QCOMPARE(f.step->pendingBulkCompanyList().size(), 2);
        // The list holds a single reply, so the refusal is used up by the first attempt and the
        // retry for 12 gets the fixture's ordinary success.
        f.favoriteReplies["12"] = {FakeReply::json(200, QJsonObject{{"success", true}, {"is_favorite", false}})};
        f.step->performPrimaryAction();
        f.settle();
        // The rows are sent in the order of the review, and the refusal of 12 does not stop the
        // request that follows it.
        QCOMPARE(f.requestLog().mid(f.requestLog().size() - 3),
                 QStringList({"POST /api/roleseek/companies/11/favorite", "POST /api/roleseek/companies/12/favorite",
                              "POST /api/roleseek/companies/request"}));
        QCOMPARE(f.step->bulkErrorText(), QStringLiteral("Some companies could not be confirmed. Retry the remaining rows."));
        QVERIFY(!f.step->bulkSuccessMessage());
        QCOMPARE(f.step->reviewRows()->count(), 1);
        QCOMPARE(f.step->reviewRows()->items()[0].id, 1);
        // Only the confirmed favourite is picked; the refused one is not, although its row stays
        // in the review for the retry.
        QCOMPARE(f.selectedIds(), QList<qint64>({11}));
        QCOMPARE(f.store->onboardingDreamCompanyNames(), QStringList({"Nimbus"}));
        QCOMPARE(f.step->primaryActionTitle(), QStringLiteral("Add 1 company"));

        f.step->performPrimaryAction();
        f.settle();
        // The counts cover both attempts: the request and company 11 were sent once, and only 12
        // was sent twice.
        QCOMPARE(f.count("POST", "/api/roleseek/companies/request"), 1);
        QCOMPARE(f.count("POST", "/api/roleseek/companies/12/favorite"), 2);
        QCOMPARE(f.count("POST", "/api/roleseek/companies/11/favorite"), 1);
        // The text counts what this attempt confirmed, one company, and leaves out the one
        // confirmed by the first attempt.
        QCOMPARE(f.step->bulkSuccessText(), QStringLiteral("Confirmed 1 company."));
        QVERIFY(f.step->pastedCompanies().isEmpty());
        QCOMPARE(f.selectedIds(), QList<qint64>({11, 12}));
        QCOMPARE(f.step->primaryActionTitle(), QStringLiteral("Continue with 2"));
    }

    // A committed row leaves the review at once, so a commit cut short (the step went
    // away) never leaves a sent request behind to be sent again.
    void committedRowLeavesAtOnce()
    {
        FavoriteStepFixture f;
        f.appear();
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Nimbus", "missing"),
                            FavoriteStepFixture::bulkRow(1, "Globex", "exact", 12, "Globex")});
        f.review("Nimbus, Globex");
        // Stops the commit at its second row, after the request in the first row has been
        // answered.
        f.heldGates = {"favorite:12"};
        f.step->performPrimaryAction();
        QTRY_COMPARE(f.count("POST", "/api/roleseek/companies/12/favorite"), 1);
        // The request row has already left the review while the commit is still running. If rows
        // were removed only at the end, a commit cut short here would offer Nimbus again.
        QCOMPARE(f.count("POST", "/api/roleseek/companies/request"), 1);
        QCOMPARE(f.step->reviewRows()->count(), 1);
        QCOMPARE(f.step->reviewRows()->items()[0].id, 1);
        QCOMPARE(f.step->primaryActionTitle(), QString::fromUtf16(u"Adding companies\u2026"));
        f.release("favorite:12");
        f.settle();
        QCOMPARE(f.step->reviewRows()->count(), 0);
        QCOMPARE(f.count("POST", "/api/roleseek/companies/request"), 1);
    }

    // Every card says what the confirmation will do with its row: a name already
    // requested, a company already picked or a repeated line reads as left out, never as
    // "Will request" or "Will add".
    void cardsAgreeWithTheConfirmation()
    {
        FavoriteStepFixture f;
        // Differs from the pasted "Nimbus  Labs" in case and in the number of spaces, so the match
        // has to ignore both.
        f.store->setOnboardingDreamCompanyNames({"NIMBUS labs"});
        f.store->setOnboardingSelectedCompanies({listed(81, "Acme", true)});
        f.favoriteCompanies = {FavoriteStepFixture::company(81, "Acme", 1, true)};
        f.appear();
        // Rows 0 and 3 are already covered by the stored name and the picked company. Rows 2 and 5
        // repeat the rows before them, 2 by name in another case and 5 by company id. That leaves
        // 1 and 4 to be committed.
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Nimbus  Labs", "missing"),
                            FavoriteStepFixture::bulkRow(1, "Orbit", "missing"),
                            FavoriteStepFixture::bulkRow(2, "orbit", "missing"),
                            FavoriteStepFixture::bulkRow(3, "Acme", "exact", 81, "Acme"),
                            FavoriteStepFixture::bulkRow(4, "Globex", "exact", 82, "Globex"),
                            FavoriteStepFixture::bulkRow(5, "Globex", "exact", 82, "Globex")});
        f.review("Nimbus  Labs, Orbit, orbit, Acme, Globex, Globex");
        QSet<qint64> committed;
        for (const BulkCompanyReviewItem &item : f.step->uniqueCommittableBulkReviewItems())
            committed.insert(item.id);
        QCOMPARE(committed, QSet<qint64>({1, 4}));
        const BulkCompanyReviewRowsModel &rows = *f.step->reviewRows();
        QStringList outcomes;
        for (int row = 0; row < rows.count(); ++row) {
            const QModelIndex index = rows.index(row);
            const qint64 id = rows.data(index, BulkCompanyReviewRowsModel::RowIdRole).toLongLong();
            const QString outcome = rows.data(index, BulkCompanyReviewRowsModel::OutcomeRole).toString();
            const QString actions = rows.data(index, BulkCompanyReviewRowsModel::ActionsRole).toString();
            // A card can promise an action through its outcome text or through its action key, so
            // both are compared with the committed set. Rewording the outcome texts means changing
            // these prefixes as well.
            const bool promises = outcome.startsWith("Will request") || outcome.startsWith("Will add")
                || actions == "willRequest";
            QVERIFY2(promises == committed.contains(id), qPrintable(QString::number(id) + ": " + outcome));
            outcomes << outcome;
        }
        // The extra parentheses are needed because braces do not protect commas from the
        // preprocessor, which would otherwise split the list into several macro arguments.
        QCOMPARE(outcomes, (QStringList{"Already requested", "Will request Orbit", "Listed above",
                                        "Already in your companies", "Will add Globex", "Listed above"}));
    }

    // A request that failed stays for the retry; one sent before (here by the voice
    // interview) is never committable again.
    void alreadyRequestedNameIsNotCommittable()
    {
        FavoriteStepFixture f;
        f.store->setOnboardingDreamCompanyNames({"NIMBUS labs"});
        f.appear();
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Nimbus  Labs", "missing"),
                            FavoriteStepFixture::bulkRow(1, "Orbit", "missing")});
        // One failing reply for Orbit: the first attempt uses it up, and the second succeeds.
        f.requestReplies["Orbit"] = {FakeReply::json(500, QJsonObject{{"success", false}})};
        f.review("Nimbus  Labs, Orbit");
        QCOMPARE(f.step->uniqueCommittableBulkReviewItems().size(), 1);
        QCOMPARE(f.step->primaryActionTitle(), QStringLiteral("Request 1 company"));
        f.step->performPrimaryAction();
        f.settle();
        QCOMPARE(f.count("POST", "/api/roleseek/companies/request"), 1);
        // The failed Orbit row stays and remains committable. The Nimbus row also stays, but as a
        // name already requested it is never sent.
        QCOMPARE(f.step->reviewRows()->count(), 2);
        f.step->performPrimaryAction();
        f.settle();
        QCOMPARE(f.count("POST", "/api/roleseek/companies/request"), 2);
        QCOMPARE(f.step->reviewRows()->count(), 1);
        // The row left over can no longer be committed, so the button offers to move on instead of
        // confirming.
        QCOMPARE(f.step->primaryActionTitle(), QStringLiteral("Continue without these companies"));
    }

    // A paste past 5,000 characters with no separator at all still reviews: the first
    // 5,000 characters go out as one name, with the notice. A paste into the search field
    // is cut to a name's length before it is searched.
    void overlongPastesAreCutNotIgnored()
    {
        FavoriteStepFixture f;
        f.appear();
        f.answerResolution({FavoriteStepFixture::bulkRow(0, QString(5000, 'n'), "missing")});
        // 6,000 characters without a separator: cutting at the last complete name would leave
        // nothing to send, so the text is cut at exactly 5,000.
        f.review(QString(6000, 'n'));
        const auto sent = f.client.backend.requests("POST", "/api/roleseek/companies/resolve-bulk");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject().value("text").toString(), QString(5000, 'n'));
        // The cut by characters shows the same notice as the cut by number of names, although only
        // one name was sent.
        QCOMPARE(f.step->bulkErrorMessage(),
                 std::optional<QString>("Only the first 50 company names can be reviewed at once."));
        QCOMPARE(f.step->reviewRows()->count(), 1);

        f.step->setPickerMode(Mode::Search);
        // The leading space shows the order of the steps: the text is cut to the maximum with the
        // space included, and trimmed afterwards. The query is therefore one character shorter
        // than the maximum.
        f.step->setSearchText(QStringLiteral(" ") + QString(1'000'000, 's'));
        QCOMPARE(f.step->searchText().size(), FavoriteCompaniesStepViewModel::maximumSearchCharacters);
        f.clock.advance(FavoriteCompaniesStepViewModel::searchDebounce);
        QTRY_COMPARE(f.count("GET", "/api/roleseek/companies/search"), 1);
        QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/companies/search").first().queryValue("q"),
                 QString(FavoriteCompaniesStepViewModel::maximumSearchCharacters - 1, 's'));
    }

    // A truncated paste keeps its notice beside the rows; an edit while resolving drops
    // the late answer.
    void resolutionNoticeAndLateAnswer()
    {
        FavoriteStepFixture f;
        f.appear();
        QStringList names;
        // 51 names, one more than a review takes.
        for (int i = 0; i < 51; ++i)
            names << QStringLiteral("Co %1").arg(i);
        f.answerResolution({FavoriteStepFixture::bulkRow(0, "Co 0", "exact", 81, "Co 0")});
        f.review(names.join(','));
        QCOMPARE(f.step->reviewRows()->count(), 1);
        QCOMPARE(f.step->bulkErrorText(), QStringLiteral("Only the first 50 company names can be reviewed at once."));
        QCOMPARE(f.step->announcement(), QStringLiteral("Company review ready with 1 row"));
        const QByteArray sent = f.client.backend.requests("POST", "/api/roleseek/companies/resolve-bulk")[0].body;
        // The names were pasted with commas but are sent one per line, so splitting at line breaks
        // gives the 50 that remain.
        QCOMPARE(QJsonDocument::fromJson(sent).object().value("text").toString().split('\n').size(), 50);

        f.heldGates = {"resolve"};
        f.step->setPastedCompanies("Acme");
        f.step->performPrimaryAction();
        QVERIFY(f.step->isResolvingBulk());
        QCOMPARE(f.step->primaryActionTitle(), QString::fromUtf16(u"Reviewing companies\u2026"));
        // Editing the text ends the running review at once, without waiting for the server.
        f.step->setPastedCompanies("Acme, Globex");
        QVERIFY(!f.step->isResolvingBulk());
        f.release("resolve");
        // Gives the late answer time to arrive, so the empty review below shows that it was
        // dropped and not merely still on its way.
        QTest::qWait(50);
        QCOMPARE(f.step->reviewRows()->count(), 0);
        QCOMPARE(f.step->primaryActionTitle(), QStringLiteral("Review companies"));
    }

    // Tabulates the button's action and title by mode, pasted text, review rows and number of
    // picked companies. In search mode the paste and its rows are ignored; in paste mode blank
    // text counts as empty, and unreviewed text asks for a review even with a company picked.
    void primaryActionTitles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("rows"); // "exact:<id>", "missing:<name>", "corrected:<id>"
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("search, none") << "search" << "" << QStringList{} << 0 << "advance" << "Continue without companies";
        QTest::newRow("search, three") << "search" << "x" << QStringList{"exact:1"} << 3 << "advance" << "Continue with 3";
        QTest::newRow("paste, empty") << "paste" << "  " << QStringList{} << 0 << "advance"
                                      << "Continue without companies";
        QTest::newRow("paste, text") << "paste" << "Acme" << QStringList{} << 1 << "review" << "Review companies";
        QTest::newRow("paste, one favourite") << "paste" << "Acme" << QStringList{"exact:1"} << 0 << "confirm"
                                              << "Add 1 company";
        QTest::newRow("paste, three favourites") << "paste" << "x" << QStringList{"exact:1", "exact:2", "exact:3"} << 0
                                                 << "confirm" << "Add 3 companies";
        QTest::newRow("paste, duplicate favourite counted once") << "paste" << "x" << QStringList{"exact:1", "exact:1"}
                                                                 << 0 << "confirm" << "Add 1 company";
        QTest::newRow("paste, two requests") << "paste" << "x" << QStringList{"missing:A", "missing:B"} << 0 << "confirm"
                                             << "Request 2 companies";
        // A corrected row is only a suggestion and cannot be committed as it stands, so the button
        // moves on and its title says these companies are left out, even with two others picked.
        QTest::newRow("paste, suggestion only") << "paste" << "x" << QStringList{"corrected:4"} << 2 << "advance"
                                                << "Continue without these companies";
    }
    // Builds the state for one row directly, without sending a review to the server, and switches
    // to the tested mode last.
    void primaryActionTitles()
    {
        QFETCH(QString, mode);
        QFETCH(QString, pasted);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QString, action);
        QFETCH(QString, title);
        FavoriteStepFixture f;
        f.appear();
        QList<CompanyListItem> selection;
        for (int i = 0; i < selected; ++i)
            selection << listed(900 + i, "Sel");
        // The picked ids start at 900, well away from the row ids 1 to 4, so no review row reads
        // as already picked.
        f.store->setOnboardingSelectedCompanies(selection);
        f.step->setPickerModeName("paste");
        f.step->setPastedCompanies(pasted);
        QList<BulkCompanyReviewItem> items;
        int index = 0;
        for (const QString &row : rows) {
            // Splits at the first colon: "exact:1" gives the kind "exact" and the id 1, while
            // "missing:A" gives a name and no company id.
            const QString kind = row.section(':', 0, 0);
            const QString value = row.section(':', 1);
            const QJsonObject json = kind == "missing"
                ? FavoriteStepFixture::bulkRow(index++, value, kind)
                : FavoriteStepFixture::bulkRow(index++, "Co", kind, value.toLongLong(), "Co " + value);
            items << BulkCompanyReviewItem(*BulkCompanyResolutionResult::fromJson(json));
        }
        // The rows are set after the text because editing the text clears them. The mode comes
        // after both, so a search row starts with paste and review rows left over.
        f.step->reviewRows()->setItems(items);
        f.step->setPickerModeName(mode);
        QCOMPARE(f.step->primaryActionName(), action);
        QCOMPARE(f.step->primaryActionTitle(), title);
    }

    // Advancing records both counts before the wizard moves on.
    void advanceRecordsSelection()
    {
        FavoriteStepFixture f;
        f.appear();
        // Two companies are picked but only company 2 was made a favourite during onboarding, so
        // the two counts differ and cannot be swapped unnoticed.
        f.store->setOnboardingSelectedCompanies({listed(1, "A"), listed(2, "B")});
        f.store->setOnboardingFavoritedCompanyIds({2});
        f.step->performPrimaryAction();
        QCOMPARE(f.nexts, 1);
        QVERIFY(f.selectionInitialized);
        const auto events = f.client.eventsNamed("onboarding_favorite_companies_selected");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].properties.value("selected_company_count").toInt(), 2);
        QCOMPARE(events[0].properties.value("newly_favorited_company_count").toInt(), 1);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing when linking.
PELLORA_TEST_MAIN(TestFavoriteCompaniesStep)
#include "tst_favoritecompaniesstep.moc"
