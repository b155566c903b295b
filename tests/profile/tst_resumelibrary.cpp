/*
 * Runs the model's resume calls against scripted replies, with real files from a temporary
 * directory, and checks requests, messages, list rows and scoring state together. An upload checks
 * the file, posts it to the singular resume path, reads the summary and the list again, and then
 * starts scoring and fetches the file for the preview; several cases stop it at one of these
 * steps. Replies set with on() stay in place, while those given to enqueue() are used once each,
 * in order, and come before a standing one. Cases about overlapping calls hold a reply behind a
 * gate and wait until it is held before they act.
 */
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "harness/NetworkSettle.h"
#include "net/ClientFixture.h"
#include "profile/ProfileViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "QuickScoring.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The resume library's view model over the loopback backend: what an upload sends, how it
// reloads and starts scoring, the messages of its failures, deletions and the preview
// choice; and the label the pane offers next.

namespace {

// One resume as the service lists it. By default it is parsed and not the default resume; the
// upload date matters to the cases about which resume is previewed.
QJsonObject stored(qint64 id, const QString &label, bool isDefault = false, const QString &uploadedAt = "2026-11-02T15:04:00Z")
{
    return QJsonObject{{"id", id},        {"label", label},           {"is_default", isDefault},
                       {"file_name", "cv.pdf"}, {"uploaded_at", uploadedAt}, {"is_parsed", true},
                       {"score_count", 0}};
}

QJsonObject library(const QJsonArray &resumes) { return QJsonObject{{"success", true}, {"resumes", resumes}}; }

// Fills in the label alone, which is enough for the cases about the next label offered.
Resume labelled(const QString &label)
{
    Resume resume;
    resume.label = label;
    return resume;
}

// Owns what one case needs, including the directory its test files are written to, which is
// removed together with the fixture.
struct LibraryFixture
{
    LibraryFixture()
    {
        scoring = makeQuickScoring(defaults.get());
        model = std::make_unique<ProfileViewModel>(ProfileViewModel::Dependencies{fx.client.get(), scoring.get()});
        // An accepted upload reads this summary, so it is answered for each case from the start. A
        // case that needs another answer scripts the same path again.
        fx.backend.on("GET", "/api/roleseek/resume", FakeReply::json(200, QJsonObject{{"success", true}}));
    }
    // Writes the bytes as given, whether or not they form a PDF, and returns the path. The file is
    // closed when the function returns, so the model finds its full content on disk.
    QString writePdf(const QByteArray &bytes, const QString &name = "My CV.pdf")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // QVERIFY cannot be used here, because it leaves with a plain return and this function has
        // to return a path.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        file.write(bytes);
        return path;
    }

    // Destroyed from the bottom up: the model goes first, while the coordinator, the client and
    // the file directory it was using still exist.
    ClientFixture fx;
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<ProfileViewModel> model;
};

} // namespace

class TestResumeLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Follows one accepted upload from the file on disk to the preview, and checks that the bytes
    // are the same at both ends.
    void uploadSendsTheFileAndStartsScoringOnce()
    {
        LibraryFixture t;
        QByteArray pdf("%PDF-1.4\n");
        // The values run from 0 to 250 and repeat, so the content has zero bytes and bytes above
        // 127. Handling it as text at some point on the way would change it.
        for (int i = 0; i < 3000; ++i)
            pdf.append(char(i % 251));
        const QString path = t.writePdf(pdf);
        t.fx.backend.on("POST", "/api/roleseek/resume",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(31, "Engineering")}}));
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, library({stored(31, "Engineering", true)})));
        t.fx.backend.on("GET", "/api/roleseek/resumes/31/file",
                        FakeReply::raw(200, pdf, "application/pdf"));
        // Connected before the upload, so it would also catch an adoption made and then repeated.
        QSignalSpy adopted(t.scoring.get(), &ResumeScoringCoordinator::activeResumeIdChanged);

        await(t.model->uploadResume(QUrl::fromLocalFile(path), "Engineering"));

        const auto uploads = t.fx.backend.requests("POST", "/api/roleseek/resume");
        QCOMPARE(uploads.size(), 1);
        const QJsonObject body = uploads.first().jsonObject();
        // The file travels as base64 text inside the JSON body, so it is decoded before the
        // comparison.
        QCOMPARE(QByteArray::fromBase64(body.value("fileData").toString().toLatin1()), pdf);
        QCOMPARE(body.value("fileType").toString(), "application/pdf");
        QCOMPARE(body.value("fileName").toString(), "My CV.pdf");
        QCOMPARE(body.value("label").toString(), "Engineering");
        // Both the upload's answer and the reloaded list name resume 31, yet it may be adopted
        // just once.
        QCOMPARE(adopted.count(), 1);
        QCOMPARE(t.scoring->activeResumeId(), std::optional<qint64>(31));
        QCOMPARE(t.model->successMessage(), std::optional<QString>("Resume uploaded"));
        QCOMPARE(t.model->errorMessage(), std::nullopt);
        QCOMPARE(t.model->resumePdfData(), std::optional(pdf));
        QVERIFY(!t.model->isResumeBusy());
        // Progress reads -1 when no upload is running, which keeps that state apart from an upload
        // at 0.
        QCOMPARE(t.model->uploadProgress(), -1.0);
    }

    // Signed out while the upload's answer was on its way (the pane still fading out): the
    // answer belongs to the sign-in that left, so no scoring starts and nothing reloads.
    void uploadAnsweredAfterSignOutStartsNothing()
    {
        LibraryFixture t;
        // Gives the client a sign-in to lose. Clearing the tokens further down ends it while the
        // upload is still open.
        QVERIFY(t.fx.client->setTokens("access", "refresh", false));
        const QString path = t.writePdf("%PDF-1.4 small");
        t.fx.backend.on("POST", "/api/roleseek/resume",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(31, "Resume")}})
                            .heldUntil("upload"));
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, library({stored(31, "Resume", true)})));
        Pending<void> upload(t.model->uploadResume(QUrl::fromLocalFile(path), "Resume"));
        // The server has accepted the file by now, and its answer is held. Signing out here makes
        // a successful answer arrive for a sign-in that has ended.
        spinUntil([&t] { return t.fx.backend.heldReplyCount("upload") == 1; });
        t.fx.client->clearTokens();
        t.fx.backend.releaseGate("upload");
        // The call still has to finish after the sign-out, even though its answer is not used.
        upload.result();
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
        QCOMPARE(t.scoring->phaseValue(), ResumeScoringPhase::idle());
        // The list is scripted and would have been answered, so a count of zero means the model
        // did not ask for it.
        QCOMPARE(t.fx.backend.requestCount("GET", "/api/roleseek/resumes"), 0);
        QCOMPARE(t.model->successMessage(), std::nullopt);
    }

    // Signed out while the reads that follow an accepted upload were on their way (the
    // session refused, or the shell fading out): what comes after them belongs to the
    // sign-in that left. No scoring starts, its flag stays down, nothing is said, and the
    // new resume is not fetched for a preview.
    void signedOutDuringTheReadsAfterAnUploadStartsNothing_data()
    {
        // Each row holds one of the two reads that follow the upload, so the sign-in is checked
        // after either of them.
        QTest::addColumn<QString>("held");
        QTest::newRow("the summary") << "/api/roleseek/resume";
        QTest::newRow("the library") << "/api/roleseek/resumes";
    }
    void signedOutDuringTheReadsAfterAnUploadStartsNothing()
    {
        QFETCH(QString, held);
        LibraryFixture t;
        bool analyzing = false;
        // The coordinator reads and sets the flag through these two functions, so the local
        // variable shows its current state.
        t.scoring->setAnalysisFlag({[&analyzing] { return analyzing; }, [&analyzing](bool on) { analyzing = on; }});
        QVERIFY(t.fx.client->setTokens("access", "refresh", false));
        const QString path = t.writePdf("%PDF-1.4 small");
        t.fx.backend.on("POST", "/api/roleseek/resume",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(31, "Resume")}}));
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, library({stored(31, "Resume", true)})));
        // Scripted so that a preview fetch would succeed if it were made. The zero count at the
        // end is then the model's own choice.
        t.fx.backend.on("GET", "/api/roleseek/resumes/31/file", FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        // The held reply has to have the shape its path normally returns, a plain success for the
        // summary and a list for the library, so that the sign-out is the one thing out of the
        // ordinary.
        const QJsonObject answer = held == "/api/roleseek/resume"
            ? QJsonObject{{"success", true}}
            : library({stored(31, "Resume", true)});
        // Comes after the other replies on purpose: it replaces the one already set for this path
        // with a held one.
        t.fx.backend.on("GET", held, FakeReply::json(200, answer).heldUntil("read"));

        Pending<void> upload(t.model->uploadResume(QUrl::fromLocalFile(path), "Resume"));
        spinUntil([&t] { return t.fx.backend.heldReplyCount("read") == 1; });
        t.fx.client->clearTokens();
        t.fx.backend.releaseGate("read");
        upload.result();

        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
        QCOMPARE(t.scoring->phaseValue(), ResumeScoringPhase::idle());
        QVERIFY(!analyzing);
        QCOMPARE(t.model->successMessage(), std::nullopt);
        QCOMPARE(t.fx.backend.requestCount("GET", "/api/roleseek/resumes/31/file"), 0);
        QVERIFY(!t.model->isResumeBusy());
        QCOMPARE(t.model->uploadProgress(), -1.0);
    }

    // Two rows are uploads the server accepted but the model cannot use, and two are refusals.
    // None of them may start scoring or report success.
    void uploadOutcomes_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QJsonObject>("list");
        QTest::addColumn<QString>("message");
        const QJsonObject listed = library({stored(31, "Resume")});
        // The answer names resume 40 and the reloaded list has just 31, so the new resume cannot
        // be found.
        QTest::newRow("missing from the reloaded list")
            << QJsonObject{{"success", true}, {"resume", stored(40, "Resume")}} << listed
            << ProfileViewModel::vanishedUploadMessage();
        // The server reports success without saying which resume it stored, so there is no id to
        // score.
        QTest::newRow("no resume named") << QJsonObject{{"success", true}} << listed
                                         << ProfileViewModel::unidentifiedUploadMessage();
        QTest::newRow("refused with a reason") << QJsonObject{{"success", false}, {"error", "Not a resume"}} << listed
                                               << "Not a resume";
        // With no reason in the reply, the model uses its own text for a failed upload.
        QTest::newRow("refused") << QJsonObject{{"success", false}} << listed << ProfileViewModel::uploadFailedMessage();
    }
    void uploadOutcomes()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QJsonObject, list);
        QFETCH(QString, message);
        LibraryFixture t;
        const QString path = t.writePdf("%PDF-1.4 small");
        t.fx.backend.on("POST", "/api/roleseek/resume", FakeReply::json(200, reply));
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, list));
        await(t.model->uploadResume(QUrl::fromLocalFile(path), "Resume"));
        QCOMPARE(t.model->errorMessage(), std::optional(message));
        QCOMPARE(t.model->successMessage(), std::nullopt);
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
        QCOMPARE(t.scoring->phaseValue(), ResumeScoringPhase::idle());
    }

    // A file of zero bytes fails the check made before sending, so the user gets a message and the
    // server sees no request.
    void aFileThatFailsTheCheckIsNeverSent()
    {
        LibraryFixture t;
        const QString path = t.writePdf("", "empty.pdf");
        await(t.model->uploadResume(QUrl::fromLocalFile(path), "Resume"));
        QCOMPARE(t.model->errorMessage(), std::optional<QString>("That file looks empty. Pick your resume PDF again."));
        QCOMPARE(t.fx.backend.requests("POST", "/api/roleseek/resume").size(), 0);
        QVERIFY(!t.model->isResumeBusy());
    }

    void failedListLoadKeepsTheLibraryUnloaded()
    {
        LibraryFixture t;
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, QJsonObject{{"success", false}}));
        await(t.model->appear());
        QCOMPARE(t.model->resumeLoadError(), std::optional<QString>("Could not load resumes."));
        QVERIFY(!t.model->hasLoadedResumes());
        // A pane that appears again after a failure does not retry by itself.
        const int lists = t.fx.backend.requests("GET", "/api/roleseek/resumes").size();
        await(t.model->appear());
        QCOMPARE(t.fx.backend.requests("GET", "/api/roleseek/resumes").size(), lists);
    }

    // The pane is kept between showings: each later showing asks for the list again without
    // the loading face, and the rows change where they stand.
    void aLaterShowingAsksForTheListAgainQuietly_data()
    {
        // The second reply of each row: a changed list, a server error or a refusal. The last two
        // have to leave the old rows, still unparsed, as they were.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("parsed meanwhile") << 200 << library({stored(5, "Resume", true)}) << true;
        QTest::newRow("a failure keeps the rows") << 500 << QJsonObject{} << false;
        QTest::newRow("a refusal keeps the rows") << 200 << QJsonObject{{"success", false}} << false;
    }
    void aLaterShowingAsksForTheListAgainQuietly()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, parsed);
        const FakeReply second = FakeReply::json(status, answer);
        LibraryFixture t;
        QJsonObject processing = stored(5, "Resume", true);
        // stored() makes a parsed resume, so the flag is turned off to show one that the service
        // is still working on.
        processing.insert("is_parsed", false);
        // The first reply serves the first showing and the second serves the quiet reload. The
        // order matters, since each is used once.
        t.fx.backend.enqueue("GET", "/api/roleseek/resumes",
                             QList<FakeReply>{FakeReply::json(200, library({processing})), second});
        await(t.model->appear());
        QCOMPARE(t.model->resumes().size(), 1);
        QVERIFY(!t.model->resumes().first().isParsed);

        bool showedLoading = false;
        // Remembers whether the loading state was seen at any state change. Checking it after the
        // call alone would miss one that was raised and lowered in between.
        QObject::connect(t.model.get(), &ProfileViewModel::stateChanged, t.model.get(),
                         [&] { showedLoading = showedLoading || t.model->isResumeLoading(); });
        // The spies start after the first showing, so the rows it inserted are not counted.
        QSignalSpy inserted(t.model->resumesModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(t.model->resumesModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(t.model->resumesModel(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(t.model->resumesModel(), &QAbstractItemModel::dataChanged);
        await(t.model->appear());
        QCOMPARE(t.fx.backend.requests("GET", "/api/roleseek/resumes").size(), 2);
        QCOMPARE(t.model->resumes().size(), 1);
        QCOMPARE(t.model->resumes().first().isParsed, parsed);
        // The parsed resume is announced as one changed row. In the two failure rows nothing
        // changed, so nothing may be announced.
        QCOMPARE(changed.size(), parsed ? 1 : 0);
        QVERIFY(inserted.isEmpty() && removed.isEmpty() && reset.isEmpty());
        QVERIFY(!showedLoading);
        QVERIFY(t.model->hasLoadedResumes());
        // Unlike a failed first load, a failed quiet reload sets no error, and the library still
        // counts as loaded.
        QCOMPARE(t.model->resumeLoadError(), std::nullopt);
    }

    // A quiet reload's answer that comes after a newer list (here a deletion's) is dropped.
    void aQuietReloadOvertakenByANewerListIsDropped()
    {
        LibraryFixture t;
        // In order: the first showing, the quiet reload and the reload after the deletion. The
        // held one still lists resume 5, so it is out of date by the time it is released.
        t.fx.backend.enqueue("GET", "/api/roleseek/resumes",
                             QList<FakeReply>{FakeReply::json(200, library({stored(5, "Resume", true)})),
                                              FakeReply::json(200, library({stored(5, "Resume", true)})).heldUntil("quiet"),
                                              FakeReply::json(200, library({}))});
        t.fx.backend.on("DELETE", "/api/roleseek/resumes/5", FakeReply::json(200, QJsonObject{{"success", true}}));
        await(t.model->appear());
        // Started but not awaited, so the deletion can run while this reload is still open.
        auto showing = t.model->appear();
        // The quiet reload has to take the second reply before the deletion starts. Otherwise the
        // deletion's own reload could take it and wait behind the gate.
        QTRY_COMPARE(t.fx.backend.heldReplyCount("quiet"), 1);
        await(t.model->deleteResume(5));
        QVERIFY(t.model->resumes().isEmpty());
        t.fx.backend.releaseGate("quiet");
        await(std::move(showing));
        // Using the late answer would bring back the deleted resume 5.
        QVERIFY(t.model->resumes().isEmpty());
    }

    // Set Default and Delete each send once while their answer and the reload after it are
    // out: a double press, or a press again meanwhile, is folded into the first. Once it has
    // ended, a new press is a new request.
    void aResumeChangeOnItsWayIsNotSentAgain_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("set default") << "PUT" << "/api/roleseek/resumes/5/default";
        QTest::newRow("delete") << "DELETE" << "/api/roleseek/resumes/5";
    }
    void aResumeChangeOnItsWayIsNotSentAgain()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        LibraryFixture t;
        t.fx.backend.on("GET", "/api/roleseek/resumes",
                        FakeReply::json(200, library({stored(4, "Old", true), stored(5, "New")})));
        t.fx.backend.on("GET", "/api/roleseek/resumes/4/file", FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        t.fx.backend.on("GET", "/api/roleseek/resumes/5/file", FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        await(t.model->loadResumes());
        // Comes before the standing list set above, and is held so that a press can be made during
        // the reload as well.
        t.fx.backend.enqueue("GET", "/api/roleseek/resumes",
                             FakeReply::json(200, library({stored(4, "Old"), stored(5, "New", true)})).heldUntil("reload"));
        t.fx.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("write"));
        // Presses the button the way the pane does: the call is started and nothing waits for its
        // result.
        const auto press = [&] {
            if (method == "PUT")
                t.model->startSetDefault(5);
            else
                t.model->startDelete(5);
        };
        // Four presses in all: two in a row, one while the write is held and one while the reload
        // is held. Together they may send one request.
        press();
        press();
        QTRY_COMPARE(t.fx.backend.heldReplyCount("write"), 1);
        press();
        t.fx.backend.releaseGate("write");
        QTRY_COMPARE(t.fx.backend.heldReplyCount("reload"), 1);
        press();
        t.fx.backend.releaseGate("reload");
        // Lets the outstanding requests finish before counting, so a second write sent by mistake
        // would be seen.
        settleNetwork(*t.fx.client->session());
        QCOMPARE(t.fx.backend.requestCount(method, path), 1);
        QCOMPARE(t.model->errorMessage(), std::nullopt);

        if (method == "PUT") {
            // The held reply has been used, so the new press needs one of its own. It makes the
            // count 2, which shows that the block ends with the reload.
            t.fx.backend.on("PUT", path, FakeReply::json(200, QJsonObject{{"success", true}}));
            press();
            settleNetwork(*t.fx.client->session());
            QCOMPARE(t.fx.backend.requestCount(method, path), 2);
        }
    }

    void deletingTheLastResumeResetsScoring()
    {
        LibraryFixture t;
        // The list holds resume 5 at first and is empty when it is read again after the deletion.
        t.fx.backend.enqueue("GET", "/api/roleseek/resumes",
                             QList<FakeReply>{FakeReply::json(200, library({stored(5, "Resume", true)})),
                                              FakeReply::json(200, library({}))});
        t.fx.backend.on("DELETE", "/api/roleseek/resumes/5", FakeReply::json(200, QJsonObject{{"success", true}}));
        await(t.model->loadResumes());
        // Makes resume 5 the one being scored, so there is something for the deletion to reset.
        t.scoring->begin(5);
        await(t.model->deleteResume(5));
        QCOMPARE(t.model->successMessage(), std::optional<QString>("Resume deleted"));
        QVERIFY(t.model->resumes().isEmpty());
        QCOMPARE(t.scoring->phaseValue(), ResumeScoringPhase::idle());
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
    }

    void previewPicksTheDefaultElseTheLatest_data()
    {
        QTest::addColumn<QJsonArray>("resumes");
        QTest::addColumn<QString>("downloaded");
        // The default resume is the older of the two, January against December, so choosing by
        // date alone would pick the wrong one.
        QTest::newRow("default") << QJsonArray{stored(1, "A", false, "2026-12-01"), stored(2, "B", true, "2026-01-01")}
                                 << "/api/roleseek/resumes/2/file";
        QTest::newRow("latest upload") << QJsonArray{stored(1, "A", false, "2026-01-01"), stored(2, "B", false, "2026-12-01")}
                                       << "/api/roleseek/resumes/2/file";
        // With equal dates the earlier row in the list is kept, so the choice does not depend on
        // chance.
        QTest::newRow("first of equals") << QJsonArray{stored(1, "A", false, "2026-01-01"), stored(2, "B", false, "2026-01-01")}
                                         << "/api/roleseek/resumes/1/file";
    }
    void previewPicksTheDefaultElseTheLatest()
    {
        QFETCH(QJsonArray, resumes);
        QFETCH(QString, downloaded);
        LibraryFixture t;
        t.fx.backend.on("GET", "/api/roleseek/resumes", FakeReply::json(200, library(resumes)));
        // Answers for the file of either resume, so a wrong choice would also download and then be
        // caught by its path. The closing slash keeps the list's own path out of this rule.
        t.fx.backend.onPrefix("GET", "/api/roleseek/resumes/", FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        await(t.model->loadDefaultPreview());
        const auto files = t.fx.backend.requests();
        QVERIFY(std::any_of(files.begin(), files.end(), [&](const auto &r) { return r.path == downloaded; }));
        // Splitting "/api/roleseek/resumes/2/file" at the slashes gives an empty part 0 and the
        // id, 2, as part 4.
        QCOMPARE(t.model->previewedResumeId(), std::optional<qint64>(downloaded.section('/', 4, 4).toLongLong()));
    }

    // The first free label is offered: "Resume", then "Resume 2" and upwards. With "Resume" and
    // "Resume 3" taken, the gap at 2 is filled before 4 is considered.
    void offeredLabel_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("offered");
        QTest::newRow("empty library") << QStringList{} << "Resume";
        QTest::newRow("Resume") << QStringList{"Resume"} << "Resume 2";
        QTest::newRow("Resume, Resume 2") << QStringList{"Resume", "Resume 2"} << "Resume 3";
        QTest::newRow("gap filled first") << QStringList{"Resume", "Resume 3"} << "Resume 2";
        QTest::newRow("Resume 2 alone") << QStringList{"Resume 2"} << "Resume";
        // Labels are compared with their case, so "resume" does not take "Resume".
        QTest::newRow("other case") << QStringList{"resume"} << "Resume";
        QTest::newRow("inner spacing") << QStringList{"Re sume"} << "Resume";
        // Spaces around a label are ignored, while those inside it count, as the row above shows.
        QTest::newRow("surrounding spaces") << QStringList{" Resume "} << "Resume 2";
        QTest::newRow("duplicates count once") << QStringList{"Resume", "Resume"} << "Resume 2";
        QStringList ten{"Resume"};
        // Fills "Resume 2" to "Resume 10" so that the next label lies past the single digits.
        for (int n = 2; n <= 10; ++n)
            ten.append(QStringLiteral("Resume %1").arg(n));
        QTest::newRow("ten") << ten << "Resume 11";
    }
    void offeredLabel()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, offered);
        QList<Resume> resumes;
        for (const QString &label : labels)
            resumes.append(labelled(label));
        QCOMPARE(ProfileViewModel::defaultResumeUploadLabel(resumes), offered);
    }
};

// As the class above uses Q_OBJECT in a source file, its generated code is included last, once the
// class is complete.
PELLORA_TEST_MAIN(TestResumeLibrary)
#include "tst_resumelibrary.moc"
