#pragma once

#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "net/BasicResponse.h"
#include "onboarding/OnboardingStepVisits.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;
class AppState;
class Clock;
struct ResumeUploadResponse;
struct ResumesResponse;

// The onboarding's resume step: one resume PDF uploaded under a label, the stored resume
// identified (by the reply, else by its label in the list), scoring started and the wizard
// moved on 800 ms later; a resume the account already has shown as uploaded when the step
// appears; "Replace" deleting it first.
//
// A replace is the one task that outlives its visit, and the step itself: once its delete
// is sent, its answer decides whether the resume is still there, so it is applied whenever
// it comes (to the store and scoring alone once the step is gone).
//
// Every visit of the step (appear() to disappear()) has its own session id: a task notes
// the session it started in and, after every wait, changes nothing unless that session is
// still the current one and the step is on screen. The file is checked here, read and
// encoded on a worker thread; its path is never logged.
class OnboardingResumeStepModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the onboarding wizard")

    // "idle", "uploading", "success" or "failure".
    Q_PROPERTY(QString uploadState READ uploadStateName NOTIFY changed FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed FINAL)
    // The label shown in the success look ("Resume" when none is known).
    Q_PROPERTY(QString uploadedResumeLabel READ uploadedResumeLabelText NOTIFY changed FINAL)
    Q_PROPERTY(QString resumeLabel READ resumeLabel WRITE setResumeLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool isCompleting READ isCompleting NOTIFY changed FINAL)
    // "Replace" has sent its delete and waits for the answer.
    Q_PROPERTY(bool isReplacing READ isReplacing NOTIFY changed FINAL)
    Q_PROPERTY(QString ctaTitle READ resumeCTATitle NOTIFY changed FINAL)
    // A resume is stored: uploaded or restored, or kept by a replace that failed. The
    // call-to-action then continues with it rather than skipping.
    Q_PROPERTY(bool holdsResume READ holdsResume NOTIFY changed FINAL)
    // {title, companyName, displayLocation, logoUrl}, or empty without a preview job.
    Q_PROPERTY(QVariantMap previewJob READ previewJob NOTIFY changed FINAL)
    Q_PROPERTY(ResumeScoringCoordinator *scoring READ scoringCoordinator CONSTANT FINAL)

public:
    enum class UploadState { Idle, Uploading, Success, Failure };
    enum class UploadSource { Picker, Drag };

    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        // None: the shared clock and scoring coordinator.
        Clock *clock = nullptr;
        ResumeScoringCoordinator *scoring = nullptr;
        // The wizard's saving flag, and its advance (it moves on only from this step).
        std::function<bool()> isCompleting;
        std::function<void()> onNext;
    };

    static constexpr std::chrono::milliseconds autoAdvanceDelay{800};

    explicit OnboardingResumeStepModel(Dependencies dependencies, QObject *parent = nullptr);
    ~OnboardingResumeStepModel() override;

    // The step came on screen: a new session, the restore of a stored resume. A new visit,
    // whose number its page hands back when it goes; a visit still open ends first, as if
    // its page had gone before this one came.
    Q_INVOKABLE int appear();
    // The step left the screen: the session ends and its tasks are cancelled.
    Q_INVOKABLE void disappear();
    // The page of `visit` went: the step leaves unless a later visit's page is up.
    Q_INVOKABLE void disappear(int visit);
    // A file picked in the dialog.
    Q_INVOKABLE void uploadPicked(const QUrl &url);
    // A drop on the idle zone: the first local file is uploaded. False (and nothing
    // happens) while completing or when the drop holds no file.
    Q_INVOKABLE bool dropUrls(const QList<QUrl> &urls);
    // "Try again" on the failure look: back to the upload zone, or, after a failed
    // replace, the delete sent again.
    Q_INVOKABLE void dismissFailure();
    // "Replace": deletes the uploaded resume; once it is gone (deleted, answered "not
    // found", or refused and no longer in the library) the step is idle again. Any other
    // answer keeps the resume and shows why.
    // Once per press: nothing while its delete is on its way.
    Q_INVOKABLE void deleteAndReset();
    // The call-to-action and the automatic advance: the wizard moves on once per visit.
    Q_INVOKABLE void advanceOnce();
    // "Privacy Policy", through the link gate.
    Q_INVOKABLE void openPrivacyPolicy() const;
    // The host's saving flag changed.
    void hostChanged() { emit changed(); }
    // The host's advance ended on this step (a finish refused or failed): the button may
    // try again.
    void advanceDidNotLeave();

    void upload(const QUrl &url, UploadSource source);

    static bool canStartUpload(bool isCompleting, UploadState state);
    static QString restoredLabel(const QString &label);
    static QVariantMap uploadAnalyticsProperties(UploadSource source);
    static QString sourceName(UploadSource source);

    UploadState uploadState() const { return m_uploadState; }
    QString uploadStateName() const;
    QString failureMessage() const { return m_failureMessage; }
    std::optional<QString> uploadedResumeLabel() const { return m_uploadedResumeLabel; }
    QString uploadedResumeLabelText() const { return m_uploadedResumeLabel.value_or(QStringLiteral("Resume")); }
    std::optional<qint64> uploadedResumeId() const { return m_uploadedResumeId; }
    QString resumeLabel() const { return m_resumeLabel; }
    void setResumeLabel(const QString &label);
    bool isCompleting() const { return m_deps.isCompleting && m_deps.isCompleting(); }
    bool isActive() const { return m_isActive; }
    bool isReplacing() const { return m_isReplacing; }
    bool hasAdvanced() const { return m_hasAdvanced; }
    QString resumeCTATitle() const;
    bool holdsResume() const;
    QVariantMap previewJob() const;
    ResumeScoringCoordinator *scoringCoordinator() const;

    static QString blankLabelMessage() { return QStringLiteral("Enter a resume label before uploading."); }
    static QString unreadableMessage() { return QStringLiteral("Couldn't read the file. Pick your resume PDF again."); }
    static QString uploadFailedMessage() { return QStringLiteral("Upload failed. Please try again."); }
    static QString unconfirmedMessage()
    {
        return QStringLiteral("Resume uploaded, but Pellora couldn't confirm processing. Please try again.");
    }
    static QString unidentifiedMessage()
    {
        return QStringLiteral("Could not identify this resume. Try again to upload a replacement.");
    }
    static QString replaceFailedMessage() { return QStringLiteral("Couldn't replace this resume. Please try again."); }

