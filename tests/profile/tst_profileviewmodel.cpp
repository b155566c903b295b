/*
 * Drives ProfileViewModel's profile calls against scripted HTTP replies and checks both what the
 * model holds afterwards and what reached the server. A case builds its own fixture, scripts a
 * reply for a method and path, and then either awaits a call or keeps it in a Pending while the
 * reply is held behind a named gate. Replies have to be scripted before the call that uses them,
 * and scripting the same method and path again replaces the earlier reply. Many cases turn on two
 * copies of the profile: the edited one from profile() and the server's last known one from
 * lastLoadedProfile().
 */
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ProfileViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The profile half of the profile view model over the loopback backend: one load for every
// caller, no automatic retry, a refresh that merges, saving with its messages and events,
// and the form's writes with the completion they give.

namespace profileviewmodel {

// Loading (GET) and saving (PUT) share this path, so requests are counted by method as well as by
// path.
const QString fixedProfilePath = QStringLiteral("/api/roleseek/profile");

// Wraps a profile in the envelope of an accepted load. Refusals are written out by hand in the
// cases, since they carry a false success flag and no profile.
QJsonObject fixedProfileReply(const QJsonObject &profile)
{
    return QJsonObject{{"success", true}, {"profile", profile}};
}

// Owns the backend, the scoring coordinator and the model for one case, so request counts and
// recorded events start from nothing each time.
struct ProfileFixture
{
    ProfileFixture()
    {
        ResumeScoringCoordinator::Dependencies deps;
        // Only the defaults store is filled in here. It is passed as a plain pointer, so the
        // fixture has to keep it alive for as long as the coordinator.
        deps.userDefaults = defaults.get();
        scoring = std::make_unique<ResumeScoringCoordinator>(std::move(deps));
        model = std::make_unique<ProfileViewModel>(ProfileViewModel::Dependencies{fx.client.get(), scoring.get()});
    }
    // Counts from the start of the fixture, so the GET sent by loaded() is included: after
    // loaded() and one further load this gives 2.
    int loads() const { return fx.backend.requestCount("GET", fixedProfilePath); }
    // Loads `profile` as the form's starting point.
    void loaded(const QJsonObject &profile)
    {
        // The scripted reply stays in place after this call, so a later load gets the same profile
        // unless the case scripts another.
        fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply(profile)));
        await(model->retryProfileLoad());
        QVERIFY(model->profile());
    }

    // The order of these members is a lifetime rule. They are destroyed from the bottom up, so the
    // model goes before the coordinator and the client it points to, and the coordinator goes
    // before its defaults.
    ClientFixture fx;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<ProfileViewModel> model;
};

} // namespace profileviewmodel

using namespace profileviewmodel;

// Qt Test runs each private slot as a case. A slot ending in _data is not a case itself: it fills
// the table that the slot of the same name then reads, one run per row.
class TestProfileViewModel : public QObject
{
    Q_OBJECT
private slots:
    // The second caller has to wait for the load already running: it may neither send its own
    // request nor return early with no profile.
    void twoFirstLoadsAtOnceSendOneRequest()
    {
        ProfileFixture t;
        // Holding the reply keeps the first load open, so the second call is sure to overlap it.
        t.fx.backend.on("GET", fixedProfilePath,
                        FakeReply::json(200, fixedProfileReply({{"firstName", "Maya"}})).heldUntil("load"));
        Pending<void> first(t.model->loadProfileIfNeeded());
        Pending<void> second(t.model->loadProfileIfNeeded());
        QVERIFY(t.model->isProfileLoading());
        // Waits until the request has reached the backend. The check after it then shows that both
        // callers are still waiting on that one reply.
        spinUntil([&t] { return t.fx.backend.heldReplyCount("load") == 1; });
        QVERIFY(!first.done() && !second.done());
        t.fx.backend.releaseGate("load");
        first.result();
        second.result();
        QCOMPARE(t.loads(), 1);
        QCOMPARE(t.model->profile()->firstName, std::optional<QString>("Maya"));
        // One load gives one event, however many callers waited for it.
        QCOMPARE(t.fx.eventsNamed("profile_loaded").size(), 1);
        QVERIFY(!t.model->isProfileLoading());
        QVERIFY(!t.model->isProfileLoadRunning());
    }

