#pragma once

#include "LaterFixture.h"
#include "onboardinglater/OnboardingResumeStepModel.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QJsonArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

// The onboarding's resume step over a signed-in store, the loopback backend and a manual
// clock, with its own scoring coordinator, a test PDF, and the wizard's saving flag and
// advance played by the fixture.

Q_DECLARE_METATYPE(FakeReply)

namespace resumestep {

inline const QString uploadPath = QStringLiteral("/api/roleseek/resume");
inline const QString listPath = QStringLiteral("/api/roleseek/resumes");
using Step = OnboardingResumeStepModel;

inline QJsonObject stored(qint64 id, const QString &label)
{
    return QJsonObject{{"id", id},           {"label", label},    {"is_default", false}, {"file_name", "cv.pdf"},
                       {"uploaded_at", "2026-11-02T15:04:00Z"}, {"is_parsed", false}, {"score_count", 0}};
}

inline QJsonObject listOf(const QJsonArray &resumes) { return QJsonObject{{"success", true}, {"resumes", resumes}}; }

struct StepFixture : LaterFixture
{
    StepFixture()
    {
        ResumeScoringCoordinator::Dependencies deps;
        deps.userDefaults = scoringDefaults.get();
        deps.sleep = [](std::chrono::milliseconds, CancellationToken) -> QCoro::Task<> { co_return; };
        deps.maxMonitoringPolls = 1;
        deps.maxMonitoringWindows = 1;
        scoring = std::make_unique<ResumeScoringCoordinator>(std::move(deps));
        Step::Dependencies step;
        step.store = store.get();
        step.api = client.client.get();
        step.clock = &clock;
        step.scoring = scoring.get();
        step.isCompleting = [this] { return completing; };
        step.onNext = [this] { ++advances; };
        model = std::make_unique<Step>(std::move(step));
        QObject::connect(&client.network, &QNetworkAccessManager::finished, [this](QNetworkReply *reply) {
            ++answered;
            // 0 for a reply given up before its answer was read.
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            heardStatuses[reply->url().path()].append(status.isValid() ? status.toInt() : 0);
        });
        pdf = dir.filePath("My CV.pdf");
        QFile file(pdf);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        file.write("%PDF-1.4\n% resume\n");
    }
    // On screen with an empty library.
    void shown(const QJsonArray &library = {})
    {
        client.backend.on("GET", listPath, FakeReply::json(200, listOf(library)));
        const int before = client.backend.requestCount();
        model->appear();
        settle(before + 1);
    }
    // Until `requests` have been made and every one is answered: the code after each answer
    // runs as it arrives.
    void settle(int requests)
    {
        spinUntil([this, requests] {
            return client.backend.requestCount() >= requests && answered >= client.backend.requestCount();
        });
        QCoreApplication::processEvents();
    }
    // Uploads the test PDF and waits for the outcome.
    void uploaded(Step::UploadSource source = Step::UploadSource::Picker)
    {
        model->upload(QUrl::fromLocalFile(pdf), source);
        spinUntil([this] { return model->uploadState() != Step::UploadState::Uploading; });
    }
    // On screen with the resume `id` just uploaded under `label` (and so in the library),
    // its delete not scripted.
    void shownWithUploaded(qint64 id, const QString &label)
    {
        shown();
        client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(id, label)}}));
        model->setResumeLabel(label);
        uploaded();
        client.backend.on("GET", listPath, FakeReply::json(200, listOf({stored(id, label)})));
    }
    int uploads() const { return client.backend.requestCount("POST", uploadPath); }
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); QCoreApplication::processEvents(); }

    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<UserDefaults> scoringDefaults{UserDefaults::inMemory()};
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<Step> model;
    bool completing = false;
    int advances = 0;
    int answered = 0;
    // By request path, the HTTP status of each answer the client read.
    QHash<QString, QList<int>> heardStatuses;
};

} // namespace resumestep
