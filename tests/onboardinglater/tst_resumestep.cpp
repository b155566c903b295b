/*
 * Takes the resume step through upload, restore and replace, and checks the step's state together
 * with the store flag, the scoring's active resume and the events sent. A test usually shows the
 * step, scripts replies on the backend, acts on the model and waits until the state settles.
 * Replies held behind a named gate let a test act while a request is on its way, and the manual
 * clock decides when the automatic advance is due. The step's visible state, the store and scoring
 * have to agree after each outcome, and many tests here compare all three.
 */
#include "ResumeStepFixture.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>

// The onboarding's resume step over the loopback backend on a manual clock: the label, the
// identification of the stored resume, its messages, the single advance, the restore, the
// replace and what a visit that ended may still change (nothing).

using namespace resumestep;

class TestResumeStep : public QObject
{
    Q_OBJECT
private slots:
    // An empty sent column means that the label is refused and no upload is expected.
    void labels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("the default") << "Resume" << "Resume" << "";
        QTest::newRow("trimmed") << "  Engineering \n" << "Engineering" << "";
        QTest::newRow("blank") << " \n\t " << "" << Step::blankLabelMessage();
    }
    void labels()
    {
        QFETCH(QString, label);
        QFETCH(QString, sent);
        QFETCH(QString, message);
        StepFixture t;
        t.shown();
        // The reply names its resume, so the step has its id without reading the library.
        t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, sent)}}));
        t.model->setResumeLabel(label);
        t.uploaded();
        QCOMPARE(t.model->failureMessage(), message);
        // A blank label is caught before any request, so the upload count stays at zero.
        QCOMPARE(t.uploads(), sent.isEmpty() ? 0 : 1);
        if (sent.isEmpty())
            return;
        const QJsonObject body = t.client.backend.requests("POST", uploadPath).last().jsonObject();
        QCOMPARE(body.value("label").toString(), sent);
        QCOMPARE(body.value("fileType").toString(), "pdf");
        QCOMPARE(body.value("fileName").toString(), "My CV.pdf");
        // The file travels as base64 inside JSON and has to be one unbroken line; decoding it must
        // give back the exact bytes, the inner line breaks of the PDF included.
        QVERIFY(!body.value("fileData").toString().contains(u'\n'));
        QCOMPARE(QByteArray::fromBase64(body.value("fileData").toString().toLatin1()), QByteArray("%PDF-1.4\n% resume\n"));
        // The trimmed label is what was stored, while the text field keeps what was typed: "
        // Engineering \n" stays as it is next to an uploaded label of "Engineering".
        QCOMPARE(t.model->uploadedResumeLabel(), std::optional(sent));
        QCOMPARE(t.model->resumeLabel(), label);
    }

    // In these rows an id of 0 stands for no id, and an empty message stands for success; the test
    // derives the state, the store flag, scoring and the event count from those two.
    void outcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<QJsonArray>("library");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        const QJsonObject bare{{"success", true}};
        // Two entries share the label "Resume", so a match by label is ambiguous on purpose: the
        // first one, 5, is taken and not 6.
        const QJsonArray two{stored(4, "Other"), stored(5, "Resume"), stored(6, "Resume")};
        // Id 9 is not in the library, so it can only have come from the reply.
        QTest::newRow("id from the reply") << 200 << QJsonObject{{"success", true}, {"resume", stored(9, "Resume")}} << 200
                                           << two << qint64(9) << "" << "Resume";
        QTest::newRow("first listed match") << 200 << bare << 200 << two << qint64(5) << "" << "Resume";
        // QString compares code units, so composed and decomposed accents differ until they are
        // normalised. Retyping these literals can quietly turn the row into a plain match.
        QTest::newRow("decomposed accents match")
            << 200 << bare << 200 << QJsonArray{stored(7, QString::fromUtf8("Résumé"))} << qint64(7) << ""
            << QString::fromUtf8("Résumé");
        // The server accepted the file, but without an id the step cannot say which resume it
        // holds, so this counts as a failure. A library that cannot be read ends the same way.
        QTest::newRow("no listed match") << 200 << bare << 200 << QJsonArray{stored(4, "Other")} << qint64(0)
                                         << Step::unconfirmedMessage() << "Resume";
        QTest::newRow("list fails") << 200 << bare << 500 << QJsonArray{} << qint64(0) << Step::unconfirmedMessage()
                                    << "Resume";
        // A refusal's own words are passed on as they came, markup included.
        QTest::newRow("refused with the server's words")
            << 200 << QJsonObject{{"success", false}, {"error", "<b>Too many resumes</b>"}} << 200 << two << qint64(0)
            << "<b>Too many resumes</b>" << "Resume";
        QTest::newRow("refused") << 200 << QJsonObject{{"success", false}} << 200 << two << qint64(0)
                                 << Step::uploadFailedMessage() << "Resume";
        // Unlike a refusal sent with status 200, a 500 has its text replaced by the step's general
        // message.
        QTest::newRow("server error, its text not shown")
            << 500 << QJsonObject{{"message", "disk full"}} << 200 << two << qint64(0) << Step::uploadFailedMessage()
            << "Resume";
    }
    void outcomes()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(int, listStatus);
        QFETCH(QJsonArray, library);
        QFETCH(qint64, id);
        QFETCH(QString, message);
        QFETCH(QString, label);
        StepFixture t;
        t.shown();
        t.model->setResumeLabel(label);
        // Scripted after shown(), whose restore has already read the library. Set earlier, these
        // resumes would be restored and the upload would not start from an empty step.
        t.client.backend.on("GET", listPath, FakeReply::json(listStatus, listOf(library)));
        t.client.backend.on("POST", uploadPath, FakeReply::json(status, reply));
        // A baseline, because showing the step reads the list once by itself.
        const int listsBefore = t.client.backend.requestCount("GET", listPath);
        t.uploaded();
        QCOMPARE(t.model->failureMessage(), message);
        QCOMPARE(t.model->uploadState(), message.isEmpty() ? Step::UploadState::Success : Step::UploadState::Failure);
        QCOMPARE(t.model->uploadedResumeId(), id ? std::optional(id) : std::nullopt);
        QCOMPARE(t.store->hasResumeUpload(), message.isEmpty());
        // Scoring is told of a resume only when the upload succeeded and its id is known.
        QCOMPARE(t.scoring->activeResumeId(), id && message.isEmpty() ? std::optional(id) : std::nullopt);
        QCOMPARE(t.client.eventsNamed("onboarding_resume_uploaded").size(), message.isEmpty() ? 1 : 0);
        // The list is asked only when the reply names no resume.
        const bool asked = reply.value("success").toBool() && !reply.contains("resume");
        QCOMPARE(t.client.backend.requestCount("GET", listPath) - listsBefore, asked ? 1 : 0);
    }

    // These checks run on the local file: a refused file produces its message and no request at
    // all.
    void theFileIsCheckedFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "cv.pdf" << QByteArray() << "That file looks empty. Pick your resume PDF again.";
        QTest::newRow("not a PDF") << "cv.docx" << QByteArray("x") << "Please pick a PDF resume.";
        // 10485761 bytes, one more than 10 MB, so this is the smallest size that must be refused.
        QTest::newRow("too large") << "cv.pdf" << QByteArray(10 * 1024 * 1024 + 1, 'x')
                                   << "That PDF is too large (max 10 MB). Pick a smaller file.";
        // The extension is compared without regard to case.
        QTest::newRow("capital extension passes") << "CV.PDF" << QByteArray("%PDF") << "";
    }
    void theFileIsCheckedFirst()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        StepFixture t;
        t.shown();
        t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}));
        const QString path = t.dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk; the step opens the file by path and would otherwise
        // find it empty or cut short.
        file.close();
        t.model->upload(QUrl::fromLocalFile(path), Step::UploadSource::Picker);
        // Waits for the state to leave Uploading. A file refused at once satisfies this straight
        // away.
        spinUntil([&t] { return t.model->uploadState() != Step::UploadState::Uploading; });
        QCOMPARE(t.model->failureMessage(), message);
        QCOMPARE(t.uploads(), message.isEmpty() ? 1 : 0);
    }

    void advancesOnceAt800ms_data()
    {
        QTest::addColumn<int>("pressAtMs");
        // -1 means that nobody presses Continue and the clock alone brings the advance.
        QTest::newRow("by itself") << -1;
        QTest::newRow("Continue first") << 400;
    }
    void advancesOnceAt800ms()
    {
        QFETCH(int, pressAtMs);
        StepFixture t;
        t.shown();
        t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}));
        t.uploaded(Step::UploadSource::Drag);
        QCOMPARE(t.client.eventsNamed("onboarding_resume_uploaded").first().properties.value("source").toString(), "drag");
        // By itself: 799 ms gives no advance, and 1 ms more gives the one at 800. With Continue
        // pressed at 400 ms, the press advances and the clock then runs to 1200 ms, past the point
        // where the automatic advance was due, without adding another.
        t.advance(pressAtMs < 0 ? 799 : pressAtMs);
        QCOMPARE(t.advances, 0);
        if (pressAtMs >= 0) {
            t.model->advanceOnce();
            QCOMPARE(t.advances, 1);
        }
        t.advance(pressAtMs < 0 ? 1 : 800);
        QCOMPARE(t.advances, 1);
        // Neither a further press nor more time adds an advance within the same visit.
        t.model->advanceOnce();
        t.advance(2000);
        QCOMPARE(t.advances, 1);
        // A new visit may advance once more (the resume shown, nothing to restore).
        t.model->disappear();
        t.model->appear();
        t.model->advanceOnce();
        QCOMPARE(t.advances, 2);
    }

    // Leaving while the upload is on its way: nothing it answers reaches the step.
    void nothingChangesAfterLeaving()
    {
        StepFixture t;
        t.shown();
        t.client.backend.on("POST", uploadPath,
                            FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}).heldUntil("upload"));
        t.model->upload(QUrl::fromLocalFile(t.pdf), Step::UploadSource::Picker);
        // Leaving only makes sense once the request is really out, and the held reply proves that
        // the backend has received it.
        spinUntil([&t] { return t.client.backend.heldReplyCount("upload") == 1; });
        t.model->disappear();
        // The state drops to Idle on leaving itself, before the upload is answered.
        QCOMPARE(t.model->uploadState(), Step::UploadState::Idle);
        t.client.backend.releaseGate("upload");
        t.settle(t.client.backend.requestCount());
        // Well past the 800 ms delay, so an advance wrongly armed by the late answer would show.
        t.advance(2000);
        QCOMPARE(t.model->uploadState(), Step::UploadState::Idle);
        QCOMPARE(t.model->failureMessage(), QString());
        QCOMPARE(t.advances, 0);
        QVERIFY(!t.store->hasResumeUpload());
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
        QCOMPARE(t.client.eventsNamed("onboarding_resume_uploaded").size(), 0);
    }

    void restore_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonArray>("library");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        // With several resumes stored, the first listed is restored, here id 3, and its label is
        // trimmed.
        QTest::newRow("first listed, trimmed") << 200 << QJsonArray{stored(3, "  Design "), stored(4, "Eng")} << "Design"
                                               << "Continue";
        // A label that is blank after trimming falls back to "Resume", so a restored resume still
        // has a name.
        QTest::newRow("blank label") << 200 << QJsonArray{stored(3, " \n ")} << "Resume" << "Continue";
        QTest::newRow("empty library") << 200 << QJsonArray{} << "" << "Skip for now";
        // The status decides: the body lists a resume, but a 500 restores nothing.
        QTest::newRow("list fails") << 500 << QJsonArray{stored(3, "Design")} << "" << "Skip for now";
    }
    void restore()
    {
        QFETCH(int, status);
        QFETCH(QJsonArray, library);
        QFETCH(QString, label);
        QFETCH(QString, title);
        StepFixture t;
        // Scripted before appear(), since that call starts the restore.
        t.client.backend.on("GET", listPath, FakeReply::json(status, listOf(library)));
        t.model->appear();
        t.settle(1);
        QCOMPARE(t.model->resumeCTATitle(), title);
        // A failed restore stays silent; the step just offers to skip.
        QCOMPARE(t.model->failureMessage(), QString());
        QCOMPARE(t.store->hasResumeUpload(), !label.isEmpty());
        if (!label.isEmpty()) {
            QCOMPARE(t.model->uploadedResumeLabel(), std::optional(label));
            QCOMPARE(t.model->resumeLabel(), label);
            QCOMPARE(t.model->uploadedResumeId(), std::optional<qint64>(3));
        }
        // A restored resume is shown but does not move the wizard on, and scoring is not told of
        // it. Both happen only after an upload made in the step.
        t.advance(2000);
        QCOMPARE(t.advances, 0);
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
    }

    // Follows the button title through the states. An upload changes it before the request is
    // answered, and completing the wizard takes precedence over the success title.
    void titles()
    {
        StepFixture t;
        t.shown();
        QCOMPARE(t.model->resumeCTATitle(), "Skip for now");
        t.client.backend.on("POST", uploadPath,
                            FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}).heldUntil("upload"));
        t.model->upload(QUrl::fromLocalFile(t.pdf), Step::UploadSource::Picker);
        QCOMPARE(t.model->resumeCTATitle(), "Uploading...");
        t.client.backend.releaseGate("upload");
        spinUntil([&t] { return t.model->uploadState() == Step::UploadState::Success; });
        QCOMPARE(t.model->resumeCTATitle(), "Continue");
        t.completing = true;
        QCOMPARE(t.model->resumeCTATitle(), "Finishing...");
        // Completing: no advance, no replace, no upload.
        t.advance(800);
        t.model->advanceOnce();
        t.model->deleteAndReset();
        QCOMPARE(t.advances, 0);
        // The upload gave the step id 8, so a replace that was let through would have sent its
        // delete to this path.
        QCOMPARE(t.client.backend.requestCount("DELETE", "/api/roleseek/resumes/8"), 0);
        QVERIFY(!t.model->dropUrls({QUrl::fromLocalFile(t.pdf)}));
    }

    // "Replace" goes back to the upload zone only once the resume is gone: deleted, already
    // gone ("not found", else every Replace of it would be refused), or refused and no longer
    // in the library (a server saying "not found" in its own words). Any other answer keeps
    // the resume, its id, label, the store's flag and its scoring, and shows the server's
    // words, else a message of its own. Only a refusal reads the library.
    void replace_data()
    {
        // The listed column says whether resume 8 is still in the library when it is read after a
        // refusal; gone says whether the step must let go of it.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("libraryReads");
        const QString failed = Step::replaceFailedMessage();
        const FakeReply inUse = FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Resume is in use"}});
        // The padding is trimmed from the message before it is shown.
        const FakeReply conflict = FakeReply::json(409, QJsonObject{{"success", false}, {"error", "  Resume is being scored  "}});
        QTest::newRow("deleted") << FakeReply::json(200, QJsonObject{{"success", true}}) << true << true << "" << 0;
        QTest::newRow("404 not found") << FakeReply::json(404, QJsonObject{{"success", false}, {"error", "Resume not found"}})
                                       << true << true << "" << 0;
        // The status alone is enough: a 404 with no body still means that the resume is gone.
        QTest::newRow("404 without a body") << FakeReply::empty(404) << true << true << "" << 0;
        QTest::newRow("refused with the server's words") << inUse << true << false << "Resume is in use" << 1;
        // The same words as in the 404 row, but with status 200 they are an ordinary refusal. The
        // library read, not the text, settles that the resume is gone.
        QTest::newRow("refused, no longer listed")
            << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Resume not found"}}) << false << true << "" << 1;
        QTest::newRow("refused without words") << FakeReply::json(200, QJsonObject{{"success", false}}) << true << false << failed << 1;
        QTest::newRow("4xx with a message") << conflict << true << false << "Resume is being scored" << 1;
        QTest::newRow("4xx, no longer listed") << conflict << false << true << "" << 1;
        QTest::newRow("4xx without a message") << FakeReply::json(403, QJsonObject{}) << true << false << failed << 1;
        // The library no longer lists the resume here, yet the step keeps it: a server error says
        // nothing about the resume, and the library is not consulted, as the 0 reads confirm.
        QTest::newRow("5xx") << FakeReply::json(500, QJsonObject{}) << false << false << failed << 0;
        QTest::newRow("5xx page") << FakeReply::text(502, "<html>Bad gateway</html>") << false << false << failed << 0;
        // No status arrives at all, and that is handled like a server error.
        QTest::newRow("dropped connection") << FakeReply::dropConnection() << false << false << failed << 0;
    }
    void replace()
    {
        QFETCH(FakeReply, answer);
        QFETCH(bool, listed);
        QFETCH(bool, gone);
        QFETCH(QString, message);
        QFETCH(int, libraryReads);
        StepFixture t;
        t.shownWithUploaded(8, "Eng");
        // Only resume 3 is left in the library, so a read after a refusal finds that 8 has gone.
        if (!listed)
            t.client.backend.on("GET", listPath, FakeReply::json(200, listOf({stored(3, "Design")})));
        const int readsBefore = t.client.backend.requestCount("GET", listPath);
        const QString path = QStringLiteral("/api/roleseek/resumes/8");
        t.client.backend.enqueue("DELETE", path, answer);
        t.model->deleteAndReset();
        spinUntil([&t] { return !t.model->isReplacing(); });
        // The upload made by shownWithUploaded() would have led to an advance after 800 ms;
        // replacing must call that off, whatever the answer.
        t.advance(2000);
        QCOMPARE(t.advances, 0);
        QCOMPARE(t.client.backend.requestCount("DELETE", path), 1);
        QCOMPARE(t.client.backend.requestCount("GET", listPath) - readsBefore, libraryReads);
        QCOMPARE(t.model->uploadState(), gone ? Step::UploadState::Idle : Step::UploadState::Failure);
        QCOMPARE(t.model->failureMessage(), message);
        // The typed label survives in both cases, so a replacement goes up under the same name.
        QCOMPARE(t.model->resumeLabel(), "Eng");
        QCOMPARE(t.model->uploadedResumeId(), gone ? std::nullopt : std::optional<qint64>(8));
        QCOMPARE(t.model->uploadedResumeLabel(), gone ? std::nullopt : std::optional<QString>("Eng"));
        // The store flag and scoring move together with the step: cleared when the resume went,
        // untouched when it stayed.
        QCOMPARE(t.store->hasResumeUpload(), !gone);
        QCOMPARE(t.scoring->activeResumeId(), gone ? std::nullopt : std::optional<qint64>(8));
        if (gone) {
            // The replacement goes up.
            t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(9, "Eng")}}));
            t.uploaded();
            QCOMPARE(t.model->uploadState(), Step::UploadState::Success);
            QCOMPARE(t.model->uploadedResumeId(), std::optional<qint64>(9));
            return;
        }
        // A failed replace takes no new file: "Try again" sends the delete again, as a
        // request of its own, and this time the resume goes.
        t.model->upload(QUrl::fromLocalFile(t.pdf), Step::UploadSource::Picker);
        QCOMPARE(t.model->uploadState(), Step::UploadState::Failure);
        // The one upload counted is the original from shownWithUploaded(); the new file was
        // ignored.
        QCOMPARE(t.uploads(), 1);
        t.client.backend.enqueue("DELETE", path, FakeReply::json(200, QJsonObject{{"success", true}}));
        // After a failed replace, dismissing the failure repeats the delete instead of returning
        // to the upload zone. The step still holds the resume's id, which the second delete needs.
        t.model->dismissFailure();
        QVERIFY(t.model->isReplacing());
        spinUntil([&t] { return !t.model->isReplacing(); });
        const QList<RecordedRequest> deletes = t.client.backend.requests("DELETE", path);
        QCOMPARE(deletes.size(), 2);
        // Without this check, a second delete with no id at all would pass the comparison below.
        QVERIFY(!deletes.at(1).header("X-Request-Id").isEmpty());
        QVERIFY(deletes.at(0).header("X-Request-Id") != deletes.at(1).header("X-Request-Id"));
        QCOMPARE(t.model->uploadState(), Step::UploadState::Idle);
        QCOMPARE(t.model->uploadedResumeId(), std::nullopt);
        QVERIFY(!t.store->hasResumeUpload());
        QCOMPARE(t.scoring->activeResumeId(), std::nullopt);
    }

    // "Replace" and "Try again" send one delete however often they are pressed while that
    // delete is on its way.
    void replaceSendsOneDelete()
    {
        StepFixture t;
        t.shownWithUploaded(8, "Eng");
        const QString path = QStringLiteral("/api/roleseek/resumes/8");
        // Queued replies are used in order: the first delete gets the 500, the second gets the
        // held success.
        t.client.backend.enqueue("DELETE", path, FakeReply::json(500, QJsonObject{}));
        t.client.backend.enqueue("DELETE", path, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("delete"));
        QSignalSpy changed(t.model.get(), &Step::changed);
        t.model->deleteAndReset();
        QVERIFY(t.model->isReplacing());
        // The screen is told within the call that a replace has started, not only when the answer
        // comes.
        QVERIFY(changed.count() > 0);
        // A second press while the first delete is unanswered; if it sent anything, it would use
        // up the queued second reply.
        t.model->deleteAndReset();
        spinUntil([&t] { return !t.model->isReplacing(); });
        QCOMPARE(t.model->uploadState(), Step::UploadState::Failure);
        t.model->dismissFailure();
        spinUntil([&t] { return t.client.backend.heldReplyCount("delete") == 1; });
        // The retry is now held on its way, and both ways of sending a delete are tried again. The
        // count must stay at two: the first attempt and its one retry.
        t.model->dismissFailure();
        t.model->deleteAndReset();
        // Lets the event loop run so that a request wrongly started by the presses would reach the
        // backend before the count.
        QCoreApplication::processEvents();
        QCOMPARE(t.client.backend.requestCount("DELETE", path), 2);
        t.client.backend.releaseGate("delete");
        spinUntil([&t] { return !t.model->isReplacing(); });
        QCOMPARE(t.model->uploadState(), Step::UploadState::Idle);
        QCOMPARE(t.client.backend.requestCount("DELETE", path), 2);
    }

    // Leaving while the delete is on its way does not stop it: its answer is applied when it
    // comes, and the next visit shows the outcome (the upload zone, or the failed replace
    // with the resume still there) without asking the server again.
    void leavingMidReplaceAppliesTheAnswer_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << FakeReply::json(200, QJsonObject{{"success", true}}) << true << "";
        QTest::newRow("404 not found") << FakeReply::json(404, QJsonObject{{"error", "Resume not found"}}) << true << "";
        QTest::newRow("refused") << FakeReply::json(422, QJsonObject{{"error", "Resume is in use"}}) << false
                                 << "Resume is in use";
        QTest::newRow("5xx") << FakeReply::json(503, QJsonObject{}) << false << Step::replaceFailedMessage();
        QTest::newRow("dropped connection") << FakeReply::dropConnection() << false << Step::replaceFailedMessage();
    }
    void leavingMidReplaceAppliesTheAnswer()
    {
        QFETCH(FakeReply, answer);
        QFETCH(bool, gone);
        QFETCH(QString, message);
        StepFixture t;
        t.shownWithUploaded(8, "Eng");
        const QString path = QStringLiteral("/api/roleseek/resumes/8");
        t.client.backend.enqueue("DELETE", path, answer.heldUntil("delete"));
        t.model->deleteAndReset();
        spinUntil([&t] { return t.client.backend.heldReplyCount("delete") == 1; });
        t.model->disappear();
        // Leaving during an upload resets the step to Idle, but leaving during a replace does not:
        // the resume is still held until the server answers, so the state, the store flag and the
        // pending replace all stay.
        QVERIFY(t.model->isReplacing());
        QCOMPARE(t.model->uploadState(), Step::UploadState::Success);
        QVERIFY(t.store->hasResumeUpload());

        t.client.backend.releaseGate("delete");
        // The step is off screen here and still has to apply the answer.
        spinUntil([&t] { return !t.model->isReplacing(); });
        QCOMPARE(t.model->uploadState(), gone ? Step::UploadState::Idle : Step::UploadState::Failure);
        QCOMPARE(t.model->failureMessage(), message);
        QCOMPARE(t.model->uploadedResumeId(), gone ? std::nullopt : std::optional<qint64>(8));
        QCOMPARE(t.store->hasResumeUpload(), !gone);
        QCOMPARE(t.scoring->activeResumeId(), gone ? std::nullopt : std::optional<qint64>(8));

        // The next visit: an empty library when the resume went; a failed replace is still
        // shown as it was, with nothing to restore.
        t.client.backend.on("GET", listPath, FakeReply::json(200, listOf({})));
        const int lists = t.client.backend.requestCount("GET", listPath);
        t.model->appear();
        // When the resume went, the new visit makes one request, the restore's library read. When
        // the replace failed, the resume is still held and no request is made.
        t.settle(t.client.backend.requestCount() + (gone ? 1 : 0));
        QCOMPARE(t.client.backend.requestCount("GET", listPath), lists + (gone ? 1 : 0));
        QCOMPARE(t.model->uploadState(), gone ? Step::UploadState::Idle : Step::UploadState::Failure);
        QCOMPARE(t.model->failureMessage(), message);
        QCOMPARE(t.store->hasResumeUpload(), !gone);
        // Coming back does not repeat the delete; after a failure that is left to the user.
        QCOMPARE(t.client.backend.requestCount("DELETE", path), 1);
    }

    // The button reads as the resume the step holds: a replace that did not happen keeps the
    // resume, so the step continues with it; one that went leaves nothing to continue with.
    void theButtonFollowsTheResumeAfterAReplace_data()
    {
        // Compares the title with holdsResume and not with the state alone: a failure can come
        // with a resume still held, and then the step can go on.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("holdsResume");
        QTest::addColumn<QString>("title");
        QTest::newRow("refused") << FakeReply::json(409, QJsonObject{{"success", false}, {"error", "Still scoring"}})
                                 << "failure" << true << "Continue";
        QTest::newRow("5xx") << FakeReply::json(503, QJsonObject{}) << "failure" << true << "Continue";
        QTest::newRow("deleted") << FakeReply::json(200, QJsonObject{{"success", true}}) << "idle" << false
                                 << "Skip for now";
    }
    void theButtonFollowsTheResumeAfterAReplace()
    {
        QFETCH(FakeReply, answer);
        QFETCH(QString, state);
        QFETCH(bool, holdsResume);
        QFETCH(QString, title);
        StepFixture t;
        t.shownWithUploaded(8, "Eng");
        t.client.backend.enqueue("DELETE", "/api/roleseek/resumes/8", answer);
        // What the screen reads each time it is told of a change.
        QString heard;
        // Reads the title inside the signal, as a bound screen would. If the last signal came
        // before the state was final, heard would keep an outdated title even though a direct read
        // is right.
        QObject::connect(t.model.get(), &Step::changed, t.model.get(),
                         [&] { heard = t.model->property("ctaTitle").toString(); });
        t.model->deleteAndReset();
        spinUntil([&t] { return !t.model->isReplacing(); });
        QCOMPARE(t.model->uploadStateName(), state);
        QCOMPARE(t.model->holdsResume(), holdsResume);
        QCOMPARE(t.model->resumeCTATitle(), title);
        QCOMPARE(heard, title);
        QCOMPARE(t.store->hasResumeUpload(), holdsResume);
    }
    // An upload that failed holds no resume: the step is still skipped.
    void aFailedUploadIsStillSkipped()
    {
        StepFixture t;
        t.shown();
        // The counterpart to a failed replace: the state is Failure in both, but here no resume
        // was ever held, so the title is "Skip for now" and not "Continue".
        t.client.backend.on("POST", uploadPath, FakeReply::json(500, QJsonObject{{"message", "no"}}));
        t.uploaded();
        QCOMPARE(t.model->uploadState(), Step::UploadState::Failure);
        QVERIFY(!t.model->holdsResume());
        QCOMPARE(t.model->resumeCTATitle(), "Skip for now");
    }

    // The wizard finishing while a replace's delete is on its way takes the step with it; the
    // answer is still read and reaches the store and scoring, which the step had told of the
    // resume: a resume that went is forgotten there, one a 5xx leaves stored stays.
    void aReplaceOutlivesItsStep_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("gone");
        QTest::newRow("deleted") << FakeReply::json(200, QJsonObject{{"success", true}}) << 200 << true;
        // The outcome needs a second request, the library read, and that too has to be made after
        // the step is gone.
        QTest::newRow("refused, no longer listed") << FakeReply::json(200, QJsonObject{{"success", false}}) << 200
                                                   << true;
        QTest::newRow("5xx") << FakeReply::json(500, QJsonObject{}) << 500 << false;
    }
    void aReplaceOutlivesItsStep()
    {
        QFETCH(FakeReply, answer);
        QFETCH(int, status);
        QFETCH(bool, gone);
        StepFixture t;
        t.shownWithUploaded(8, "Eng");
        // The empty library confirms a refused delete as gone. In the 5xx row it would wrongly say
        // the same if it were read.
        t.client.backend.on("GET", listPath, FakeReply::json(200, listOf({})));
        const QString path = QStringLiteral("/api/roleseek/resumes/8");
        t.client.backend.enqueue("DELETE", path, answer.heldUntil("delete"));
        t.model->deleteAndReset();
        spinUntil([&t] { return t.client.backend.heldReplyCount("delete") == 1; });
        t.model->disappear();
        // Destroys the step while the delete is still held, so whatever handles the answer cannot
        // depend on the step being alive.
        t.model.reset();
        t.client.backend.releaseGate("delete");
        // The answer is read, not given up with the step: a 5xx's "still stored" is known,
        // not assumed from an answer no one heard.
        spinUntil([&t, path] { return !t.heardStatuses.value(path).isEmpty(); });
        // Exactly one status was heard for this path, so the delete was neither dropped nor
        // repeated.
        QCOMPARE(t.heardStatuses.value(path), QList<int>{status});
        t.settle(t.client.backend.requestCount());
        // In the refused row the store changes only after the follow-up library read. In the 5xx
        // row the condition holds from the start, so the settling before it is what gives a wrong
        // change time to appear.
        spinUntil([&t, gone] { return t.store->hasResumeUpload() != gone; });
        QCOMPARE(t.store->hasResumeUpload(), !gone);
        QCOMPARE(t.scoring->activeResumeId(), gone ? std::nullopt : std::optional<qint64>(8));
    }

    // A visit left on an upload's failure: the next visit starts from the upload zone, and
    // its restore shows the resume the server holds.
    void theNextVisitShowsWhatTheServerHolds_data()
    {
        QTest::addColumn<QJsonArray>("library");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing stored") << QJsonArray{} << "";
        QTest::newRow("one stored") << QJsonArray{stored(3, "Design")} << "Design";
    }
    void theNextVisitShowsWhatTheServerHolds()
    {
        QFETCH(QJsonArray, library);
        QFETCH(QString, label);
        StepFixture t;
        t.shown();
        t.client.backend.on("POST", uploadPath, FakeReply::json(500, QJsonObject{{"message", "no"}}));
        t.uploaded();
        QCOMPARE(t.model->failureMessage(), Step::uploadFailedMessage());
        // Leaving clears an upload's failure. Nothing is held afterwards, so the next visit
        // restores from the server, unlike one that follows a failed replace.
        t.model->disappear();

        // Changed between the visits, so the first visit cannot have seen this library.
        t.client.backend.on("GET", listPath, FakeReply::json(200, listOf(library)));
        const int before = t.client.backend.requestCount();
        t.model->appear();
        // Exactly one more request is expected, the restore's library read; the failed upload is
        // not sent again.
        t.settle(before + 1);
        QCOMPARE(t.model->failureMessage(), QString());
        QCOMPARE(t.model->uploadState(), label.isEmpty() ? Step::UploadState::Idle : Step::UploadState::Success);
        QCOMPARE(t.model->resumeCTATitle(), label.isEmpty() ? "Skip for now" : "Continue");
        QCOMPARE(t.model->uploadedResumeLabel(), label.isEmpty() ? std::nullopt : std::optional(label));
        QCOMPARE(t.store->hasResumeUpload(), !label.isEmpty());
    }

    // With no known id there is nothing to address a delete to, so the step reports that and stays
    // off the network. The single request counted is the library read made when the step was
    // shown.
    void replaceWithoutAnIdSendsNothing()
    {
        StepFixture t;
        t.shown();
        t.model->deleteAndReset();
        QCOMPARE(t.model->failureMessage(), Step::unidentifiedMessage());
        QCOMPARE(t.client.backend.requestCount(), 1);
    }

    void dropsTakeTheFirstLocalFile()
    {
        StepFixture t;
        t.shown();
        t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}));
        // The result says whether the drop was taken: an empty drop and one with only a web
        // address are refused and leave the step idle.
        QVERIFY(!t.model->dropUrls({}));
        QVERIFY(!t.model->dropUrls({QUrl("https://example.com/cv.pdf")}));
        QCOMPARE(t.model->uploadState(), Step::UploadState::Idle);
        // The web address is skipped, the first local file is uploaded and the second local file
        // is ignored, so one upload results.
        QVERIFY(t.model->dropUrls({QUrl("https://example.com/a.pdf"), QUrl::fromLocalFile(t.pdf),
                                   QUrl::fromLocalFile(t.dir.filePath("other.pdf"))}));
        spinUntil([&t] { return t.model->uploadState() == Step::UploadState::Success; });
        QCOMPARE(t.uploads(), 1);
        QCOMPARE(t.client.eventsNamed("onboarding_resume_uploaded").first().properties.value("source").toString(), "drag");
        // Not idle any more: a second drop is taken and ignored.
        QVERIFY(t.model->dropUrls({QUrl::fromLocalFile(t.pdf)}));
        // Lets pending work finish before counting, so that an upload started by the second drop
        // would be noticed.
        t.settle(t.client.backend.requestCount());
        QCOMPARE(t.uploads(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file is included after it; without
// that the meta-object would be missing when linking.
PELLORA_TEST_MAIN(TestResumeStep)
#include "tst_resumestep.moc"
