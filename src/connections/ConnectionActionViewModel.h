#pragma once

#include "connections/ConnectionActionKind.h"
#include "core/Cancellation.h"
#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "net/ConnectionActionMonthlyLimit.h"
#include "network/Connection.h"
#include "network/ConnectionActionLimitFeedbackResponse.h"
#include "network/ConnectionActionReference.h"
#include "network/ConnectionAlumniResponse.h"
#include "network/ConnectionDraftResponse.h"
#include "network/ConnectionEmailProviderAttempt.h"
#include "network/ConnectionFindEmailResponse.h"
#include "network/ConnectionInfoResponse.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AnalyticsService;
class APIClient;
class Clock;

// The outreach state of one person for one job: the person prepared once on the service
// (the ensure step, which gives the plan and person ids), at most one paid action running
// under its time limit, one message per kind, the results, and the survey offered when the
// month's allowance is used up.
//
// Every run and every preparation takes a number; a run's watchdog acts only while its own
// run is current, so it never ends a run or a task it did not start. A run cancelled by a
// new preparation or by its area going away ends silently. Preparations are counted while
// on their way, so `isEnsuring` holds until the last one answers. Main thread only.
class ConnectionActionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made for an opened row")
    Q_PROPERTY(QString personName READ personName NOTIFY subjectChanged FINAL)
    Q_PROPERTY(QString firstName READ firstName NOTIFY subjectChanged FINAL)
    Q_PROPERTY(QString engagementStatus READ engagementStatus NOTIFY subjectChanged FINAL)
    Q_PROPERTY(bool hasLinkedInUrl READ hasLinkedInUrl NOTIFY subjectChanged FINAL)
    Q_PROPERTY(bool isEnsuring READ isEnsuring NOTIFY changed FINAL)
    // The running kind's word ("info", "email", "alumni", "draft"), empty while idle.
    Q_PROPERTY(QString loading READ loadingValue NOTIFY changed FINAL)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
    // Each trimmed, empty while there is none.
    Q_PROPERTY(QString generalErrorMessage READ generalErrorText NOTIFY changed FINAL)
    Q_PROPERTY(QString infoErrorMessage READ infoErrorText NOTIFY changed FINAL)
    Q_PROPERTY(QString emailErrorMessage READ emailErrorText NOTIFY changed FINAL)
    Q_PROPERTY(QString alumniErrorMessage READ alumniErrorText NOTIFY changed FINAL)
    Q_PROPERTY(QString draftErrorMessage READ draftErrorText NOTIFY changed FINAL)
    Q_PROPERTY(bool hasBrief READ hasBrief NOTIFY changed FINAL)
    Q_PROPERTY(QString infoSummary READ infoSummaryText NOTIFY changed FINAL)
    // The brief as label and body rows, its source links (label, url) and its copy.
    Q_PROPERTY(QVariantList infoItems READ infoItems NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList infoLinks READ infoLinks NOTIFY changed FINAL)
    Q_PROPERTY(QString infoCopyText READ infoCopyText NOTIFY changed FINAL)
    Q_PROPERTY(QString foundEmail READ foundEmailText NOTIFY changed FINAL)
    Q_PROPERTY(QString emailMetadata READ emailMetadata NOTIFY changed FINAL)
    Q_PROPERTY(bool emailIsRisky READ emailIsRisky NOTIFY changed FINAL)
    Q_PROPERTY(QString alumniAnswer READ alumniAnswerText NOTIFY changed FINAL)
    Q_PROPERTY(QString alumniEvidence READ alumniEvidenceText NOTIFY changed FINAL)
    Q_PROPERTY(bool alumniUnknown READ alumniUnknown NOTIFY changed FINAL)
    Q_PROPERTY(QString draftBody READ draftBodyText NOTIFY changed FINAL)
    Q_PROPERTY(bool draftLimitedProfile READ draftLimitedProfile NOTIFY changed FINAL)
    Q_PROPERTY(bool allowLimitedDraft READ allowLimitedDraft WRITE setAllowLimitedDraft NOTIFY changed FINAL)
    Q_PROPERTY(bool hasJobDescription READ hasJobDescription NOTIFY changed FINAL)
    Q_PROPERTY(bool hasResumeOrProfile READ hasResumeOrProfile NOTIFY changed FINAL)
    Q_PROPERTY(bool canDraft READ canDraft NOTIFY changed FINAL)
    Q_PROPERTY(QString draftDetail READ draftDetail NOTIFY changed FINAL)
    Q_PROPERTY(bool hasLimitSurvey READ hasLimitSurvey NOTIFY limitSurveyChanged FINAL)
    // A new text for each refusal: a sheet keyed by it opens anew. Empty for a refusal held
    // out of sight, which opens no sheet.
    Q_PROPERTY(QString limitSurveyId READ limitSurveyId NOTIFY limitSurveyChanged FINAL)
    // A draft refused for the month's limit while out of sight: the readiness sheet that
    // would say so went with the job, so the row says it.
    Q_PROPERTY(bool draftRefusedOutOfSight READ draftRefusedOutOfSight NOTIFY limitSurveyChanged FINAL)
    Q_PROPERTY(bool showOutreachSheet READ showOutreachSheet WRITE setShowOutreachSheet NOTIFY showOutreachSheetChanged FINAL)