signals:
    void changed();

private:
    bool isCurrent(const QUuid &session) const { return m_isActive && session == m_sessionId; }
    // A failure that `keepsResume` is a replace that did not happen: the resume is still stored.
    void setUploadState(UploadState state, const QString &failure = {}, bool keepsResume = false);
    void fail(const QString &message) { setUploadState(UploadState::Failure, message); }
    APIClient &api() const;
    Clock &clock() const;
    ResumeScoringCoordinator &scoring() const;
    void restoreExistingResume(const QUuid &session);
    // Back to the upload zone with no resume, the store and scoring told.
    void forgetUploadedResume();
    // What a replace's answer reaches: the client it is sent with, and the store and scoring
    // it may have to tell, also once the step is gone.
    struct ReplaceTargets
    {
        QPointer<APIClient> api;
        QPointer<AppState> store;
        QPointer<ResumeScoringCoordinator> scoring;
    };
    // The delete's answer, applied whenever it comes.
    void finishReplace(const Result<BasicResponse, APIError> &reply, bool gone);
    static bool isRefusal(const Result<BasicResponse, APIError> &reply);
    static bool lists(const ResumesResponse &library, qint64 id);
    void scheduleAutoAdvance(const QUuid &session);
    void finishUpload(const ResumeUploadResponse &response, const QString &label, UploadSource source,
                      const QUuid &session);

    static QCoro::Task<> runUpload(QPointer<OnboardingResumeStepModel> self, QUuid session, QString path,
                                   QString label, UploadSource source, CancellationToken token);
    static QCoro::Task<std::optional<qint64>> identifyByLabel(QPointer<OnboardingResumeStepModel> self,
                                                              QUuid session, QString label, CancellationToken token);
    static QCoro::Task<> runRestore(QPointer<OnboardingResumeStepModel> self, QUuid session);
    static QCoro::Task<> runDelete(QPointer<OnboardingResumeStepModel> self, ReplaceTargets targets, qint64 id);
    static QCoro::Task<> runAutoAdvance(QPointer<OnboardingResumeStepModel> self, QUuid session,
                                        CancellationToken token);

    Dependencies m_deps;
    AppState &m_store;
    UploadState m_uploadState = UploadState::Idle;
    QString m_failureMessage;
    bool m_isReplacing = false;
    // The failure look is a replace that did not happen: the resume is still stored, and
    // "Try again" sends its delete again.
    bool m_failureKeepsResume = false;
    std::optional<QString> m_uploadedResumeLabel;
    std::optional<qint64> m_uploadedResumeId;
    QString m_resumeLabel = QStringLiteral("Resume");
    bool m_hasAdvanced = false;
    bool m_isActive = false;
    OnboardingStepVisits m_visits;
    QUuid m_sessionId = QUuid::createUuid();
    QList<QMetaObject::Connection> m_connections;
    TaskHandle m_restoreTask;
    TaskHandle m_uploadTask;
    TaskHandle m_deleteTask;
    TaskHandle m_autoAdvanceTask;
};
