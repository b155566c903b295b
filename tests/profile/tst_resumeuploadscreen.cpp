#include "ResumeViewMount.h"
#include "SamplePdf.h"
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ProfileViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "QuickScoring.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

// The resume library pane while an upload finishes, over the real library model and the
// loopback backend: "Upload Resume" and the label field stay off until the upload's last
// step, the new resume's preview, is over. (The QML plugins of this executable are
// imported once, in tst_resumepdfpreview.cpp.)

namespace resumeuploadscreen {

QJsonObject uploadedResume(qint64 id, const QString &label)
{
    return QJsonObject{{"id", id},           {"label", label},         {"is_default", true},
                       {"file_name", "cv.pdf"}, {"uploaded_at", "2026-11-02T15:04:00Z"}, {"is_parsed", true},
                       {"score_count", 0}};
}

struct UploadStage
{
    UploadStage()
    {
        scoring = makeQuickScoring(defaults.get());
        model = std::make_unique<ProfileViewModel>(ProfileViewModel::Dependencies{fx.client.get(), scoring.get()});
        fx.backend.on("GET", "/api/roleseek/resume", FakeReply::json(200, QJsonObject{{"success", true}}));
        fx.backend.on("GET", "/api/roleseek/resumes",
                      FakeReply::json(200, QJsonObject{{"success", true}, {"resumes", QJsonArray{uploadedResume(31, "Resume")}}}));
        mount.show(model.get());
    }
    bool enabled(const QString &objectName) const
    {
        auto *item = mount.root->findChild<QQuickItem *>(objectName);
        if (!item)
            qFatal("no %s", qPrintable(objectName));
        return item->isEnabled();
    }

    ClientFixture fx;
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<ProfileViewModel> model;
    ResumeViewMount mount;
};

} // namespace resumeuploadscreen

using namespace resumeuploadscreen;

class TestResumeUploadScreen : public QObject
{
    Q_OBJECT

private slots:
    // The library reload between the upload and its preview ends a loading of its own; the
    // upload is still running, so a file picked then would be dropped without a word.
    void uploadControlsStayOffUntilThePreviewHasCome()
    {
        UploadStage stage;
        QTRY_VERIFY(stage.model->hasLoadedResumes() && !stage.model->isResumeBusy());
        QTRY_VERIFY(stage.enabled("resume.upload"));

        const QByteArray pdf = SamplePdf::sampleResume();
        const QString path = stage.dir.filePath("cv.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        stage.fx.backend.on("POST", "/api/roleseek/resume",
                            FakeReply::json(200, QJsonObject{{"success", true}, {"resume", uploadedResume(31, "Resume")}}));
        stage.fx.backend.on("GET", "/api/roleseek/resumes/31/file",
                            FakeReply::raw(200, pdf, "application/pdf").heldUntil("preview"));
        stage.model->startUpload(QUrl::fromLocalFile(path), QStringLiteral("Resume"));
        QTRY_COMPARE(stage.fx.backend.heldReplyCount("preview"), 1);
        QCoreApplication::processEvents();
        QVERIFY(stage.model->isResumeLoading());
        QVERIFY(!stage.enabled("resume.upload"));
        QVERIFY(!stage.enabled("resume.label"));

        stage.fx.backend.releaseGate("preview");
        QTRY_VERIFY(!stage.model->isResumeBusy());
        QCOMPARE(stage.model->successMessage(), std::optional<QString>("Resume uploaded"));
        QVERIFY(stage.model->resumePdfData().has_value());
        QTRY_VERIFY(stage.enabled("resume.upload"));
        QVERIFY(stage.enabled("resume.label"));
        QVERIFY2(stage.mount.warnings.isEmpty(), qPrintable(stage.mount.warnings.join('\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestResumeUploadScreen)
#include "tst_resumeuploadscreen.moc"