    void aFailedFirstLoadIsNotRepeatedByItself()
    {
        ProfileFixture t;
        // The status is 200 and the refusal is in the body, so the model has to read the success
        // flag and not just the status.
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, QJsonObject{{"success", false}}));
        await(t.model->loadProfileIfNeeded());
        QCOMPARE(t.model->errorMessage(), std::optional<QString>("Failed to load profile"));
        // Returns without a request: the failed attempt counts as the first load, and the count
        // below stays at 1.
        await(t.model->loadProfileIfNeeded());
        QCOMPARE(t.loads(), 1);
        QVERIFY(!t.model->profile());
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"city", "SF"}})));
        // An explicit retry does send again after a failure, and its success also clears the
        // earlier error message.
        await(t.model->retryProfileLoad());
        QCOMPARE(t.loads(), 2);
        QCOMPARE(t.model->profile()->city, std::optional<QString>("SF"));
        QCOMPARE(t.model->errorMessage(), std::nullopt);
    }

    // Both ways of loading, each with its own fallback text. The last row shows that a message in
    // an error reply is used in place of that text.
    void loadFailures_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("load refused") << false << 200 << QJsonObject{{"success", false}} << "Failed to load profile";
        QTest::newRow("refresh refused") << true << 200 << QJsonObject{{"success", false}} << "Failed to refresh profile";
        QTest::newRow("refresh, server error") << true << 500 << QJsonObject{{"message", "Profile store down"}}
                                               << "Profile store down";
    }
    void loadFailures()
    {
        QFETCH(bool, refresh);
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        ProfileFixture t;
        // The failing load has to be the second one, so that there is a baseline and an edit to
        // lose.
        t.loaded({{"phone", "555"}});
        // Makes the two copies differ, 556 in the form and 555 in the baseline, so the checks at
        // the end can tell which of them a failed load had touched.
        t.model->setProfileText("phone", "556");
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(status, reply));
        await(refresh ? t.model->refreshProfilePreservingLocalEdits() : t.model->retryProfileLoad());
        QCOMPARE(t.model->errorMessage(), std::optional(message));
        // Nothing is lost: the edit and the baseline stay.
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("556"));
        QCOMPARE(t.model->lastLoadedProfile()->phone, std::optional<QString>("555"));
    }

    // A retry that comes while a refresh is running takes the refresh's result and does not start
    // a plain load of its own.
    void aRetryDuringARefreshJoinsIt()
    {
        ProfileFixture t;
        t.loaded({{"city", "SF"}});
        t.model->setProfileText("phone", "555");
        // The new reply has another city and no phone, so the result shows both halves of the
        // merge: the city comes from the server and the phone from the edit.
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"city", "LA"}})).heldUntil("refresh"));
        Pending<void> refresh(t.model->refreshProfilePreservingLocalEdits());
        Pending<void> retry(t.model->retryProfileLoad());
        spinUntil([&t] { return t.fx.backend.heldReplyCount("refresh") == 1; });
        t.fx.backend.releaseGate("refresh");
        refresh.result();
        retry.result();
        // One GET from loaded() and one shared by the refresh and the retry. A retry that did not
        // join would make it 3.
        QCOMPARE(t.loads(), 2);
        // The joined load was the refresh: the edit is kept.
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("555"));
        QCOMPARE(t.model->profile()->city, std::optional<QString>("LA"));
    }

    // The reverse order of the case above. A refresh cannot simply join a plain load, because it
    // has promised to merge.
    void aRefreshDuringAPlainLoadThenMerges()
    {
        ProfileFixture t;
        t.loaded({{"city", "SF"}});
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"city", "SF"}})).heldUntil("load"));
        Pending<void> retry(t.model->retryProfileLoad());
        Pending<void> refresh(t.model->refreshProfilePreservingLocalEdits());
        spinUntil([&t] { return t.fx.backend.heldReplyCount("load") == 1; });
        // The refresh waits for the plain load, then merges a load of its own: an edit made
        // after the plain load is kept.
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"city", "LA"}})));
        // The LA reply has to be scripted before this release, since the refresh may send its own
        // GET as soon as the plain load ends. The held reply belongs to the earlier request and
        // still says SF.
        t.fx.backend.releaseGate("load");
        retry.result();
        // The plain load has finished here and the refresh has not been collected yet, so this
        // edit falls between the two.
        t.model->setProfileText("phone", "555");
        refresh.result();
        // One GET each for loaded(), the retry and the refresh.
        QCOMPARE(t.loads(), 3);
        QCOMPARE(t.model->profile()->city, std::optional<QString>("LA"));
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("555"));
    }

    // A field that differs from the baseline keeps the form's value, and an untouched one takes
    // the server's. Here phone is 555 in the baseline and 777 in the form, so 777 stays; city is
    // SF in both, so it becomes LA.
    void refreshKeepsEditsAgainstTheNewBaseline()
    {
        ProfileFixture t;
        t.loaded({{"phone", "555"}, {"city", "SF"}});
        t.model->setProfileText("phone", "777");
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"phone", "555"}, {"city", "LA"}})));
        await(t.model->refreshProfilePreservingLocalEdits());
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("777"));
        QCOMPARE(t.model->profile()->city, std::optional<QString>("LA"));
        // The baseline takes the server's 555 and not the kept 777. Otherwise the edit would look
        // like loaded data, and the next refresh would overwrite it.
        QCOMPARE(t.model->lastLoadedProfile()->phone, std::optional<QString>("555"));
        // Still differs from the baseline: a second refresh keeps it too.
        await(t.model->refreshProfilePreservingLocalEdits());
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("777"));
        // Three loads have run, but the one event comes from loaded(): a refresh records none.
        QCOMPARE(t.fx.eventsNamed("profile_loaded").size(), 1);
    }

    // A refusal may come with status 200 and an error text, with status 200 and no text, or as an
    // error status with a message. The fallback text is for the second of these.
    void saveOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        QTest::newRow("saved") << 200 << QJsonObject{{"success", true}} << "Profile saved" << "";
        QTest::newRow("refused with a reason") << 200 << QJsonObject{{"success", false}, {"error", "Email taken"}} << ""
                                               << "Email taken";
        QTest::newRow("refused") << 200 << QJsonObject{{"success", false}} << "" << "Failed to save profile";
        QTest::newRow("server error") << 500 << QJsonObject{{"message", "Try later"}} << "" << "Try later";
    }
    void saveOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, success);
        QFETCH(QString, error);
        ProfileFixture t;
        t.loaded({{"phone", "555"}});
        t.model->setProfileText("phone", "777");
        t.fx.backend.on("PUT", fixedProfilePath, FakeReply::json(status, reply));
        // Connected after the load and the edit, so it counts what the save alone emits.
        QSignalSpy saving(t.model.get(), &ProfileViewModel::profileStateChanged);
        await(t.model->saveProfile());
        QCOMPARE(t.model->successMessage().value_or(QString()), success);
        QCOMPARE(t.model->errorMessage().value_or(QString()), error);
        QVERIFY(!t.model->isSaving());
        // Two state changes per save in each row of the table, whether it was accepted or refused.
        QCOMPARE(saving.count(), 2);
        QCOMPARE(t.fx.backend.requests("PUT", fixedProfilePath).last().jsonObject().value("phone").toString(), "777");
        QCOMPARE(t.fx.eventsNamed("profile_saved").size(), success.isEmpty() ? 0 : 1);
        // An accepted save moves the baseline from 555 to 777. A refused one leaves it at 555, so
        // the edit still counts as unsaved and a refresh would keep it.
        QCOMPARE(t.model->lastLoadedProfile()->phone, std::optional<QString>(success.isEmpty() ? "555" : "777"));
        QCOMPARE(t.model->profile()->phone, std::optional<QString>("777"));
    }

    // Nothing has been loaded here, so there is no profile to send. The save has to return before
    // it clears messages, which is why the earlier error is set first and expected to survive.
    void saveWithoutAProfileSendsNothing()
    {
        ProfileFixture t;
        t.model->setErrorMessage(QStringLiteral("earlier"));
        await(t.model->saveProfile());
        QCOMPARE(t.fx.backend.requestCount("PUT", fixedProfilePath), 0);
        QCOMPARE(t.model->errorMessage(), std::optional<QString>("earlier"));
    }

    // A row added here, saved (the service gives it an id), edited and refreshed: one copy,
    // and the next save sends one copy.
    void aSavedRowEditedAndRefreshedStaysOneRow()
    {
        ProfileFixture t;
        t.loaded({{"education", QJsonArray{QJsonObject{{"id", 1}, {"schoolName", "MIT"}, {"fieldOfStudy", "CS"}}}}});
        // The new row goes to the end, at index 1, and has no id until the server's copy is read
        // back.
        t.model->addEducation();
        t.model->setEducationText(1, "schoolName", "CMU");
        t.model->setEducationText(1, "fieldOfStudy", "HCI");
        // This answer names no rows, so the form does not learn the new id from the save. The
        // refresh below is the first reply to carry it.
        t.fx.backend.on("PUT", fixedProfilePath, FakeReply::json(200, QJsonObject{{"success", true}}));
        await(t.model->saveProfile());
        // After the save the baseline and the server both say HCI, and the form says Design. The
        // refresh has to pair the row without an id with the server's row 2 and still keep the
        // edit.
        t.model->setEducationText(1, "fieldOfStudy", "Design");
        const QJsonArray stored{QJsonObject{{"id", 1}, {"schoolName", "MIT"}, {"fieldOfStudy", "CS"}},
                                QJsonObject{{"id", 2}, {"schoolName", "CMU"}, {"fieldOfStudy", "HCI"}}};
        t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"education", stored}})));
        await(t.model->refreshProfilePreservingLocalEdits());
        // A row that failed to pair would appear twice, as the local one and the server's, giving
        // 3.
        QCOMPARE(t.model->profile()->education->size(), 2);
        QCOMPARE(t.model->profile()->education->at(1).id, std::optional<qint64>(2));
        QCOMPARE(t.model->profile()->education->at(1).fieldOfStudy, QStringLiteral("Design"));
        QCOMPARE(t.model->educationRowsModel()->count(), 2);
        await(t.model->saveProfile());
        QCOMPARE(t.fx.backend.requests("PUT", fixedProfilePath).last().jsonObject().value("education").toArray().size(), 2);
    }

    // Rows keep their identity across refreshes, in the form and in the baseline the next
    // refresh compares with: an edit in place after a first refresh still merges row by row,
    // and the server's change to another row comes through.
    void anEditInPlaceStillMergesAfterARefresh()
    {
        ProfileFixture t;
        const auto row = [](int id, const char *school) {
            return QJsonObject{{"id", id}, {"schoolName", school}, {"fieldOfStudy", "CS"}};
        };
        // Sets what the server will answer from now on. A refresh made before the first call of
        // this gets the rows given to loaded().
        const auto serverHolds = [&t](const QJsonArray &rows) {
            t.fx.backend.on("GET", fixedProfilePath, FakeReply::json(200, fixedProfileReply({{"education", rows}})));
        };
        t.loaded({{"education", QJsonArray{row(1, "MIT"), row(3, "CMU")}}});
        t.model->setEducationText(0, "fieldOfStudy", "EECS");
        // This refresh brings no change from the server. It is here to rebuild the form and the
        // baseline once, so that the second edit works on rows that have already been through a
        // merge.
        await(t.model->refreshProfilePreservingLocalEdits());
        t.model->setEducationText(0, "fieldOfStudy", "Math");
        // Row 1 is edited in the form and row 3 is changed on the server. Merging the list as a
        // whole would lose one of the two changes.
        serverHolds({row(1, "MIT"), row(3, "CMU Tepper")});
        await(t.model->refreshProfilePreservingLocalEdits());
        const QList<EducationEntry> rows = t.model->profile()->education.value_or(QList<EducationEntry>());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).fieldOfStudy, QStringLiteral("Math"));
        QCOMPARE(rows.at(1).schoolName, QStringLiteral("CMU Tepper"));
        QCOMPARE(t.model->educationRowsModel()->count(), 2);
    }

    // Each row is a small script of writes, "verb field value" separated by semicolons, then the
    // key to look up and the value expected there. An invalid QVariant means the key should be
    // absent.
    void writers_data()
    {
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("emptied text is absent") << "text phone 555; text phone " << "phone" << QVariant();
        QTest::newRow("a space is kept") << "text phone  " << "phone" << QVariant(QStringLiteral(" "));
        // A switch turned off is stored as false, which is not the same as a switch never
        // answered.
        QTest::newRow("switch on then off is false") << "flag legallyAuthorized 1; flag legallyAuthorized 0"
                                                     << "legallyAuthorized" << QVariant(false);
        QTest::newRow("Select... is absent") << "choice pronouns He/Him; choice pronouns Select..." << "pronouns" << QVariant();
        QTest::newRow("a case is stored exactly") << "choice visaType F-1 OPT" << "visaType" << QVariant(QStringLiteral("F-1 OPT"));
        // Choices are matched with their case, so he/him is not the known He/Him and nothing is
        // stored.
        QTest::newRow("no case, no answer") << "choice pronouns he/him" << "pronouns" << QVariant();
        QTest::newRow("text to a switch ignored") << "text legallyAuthorized yes" << "legallyAuthorized" << QVariant();
        QTest::newRow("unknown key ignored") << "text nickname M" << "nickname" << QVariant();
    }
    void writers()
    {
        QFETCH(QString, writes);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        ProfileFixture t;
        // An empty object still gives a loaded profile with its fields absent, so the writes have
        // something to act on.
        t.loaded({});
        QSignalSpy changed(t.model.get(), &ProfileViewModel::profileChanged);
        for (const QString &write : writes.split(u';')) {
            // One space follows each ";"; the others belong to the values.
            const QString trimmed = write.startsWith(u' ') ? write.mid(1) : write;
            const QString verb = trimmed.section(u' ', 0, 0);
            const QString field = trimmed.section(u' ', 1, 1);
            // Takes the rest of the text, spaces included, so "F-1 OPT" stays whole. In "text
            // phone  " the second space is left over as the value, a single space.
            const QString value = trimmed.section(u' ', 2);
            if (verb == u"text")
                t.model->setProfileText(field, value);
            else if (verb == u"choice")
                t.model->setProfileChoice(field, value);
            else
                t.model->setProfileFlag(field, value == u"1");
        }
        QCOMPARE(t.model->profileFields().value(key), stored);
    }

    // An edit has to be announced for its own row, without resetting the list, because a reset
    // makes attached views rebuild their rows.
    void educationEditsChangeOneRow()
    {
        ProfileFixture t;
        t.loaded({});
        t.model->addEducation();
        t.model->addEducation();
        QCOMPARE(t.model->profile()->education->size(), 2);
        RowListModel *rows = t.model->educationRowsModel();
        // The spies are attached after both rows were added, so what they count comes from the
        // edits below.
        QSignalSpy rowChanged(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        t.model->setEducationText(1, "schoolName", "M");
        t.model->setEducationChoice(1, "degreeType", "Bachelor's");
        // There are two rows, so index 5 is out of range. The write is ignored and adds no signal,
        // which leaves the count at two for the two valid edits.
        t.model->setEducationText(5, "schoolName", "nowhere");
        QCOMPARE(rowChanged.count(), 2);
        QCOMPARE(rowChanged.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(rows->get(1).toMap().value("schoolName").toString(), "M");
        QCOMPARE(t.model->profile()->education->at(1).degreeType, std::optional<QString>("Bachelor's"));
        // The placeholder entry clears the choice, so the field becomes absent and does not hold
        // the placeholder's text.
        t.model->setEducationChoice(1, "degreeType", "Select...");
        QCOMPARE(t.model->profile()->education->at(1).degreeType, std::nullopt);
    }

    // Ten fields count and each is worth 10 percent, so three filled ones give 30. A field holding
    // nothing but white space counts as unfilled, and fields outside the ten add nothing.
    void completion_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << QJsonObject{} << 0;
        QTest::newRow("three") << QJsonObject{{"firstName", "A"}, {"email", "a@b.c"}, {"city", "SF"}} << 30;
        QTest::newRow("blanks not counted")
            << QJsonObject{{"firstName", "A"}, {"lastName", "  "}, {"phone", "\n"}, {"country", ""}} << 10;
        QTest::newRow("uncounted fields") << QJsonObject{{"zipCode", "1"}, {"githubUrl", "g"}, {"pronouns", "He/Him"}} << 0;
        QJsonObject all;
        for (const char *key : {"firstName", "lastName", "email", "phone", "city", "state", "country", "linkedinUrl",
                                "currentCompany", "currentTitle"})
            all.insert(QLatin1String(key), "x");
        QTest::newRow("all ten") << all << 100;
        // The row above has its own copy of the object, so taking a key out here changes the next
        // row alone.
        all.remove("email");
        QTest::newRow("all but email") << all << 90;
    }
    void completion()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(int, percent);
        QCOMPARE(ProfileViewModel::completion(ApplicationProfile::fromJson(profile)), percent);
    }

    // This delete names no resume: it uses the singular path and clears the whole list, along with
    // the resume being scored.
    void theLegacyDeleteEmptiesTheLibrary()
    {
        ProfileFixture t;
        t.fx.backend.on("GET", "/api/roleseek/resumes",
                        FakeReply::json(200, QJsonObject{{"success", true},
                                                         {"resumes", QJsonArray{QJsonObject{{"id", 3}, {"label", "R"},
                                                                                            {"is_default", true}, {"file_name", "a.pdf"},
                                                                                            {"uploaded_at", "2026-01-01"},
                                                                                            {"is_parsed", true}, {"score_count", 0}}}}}));
        await(t.model->loadResumes());
        // Makes resume 3 the active one, so that the check for no active resume shows the delete
        // cleared it.
        t.scoring->begin(3);
        t.fx.backend.on("DELETE", "/api/roleseek/resume", FakeReply::json(200, QJsonObject{{"success", true}}));
        await(t.model->deleteResume());
        // The scripted list still contains resume 3, so the empty list comes from the delete
        // itself and not from reading the list again.
        QVERIFY(t.model->resumes().isEmpty());
        QCOMPARE(t.model->successMessage(), std::optional<QString>("Resume deleted"));
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
        t.fx.backend.on("DELETE", "/api/roleseek/resume", FakeReply::json(200, QJsonObject{{"success", false}}));
        await(t.model->deleteResume());
        QCOMPARE(t.model->errorMessage(), std::optional<QString>("Failed to delete resume"));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its generated meta-object code has
// to be included after it, as below.
PELLORA_TEST_MAIN(TestProfileViewModel)
#include "tst_profileviewmodel.moc"