public:
    struct Dependencies
    {
        APIClient *api = nullptr;               // none: the shared client
        AnalyticsService *analytics = nullptr;  // none: the shared service
        Clock *clock = nullptr;                 // none: the shared clock
    };
    using SurveyReply = Result<std::optional<ConnectionActionLimitFeedbackResponse>, APIError>;

    static QString limitReachedText()
    {
        return QStringLiteral("Monthly beta limit reached. Share a quick rating to help us evaluate this feature.");
    }

    explicit ConnectionActionViewModel(QObject *parent = nullptr);
    explicit ConnectionActionViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~ConnectionActionViewModel() override;

    // The job and person the actions are for. A new job or person (by table and id)
    // closes the readiness sheet and prepares the person again; other changes of the
    // record are taken as they are.
    void setSubject(qint64 jobId, const Connection &connection);
    qint64 jobId() const { return m_jobId; }
    const Connection &connection() const { return m_connection; }

    // --- state ---
    std::optional<qint64> planId() const { return m_planId; }
    std::optional<qint64> personId() const { return m_personId; }
    bool hasJobDescription() const { return m_hasJobDescription; }
    bool hasResume() const { return m_hasResume; }
    bool hasProfile() const { return m_hasProfile; }
    bool hasResumeOrProfile() const { return m_hasResume || m_hasProfile; }
    bool isEnsuring() const { return m_ensuresInFlight > 0; }
    std::optional<ConnectionActionKind> loading() const { return m_loading; }
    bool busy() const { return isEnsuring() || m_loading.has_value(); }
    const std::optional<QString> &generalErrorMessage() const { return m_generalError; }
    const std::optional<QString> &errorMessage(ConnectionActionKind kind) const;
    const std::optional<QString> &infoSummary() const { return m_infoSummary; }
    const QList<ConnectionActionReference> &infoReferences() const { return m_infoReferences; }
    const std::optional<QString> &alumniAnswer() const { return m_alumniAnswer; }
    const std::optional<QString> &alumniEvidence() const { return m_alumniEvidence; }
    bool alumniUnknown() const { return m_alumniUnknown; }
    const std::optional<QString> &foundEmail() const { return m_foundEmail; }
    const std::optional<QString> &emailSource() const { return m_emailSource; }
    std::optional<double> emailConfidence() const { return m_emailConfidence; }
    const std::optional<QString> &emailVerificationStatus() const { return m_emailVerificationStatus; }
    bool emailAcceptAll() const { return m_emailAcceptAll; }
    std::optional<bool> emailUsable() const { return m_emailUsable; }
    const QList<ConnectionEmailProviderAttempt> &emailProviderAttempts() const { return m_emailProviderAttempts; }
    const std::optional<QString> &draftBody() const { return m_draftBody; }
    bool draftLimitedProfile() const { return m_draftLimitedProfile; }
    bool draftUsedContactResearch() const { return m_draftUsedContactResearch; }
    bool allowLimitedDraft() const { return m_allowLimitedDraft; }
    void setAllowLimitedDraft(bool allow);
    const std::optional<ConnectionActionMonthlyLimit> &monthlyLimitSurvey() const { return m_limitSurvey; }
    std::optional<ConnectionActionKind> monthlyLimitSurveyFallbackAction() const { return m_limitSurveyKind; }
    bool hasLimitSurvey() const { return m_limitSurvey.has_value(); }
    QString limitSurveyId() const;
    bool limitSurveyHeld() const { return m_limitSurvey && m_limitSurveyHeld; }
    bool draftRefusedOutOfSight() const { return limitSurveyHeld() && m_limitSurveyKind == ConnectionActionKind::Draft; }
    bool showOutreachSheet() const { return m_showOutreachSheet; }
    void setShowOutreachSheet(bool shown);
    // Whether the person's row is on screen with its job. Out of sight no sheet opens by
    // itself, then or on the return: the readiness sheet closes, and a refusal (one whose
    // survey was up when the row went, or one landing meanwhile) is held with no sheet; the
    // next action the user starts lets it go.
    void setOnScreen(bool onScreen);

    // --- derived ---
    // The texts as the screens show them: trimmed, empty for none.
    QString loadingValue() const { return m_loading ? ConnectionActionKinds::rawValue(*m_loading) : QString(); }
    QString generalErrorText() const;
    QString infoErrorText() const;
    QString emailErrorText() const;
    QString alumniErrorText() const;
    QString draftErrorText() const;
    QString infoSummaryText() const { return m_infoSummary.value_or(QString()); }
    bool hasBrief() const;
    QString foundEmailText() const { return m_foundEmail.value_or(QString()); }
    QString alumniAnswerText() const { return m_alumniAnswer.value_or(QString()); }
    QString alumniEvidenceText() const { return m_alumniEvidence.value_or(QString()); }
    QString draftBodyText() const { return m_draftBody.value_or(QString()); }
    // The job's description, a brief, and a resume, a profile or consent to a limited draft.
    bool canDraft() const;
    QString draftDetail() const;
    QString emailMetadata() const;
    bool emailIsRisky() const;
    QString progressText() const;
    QVariantList infoItems() const;
    QVariantList infoLinks() const;
    QString infoCopyText() const;
    QString personName() const { return m_connection.name; }
    QString firstName() const;
    QString engagementStatus() const;
    bool hasLinkedInUrl() const;
    // The readiness sheet's second line: the person's title and company (or the job's).
    Q_INVOKABLE QString readinessSubtitle(const QString &companyName) const;

    // --- operations ---
    // Cancels whatever runs and prepares the person quietly.
    Q_INVOKABLE void prime();
    // The plan and person ids, asked for once; false when they are not known after it.
    QCoro::Task<bool> ensureReady(bool surfaceErrors, CancellationToken cancel);
    Q_INVOKABLE void runInfo();
    Q_INVOKABLE void runFindEmail();
    Q_INVOKABLE void runAlumni();
    Q_INVOKABLE void runDraft();
    // The fourth button: the readiness sheet opens and the person is prepared.
    Q_INVOKABLE void openOutreachSheet();
    // The actions area went away: the running task stops without a word.
    Q_INVOKABLE void cancelTask();
    // Stores a kind's text; the e-mail lookup's is scrubbed of provider wording.
    void setError(ConnectionActionKind kind, std::optional<QString> text);
    void handleActionError(const APIError &error, ConnectionActionKind kind);

    // The survey: the answer sent (none when no survey is pending), the survey declined
    // (recorded once), left after a reward (nothing recorded), its sheet closed by itself.
    QCoro::Task<SurveyReply> submitLimitSurvey(qint64 rating, std::optional<QString> feedback);
    Q_INVOKABLE void dismissLimitSurvey();
    Q_INVOKABLE void continueAfterLimitSurvey();
    Q_INVOKABLE void limitSurveyClosed();
    // The eight analytics properties of a refusal.
    static QVariantMap limitSurveyProperties(const ConnectionActionMonthlyLimit &limit,
                                             std::optional<ConnectionActionKind> fallbackAction);

