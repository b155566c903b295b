#pragma once

#include "core/Result.h"
#include "core/SharedTask.h"
#include "net/APIError.h"
#include "net/AuthenticationSessionGeneration.h"
#include "net/BasicResponse.h"
#include "profile/ApplicationProfile.h"
#include "profile/ResumeRowsModel.h"
#include "resumes/Resume.h"
#include "resumes/ResumeScoringPhase.h"
#include "resumes/ResumeSummary.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class APIClient;
class AnalyticsService;
class Clock;
class ResumeScoringCoordinator;

// The model behind the profile and resume workspace, one per main window.
//
// Its profile half loads the application profile once for every caller (a caller arriving
// while a load runs waits for that load), refreshes it while keeping the user's unsaved
// edits (merged against the last loaded or saved copy), and saves it whole. The form writes
// each field straight into the profile; an emptied text is stored as absent.
//
// Its resume half is the library: the stored resumes, the preview of one, uploads (checked
// locally first), the default, deletions, and the messages the pane shows for each
// outcome. Starts the scoring coordinator after an upload and tells it of deletions; while
// the pane is shown, follows it to show a resume parsed as soon as scoring moves past
// parsing. Main thread only.
class ProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // --- the profile ---
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged FINAL)
    // The scalar fields present, by key ("firstName", "legallyAuthorized" ...).
    Q_PROPERTY(QVariantMap profileFields READ profileFields NOTIFY profileChanged FINAL)
    // Rows: localId, schoolName, fieldOfStudy, degreeType ("" when none).
    Q_PROPERTY(RowListModel *educationRows READ educationRowsModel CONSTANT FINAL)
    Q_PROPERTY(int profileCompletion READ profileCompletion NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool isProfileLoading READ isProfileLoading NOTIFY profileStateChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY profileStateChanged FINAL)
    Q_PROPERTY(QStringList pronounChoices READ pronounChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList visaTypeChoices READ visaTypeChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList degreeTypeChoices READ degreeTypeChoices CONSTANT FINAL)
    // --- the resume library ---
    // Rows: id, label, isDefault, isParsed, fileName, uploadedAt, uploadedText.
    Q_PROPERTY(RowListModel *resumes READ resumesModel CONSTANT FINAL)
    Q_PROPERTY(bool isResumeLoading READ isResumeLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasLoadedResumes READ hasLoadedResumes NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isResumeBusy READ isResumeBusy NOTIFY stateChanged FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString resumeLoadError READ resumeLoadErrorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText WRITE setErrorMessageText NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString successMessage READ successMessageText NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QByteArray resumePdfData READ resumePdfBytes NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool hasResumePdf READ hasResumePdf NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool hasResumeSummary READ hasResumeSummary NOTIFY stateChanged FINAL)
    // Share of the running upload sent, 0 to 1; -1 while no upload runs.
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged FINAL)
    // The labels in list order joined by U+0001: changes exactly when a label changes.
    Q_PROPERTY(QString labelsKey READ labelsKey NOTIFY labelsChanged FINAL)