signals:
    void changed();
    void subjectChanged();
    void limitSurveyChanged();
    void showOutreachSheetChanged();

private:
    void start(ConnectionActionKind kind);
    static QCoro::Task<> runTask(QPointer<ConnectionActionViewModel> self, ConnectionActionKind kind, quint64 run,
                                 CancellationToken cancel);
    static QCoro::Task<> watchdog(QPointer<ConnectionActionViewModel> self, ConnectionActionKind kind, quint64 run,
                                  Clock *clock, CancellationToken cancel);
    static QCoro::Task<Outcome<APIError>> operate(QPointer<ConnectionActionViewModel> self, ConnectionActionKind kind,
                                                  CancellationToken cancel);
    static QCoro::Task<> primeTask(QPointer<ConnectionActionViewModel> self, CancellationToken cancel);
    void endRun(quint64 run);
    void applyInfo(const ConnectionInfoResponse &reply);
    void applyEmail(const ConnectionFindEmailResponse &reply);
    void applyKnownEmail(const QString &address);
    void applyAlumni(const ConnectionAlumniResponse &reply);
    void applyDraft(const ConnectionDraftResponse &reply);
    void applyDraftNotReady();
    void enterLimitSurvey(const ConnectionActionMonthlyLimit &limit, ConnectionActionKind kind);
    void dropHeldLimitSurvey();
    std::optional<QString> &errorField(ConnectionActionKind kind);
    APIClient &api() const;
    AnalyticsService &analytics() const;
    Clock &clock() const;

    Dependencies m_deps;
    qint64 m_jobId = 0;
    Connection m_connection;
    std::optional<qint64> m_planId;
    std::optional<qint64> m_personId;
    bool m_hasJobDescription = false;
    bool m_hasResume = false;
    bool m_hasProfile = false;
    int m_ensuresInFlight = 0;
    std::optional<ConnectionActionKind> m_loading;
    std::optional<QString> m_generalError;
    std::optional<QString> m_infoError;
    std::optional<QString> m_emailError;
    std::optional<QString> m_alumniError;
    std::optional<QString> m_draftError;
    std::optional<QString> m_infoSummary;
    QList<ConnectionActionReference> m_infoReferences;
    std::optional<QString> m_alumniAnswer;
    std::optional<QString> m_alumniEvidence;
    bool m_alumniUnknown = false;
    std::optional<QString> m_foundEmail;
    std::optional<QString> m_emailSource;
    std::optional<double> m_emailConfidence;
    std::optional<QString> m_emailVerificationStatus;
    bool m_emailAcceptAll = false;
    std::optional<bool> m_emailUsable;
    QList<ConnectionEmailProviderAttempt> m_emailProviderAttempts;
    std::optional<QString> m_draftBody;
    bool m_draftLimitedProfile = false;
    bool m_draftUsedContactResearch = false;
    bool m_allowLimitedDraft = false;
    std::optional<ConnectionActionMonthlyLimit> m_limitSurvey;
    std::optional<ConnectionActionKind> m_limitSurveyKind;
    bool m_showOutreachSheet = false;
    bool m_onScreen = true;
    // The pending refusal came or stayed out of sight: it opens no sheet.
    bool m_limitSurveyHeld = false;
    // The number of the current run or preparation; a run is current while it matches.
    quint64 m_taskNumber = 0;
    TaskHandle m_task;
};