public:
    struct Dependencies
    {
        // None: the shared instances.
        APIClient *api = nullptr;
        ResumeScoringCoordinator *scoring = nullptr;
        AnalyticsService *analytics = nullptr;
        // None: the shared clock. Tells the rows' upload times.
        Clock *clock = nullptr;
    };

    explicit ProfileViewModel(QObject *parent = nullptr);
    explicit ProfileViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~ProfileViewModel() override;

    static QString uploadFailedMessage() { return QStringLiteral("Failed to upload resume"); }
    static QString unidentifiedUploadMessage()
    {
        return QStringLiteral("Uploaded, but could not identify this resume. Refresh your resume library.");
    }
    static QString vanishedUploadMessage() { return QStringLiteral("Uploaded, but this resume is no longer in your library."); }
    static QString previewFailedMessage() { return QStringLiteral("Resume uploaded, but the preview could not be loaded."); }
    static QString loadFailedMessage() { return QStringLiteral("Could not load resumes."); }

    // --- the profile ---
    const std::optional<ApplicationProfile> &profile() const { return m_profile; }
    // An edit of the whole record, as the form's writes make one field at a time.
    void setProfile(std::optional<ApplicationProfile> profile);
    // The baseline of the merge: the last copy loaded from the server or saved.
    const std::optional<ApplicationProfile> &lastLoadedProfile() const { return m_lastLoadedProfile; }
    bool hasProfile() const { return m_profile.has_value(); }
    QVariantMap profileFields() const;
    RowListModel *educationRowsModel() const { return m_educationRows; }
    // How many of the ten headline fields hold more than white space, in tens of percent.
    int profileCompletion() const { return completion(m_profile); }
    static int completion(const std::optional<ApplicationProfile> &profile);
    bool isProfileLoading() const { return m_isProfileLoading; }
    bool isSaving() const { return m_isSaving; }
    bool isProfileLoadRunning() const { return m_profileLoad.has_value(); }
    static QStringList pronounChoices();
    static QStringList visaTypeChoices();
    static QStringList degreeTypeChoices();

    // The first load, once: a running load is joined, a loaded profile kept, and a failed
    // first load is not repeated (the retry is).
    QCoro::Task<> loadProfileIfNeeded();
    // A fresh load that replaces the profile and its unsaved edits.
    QCoro::Task<> retryProfileLoad();
    // A load whose reply is merged into the unsaved edits.
    QCoro::Task<> refreshProfilePreservingLocalEdits();
    QCoro::Task<> saveProfile();

    // The form's writes. A text field: "" stores absent, anything else as typed. A picker:
    // the case the value names, absent for any other value ("Select..."). A switch: true or
    // false. Unknown keys and writes without a profile change nothing.
    Q_INVOKABLE void setProfileText(const QString &key, const QString &text);
    Q_INVOKABLE void setProfileChoice(const QString &key, const QString &value);
    Q_INVOKABLE void setProfileFlag(const QString &key, bool value);
    // Appends an empty row (the list is made when absent).
    Q_INVOKABLE void addEducation();
    // A row's "schoolName" or "fieldOfStudy" as typed ("" included), or its "degreeType"
    // chosen; a row past the end changes nothing.
    Q_INVOKABLE void setEducationText(int row, const QString &key, const QString &text);
    Q_INVOKABLE void setEducationChoice(int row, const QString &key, const QString &value);

    // The form came on screen: records "profile_viewed", then the first load; `profileShown`
    // follows once that load has ended.
    Q_INVOKABLE void showProfile();
    Q_INVOKABLE void startRetryProfileLoad();
    Q_INVOKABLE void startRefreshProfilePreservingLocalEdits();
    Q_INVOKABLE void startSaveProfile();

    // "Resume" while no resume is labelled so (after trimming), else "Resume N" with the
    // lowest free N from 2.
    static QString defaultResumeUploadLabel(const QList<Resume> &existing);
    Q_INVOKABLE QString offeredUploadLabel() const { return defaultResumeUploadLabel(resumes()); }

    const QList<Resume> &resumes() const { return m_resumes->rows(); }
    RowListModel *resumesModel() const { return m_resumes; }
    bool isResumeLoading() const { return m_isResumeLoading; }
    bool hasLoadedResumes() const { return m_hasLoadedResumes; }
    bool isResumeBusy() const { return m_isResumeLoading || m_isUploading; }
    std::optional<QString> resumeLoadError() const { return m_resumeLoadError; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> successMessage() const { return m_successMessage; }
    std::optional<QByteArray> resumePdfData() const { return m_resumePdfData; }
    std::optional<qint64> previewedResumeId() const { return m_previewedResumeId; }
    std::optional<ResumeSummary> resumeSummary() const { return m_resumeSummary; }
    double uploadProgress() const { return m_uploadProgress; }
    QString labelsKey() const;

    void setErrorMessage(std::optional<QString> message);

    // The operations; none fails outward: outcomes land in the messages.
    QCoro::Task<> loadResumes();
    QCoro::Task<> loadResume();
    QCoro::Task<> loadDefaultPreview();
    QCoro::Task<> uploadResume(QUrl url, QString label);
    QCoro::Task<> setDefault(qint64 id);
    QCoro::Task<> deleteResume(qint64 id);
    // The account's single resume of the older one-resume service.
    QCoro::Task<> deleteResume();
    // What the pane does when it appears: the rows' upload times told anew; the first load
    // (unless one failed), or, once the library has loaded, the list asked for again quietly
    // (and the summary, when no read of it has succeeded yet); then the preview of the
    // default resume. The pane counts as shown from here until `disappear`.
    QCoro::Task<> appear();
    // The pane went off screen: scoring's progress no longer reloads the list.
    Q_INVOKABLE void disappear();
    // The list asked for again without the loading face: rows stay on screen and change in
    // place, and a failure leaves them as they were. Skipped while an operation runs (it
    // reloads by itself); an answer overtaken by a newer list is dropped.
    QCoro::Task<> refreshResumesQuietly();
    // The failure box's retry: the list, then the summary when the list loaded.
    QCoro::Task<> retry();

    // The same, started from QML.
    Q_INVOKABLE void startAppear();
    Q_INVOKABLE void startRetry();
    Q_INVOKABLE void startUpload(const QUrl &url, const QString &label);
    Q_INVOKABLE void startSetDefault(qint64 id);
    Q_INVOKABLE void startDelete(qint64 id);

    // The synced application profile, over this model's client: whether the account may
    // open it, and the model of one presentation of its sheet. Each is a child of `owner`,
    // so that it goes with the screen or sheet that asked.
    Q_INVOKABLE QObject *makeSyncedProfileAvailability(QObject *owner) const;
    Q_INVOKABLE QObject *makeSyncedProfileViewModel(QObject *owner) const;

signals:
    void profileChanged();
    void profileStateChanged();
    void profileShown();
    void stateChanged();
    void messagesChanged();
    void previewChanged();
    void uploadProgressChanged();
    void labelsChanged();

private:
    // QCoro tasks run to their end once started; the frame outlives the dropped handle.
    template<typename T>
    static void startDetached(QCoro::Task<T> task)
    {
        Q_UNUSED(task);
    }
    APIClient &api() const;
    AnalyticsService &analytics() const;
    // The profile half.
    QCoro::Task<> startOrJoinProfileLoad(bool preservingLocalEdits);
    static QCoro::Task<bool> performProfileLoad(QPointer<ProfileViewModel> self, bool preservingLocalEdits);
    QCoro::Task<> appearForProfile();
    void setProfileLoading(bool loading);
    void setSaving(bool saving);
    void editProfile(const std::function<void(ApplicationProfile &)> &edit);
    void editEducation(int row, const std::function<void(EducationEntry &)> &edit);
    void syncEducationRows();
    ResumeScoringCoordinator &scoring() const;
    // Connects to the scoring coordinator once, at the first showing.
    void followScoring();
    void scoringPhaseChanged();
    bool hasUnparsedResume() const;
    // An accepted upload's steps: the summary and list read again, scoring started, the new
    // resume previewed; while `session` is still the client's sign-in.
    QCoro::Task<> adoptUpload(std::optional<qint64> id, AuthenticationSessionGeneration session);
    // The deletion of one resume and the reloads after it.
    QCoro::Task<> eraseResume(qint64 id);
    void setLoading(bool loading);
    void setResumes(QList<Resume> resumes);
    void setSuccessMessage(std::optional<QString> message);
    void setPreview(std::optional<QByteArray> bytes, std::optional<qint64> id);
    void setUploadProgress(double progress);
    std::optional<qint64> previewCandidate() const;
    bool isListed(qint64 id) const;
    // True for a reply that says success; otherwise its reason (or `fallback`) is shown.
    bool accepted(const Result<BasicResponse, APIError> &reply, const QString &fallback);

    QString resumeLoadErrorText() const { return m_resumeLoadError.value_or(QString()); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    void setErrorMessageText(const QString &text);
    QString successMessageText() const { return m_successMessage.value_or(QString()); }
    QByteArray resumePdfBytes() const { return m_resumePdfData.value_or(QByteArray()); }
    bool hasResumePdf() const { return m_resumePdfData.has_value(); }
    bool hasResumeSummary() const { return m_resumeSummary.has_value(); }

    Dependencies m_deps;
    std::optional<ApplicationProfile> m_profile;
    std::optional<ApplicationProfile> m_lastLoadedProfile;
    RowListModel *m_educationRows = nullptr;
    bool m_isProfileLoading = false;
    bool m_isSaving = false;
    std::optional<SharedTask<bool>> m_profileLoad;
    bool m_profileLoadPreservesLocalEdits = false;
    bool m_hasAttemptedInitialProfileLoad = false;
    ResumeRowsModel *m_resumes = nullptr;
    bool m_isResumeLoading = false;
    bool m_isUploading = false;
    // Resumes whose Set Default, or whose deletion, is on its way with the reload after it:
    // a press again meanwhile is folded into the one on its way.
    QSet<qint64> m_defaultsInFlight;
    QSet<qint64> m_deletionsInFlight;
    bool m_hasLoadedResumes = false;
    bool m_isShown = false;
    bool m_followsScoring = false;
    // The kind of scoring phase last seen, so that only a change of kind reloads the list.
    ResumeScoringPhase::Kind m_scoringKind = ResumeScoringPhase::Kind::Idle;
    // Counts list changes and loads, so that a quiet reload's late answer cannot undo them.
    quint64 m_libraryRevision = 0;
    std::optional<QString> m_resumeLoadError;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    std::optional<QByteArray> m_resumePdfData;
    std::optional<qint64> m_previewedResumeId;
    std::optional<ResumeSummary> m_resumeSummary;
    double m_uploadProgress = -1;
};
