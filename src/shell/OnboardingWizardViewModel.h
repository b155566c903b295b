#pragma once

#include "onboarding/OnboardingModalitySelection.h"
#include "onboarding/OnboardingStep.h"
#include "onboarding/OnboardingStepVisits.h"
#include "onboarding/OnboardingWizardDraft.h"
#include "onboardinglater/AlertsStepViewModel.h"
#include "onboardinglater/HuntPreviewViewModel.h"
#include "onboardinglater/OnboardingResumeStepModel.h"
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"
#include "companies/CompanyListItem.h"
#include "jobs/LocationFilter.h"
#include "preferences/JobPreferences.h"
#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class APIClient;
class AppState;
class Clock;
class ResumeScoringCoordinator;

// The onboarding wizard's state and rules: the step on screen and the flow, every answer
// with its confirmed flag, the flag gate with its 3-second fallback, the saved draft, the
// restored-company check, the experience step and completion. The screens only lay it
// out: they read its properties, write answers through its setters (each marks the answer
// confirmed) and report when they appear.
//
// It acts only between start() and stop() (the wizard on screen). Every task it runs is
// cancelled when replaced and checks, after each wait, its token and the onboarding
// session it began in.
class OnboardingWizardViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool showsFlagGate READ showsFlagGate NOTIFY changed FINAL)
    Q_PROPERTY(QString currentStep READ currentStepName NOTIFY changed FINAL)
    Q_PROPERTY(QString displayedStep READ displayedStepName NOTIFY changed FINAL)
    Q_PROPERTY(QStringList activeSteps READ activeStepNames NOTIFY changed FINAL)
    Q_PROPERTY(int position READ position NOTIFY changed FINAL)
    Q_PROPERTY(bool goingForward READ goingForward NOTIFY changed FINAL)
    Q_PROPERTY(bool showsBackButton READ showsBackButton NOTIFY changed FINAL)
    Q_PROPERTY(bool footerShowsContinue READ footerShowsContinue NOTIFY changed FINAL)
    Q_PROPERTY(bool isLastPosition READ isLastPosition NOTIFY changed FINAL)
    Q_PROPERTY(int contentMaxWidth READ contentMaxWidth NOTIFY changed FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY changed FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed FINAL)
    Q_PROPERTY(QString completionError READ completionError NOTIFY changed FINAL)
    Q_PROPERTY(bool isFavoriteCompanyStepBusy READ isFavoriteCompanyStepBusy WRITE setFavoriteCompanyStepBusy NOTIFY changed FINAL)
    Q_PROPERTY(bool completedViaVoice READ completedViaVoice NOTIFY changed FINAL)
    Q_PROPERTY(HuntPreviewViewModel *huntPreview READ huntPreview CONSTANT FINAL)
    Q_PROPERTY(AlertsStepViewModel *alertsStep READ alertsStep CONSTANT FINAL)
    Q_PROPERTY(OnboardingResumeStepModel *resumeStep READ resumeStep CONSTANT FINAL)
    Q_PROPERTY(FavoriteCompaniesStepViewModel *favoriteCompaniesStep READ favoriteCompaniesStep CONSTANT FINAL)

    Q_PROPERTY(QStringList wantedJobFunctions READ wantedJobFunctionList WRITE setWantedJobFunctionList NOTIFY changed FINAL)
    Q_PROPERTY(bool includesFullTime READ includesFullTime NOTIFY changed FINAL)
    Q_PROPERTY(bool includesInternships READ includesInternships NOTIFY changed FINAL)
    Q_PROPERTY(QStringList internshipLevels READ internshipLevelList WRITE setInternshipLevelList NOTIFY changed FINAL)
    Q_PROPERTY(QString locationFilter READ locationFilterName WRITE setLocationFilterName NOTIFY changed FINAL)
    Q_PROPERTY(bool needsSponsorship READ needsSponsorship WRITE setNeedsSponsorship NOTIFY changed FINAL)
    Q_PROPERTY(QString notificationFrequency READ notificationFrequency WRITE setNotificationFrequency NOTIFY changed FINAL)
    Q_PROPERTY(bool notificationsFavoritesOnly READ notificationsFavoritesOnly WRITE setNotificationsFavoritesOnly NOTIFY changed FINAL)
    Q_PROPERTY(bool favoritesDailyDigest READ favoritesDailyDigest WRITE setFavoritesDailyDigest NOTIFY changed FINAL)

    // The experience step.
    Q_PROPERTY(bool experienceConfirmed READ experienceConfirmed NOTIFY changed FINAL)
    Q_PROPERTY(QString experienceSelectionText READ experienceSelectionText NOTIFY changed FINAL)
    Q_PROPERTY(QString experienceSuggestionText READ experienceSuggestionText NOTIFY changed FINAL)
    Q_PROPERTY(bool showsExperienceLegacyNotice READ showsExperienceLegacyNotice NOTIFY changed FINAL)
    Q_PROPERTY(bool experienceBusy READ experienceBusy NOTIFY changed FINAL)
    Q_PROPERTY(bool showsExperienceSaveError READ showsExperienceSaveError NOTIFY changed FINAL)
    Q_PROPERTY(bool isOnboardedKnownTrue READ isOnboardedKnownTrue NOTIFY changed FINAL)

public:
    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        Clock *clock = nullptr;
        // A test host skips the draft restore and the company check, and counts the account
        // sync as reconciled.
        bool isUnitTestHost = false;
        // None: the shared scoring coordinator.
        ResumeScoringCoordinator *scoring = nullptr;
    };

    static constexpr int flagGateFallbackSeconds = 3;

    // Over the shared store and client, as the shell shows it.
    explicit OnboardingWizardViewModel(QObject *parent = nullptr);
    explicit OnboardingWizardViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~OnboardingWizardViewModel() override;

    // The wizard came on screen: restore an owned draft, settle the step, start observing.
    Q_INVOKABLE void start();
    // The wizard left the screen.
    Q_INVOKABLE void stop();

    // --- navigation ---
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void voiceToTap();
    Q_INVOKABLE void voiceCompleted(bool autoAppliedSummary);
    Q_INVOKABLE void advanceFromResume();
    // A step's screen appeared (analytics; the experience step's tasks). The experience
    // step's screen gets the number of its visit, to hand back when it goes; other steps 0.
    Q_INVOKABLE int stepAppeared(const QString &step);
    // The screen of `visit` went: the experience step's tasks end unless a later visit's
    // screen is up.
    Q_INVOKABLE void stepDisappeared(const QString &step, int visit);

    // --- answers (each write confirms its answer) ---
    Q_INVOKABLE void toggleJobFunction(const QString &function);
    Q_INVOKABLE void toggleFullTime();
    Q_INVOKABLE void toggleInternships();
    Q_INVOKABLE void toggleInternshipLevel(const QString &level);
    void setWantedJobFunctions(const QSet<QString> &functions);
    void setModalitySelection(const OnboardingModalitySelection &selection);
    void setInternshipLevels(const QSet<QString> &levels);
    void setLocationFilter(LocationFilter filter);
    void setNeedsSponsorship(bool value);
    void setNotificationFrequency(const QString &value);
    void setNotificationsFavoritesOnly(bool value);
    void setFavoritesDailyDigest(bool value);
    // The alerts step reset its choices for a new session: stored unconfirmed.
    void resetNotificationSelectionForSession(const QString &frequency, bool favoritesOnly, bool dailyDigest);
    Q_INVOKABLE void skipNotifications();
    void setFavoriteCompanyStepBusy(bool busy);
    void markCompanySelectionInitialized();
    void authoritativeFavoritesLoaded();
    void favoriteIntentChanged();
    // The alerts step's favourites, as the server lists them.
    void reconcileFavoriteScope(const QList<CompanyListItem> &authoritativeFavorites);

    // --- experience step ---
    // Years picked (none: "Prefer not to say"); an invalid QVariant means none.
    Q_INVOKABLE void chooseExperience(const QVariant &years);
    Q_INVOKABLE void chooseSuggestedExperience();
    Q_INVOKABLE void finishExperience();
    Q_INVOKABLE void dismissExperienceSaveError();
    Q_INVOKABLE QStringList experienceChoiceTexts() const;
    // The role families in their fixed order: {raw, title, color}.
    Q_INVOKABLE QVariantList roleFamilies() const;
    // The internship levels in their fixed order: {raw, title}.
    Q_INVOKABLE QVariantList internshipLevelChoices() const;

    // --- reads ---
    bool showsFlagGate() const;
    OnboardingStep currentStep() const { return m_currentStep; }
    QString currentStepName() const { return OnboardingSteps::rawValue(m_currentStep); }
    OnboardingStep displayedStep() const;
    QString displayedStepName() const { return OnboardingSteps::rawValue(displayedStep()); }
    QList<OnboardingStep> activeStepSequence() const;
    QStringList activeStepNames() const;
    int position() const;
    bool goingForward() const { return m_goingForward; }
    bool showsBackButton() const;
    bool footerShowsContinue() const { return !OnboardingSteps::ownsPrimaryCTA(displayedStep()); }
    bool isLastPosition() const { return position() == activeStepSequence().size() - 1; }
    int contentMaxWidth() const { return OnboardingSteps::contentMaxWidth(displayedStep()); }
    bool canContinue() const;
    bool isSaving() const { return m_isSaving; }
    QString completionError() const { return m_completionError; }
    bool isFavoriteCompanyStepBusy() const { return m_isFavoriteCompanyStepBusy; }
    bool completedViaVoice() const { return m_completedViaVoice; }
    HuntPreviewViewModel *huntPreview() const { return m_huntPreview; }
    AlertsStepViewModel *alertsStep() const { return m_alertsStep; }
    OnboardingResumeStepModel *resumeStep() const { return m_resumeStep; }
    FavoriteCompaniesStepViewModel *favoriteCompaniesStep() const { return m_favoriteCompaniesStep; }
    bool companySelectionInitialized() const { return m_companySelectionInitialized; }
    bool useFormFlow() const { return m_useFormFlow; }
    bool flagLoadTimedOut() const { return m_flagLoadTimedOut; }
    bool hasAccountBoundDraft() const { return m_hasAccountBoundDraft; }
    bool hasReconciledInitialAccountSync() const { return m_hasReconciledInitialAccountSync; }
    QSet<qint64> restoredCompanyIdsAwaitingReconciliation() const { return m_restoredCompanyIds; }
    std::optional<int> lastCompanyReconciliationRevision() const { return m_lastReconciliationRevision; }

    QSet<QString> wantedJobFunctions() const { return m_wantedJobFunctions; }
    QStringList wantedJobFunctionList() const;
    void setWantedJobFunctionList(const QStringList &functions);
    OnboardingModalitySelection modalitySelection() const { return m_modalitySelection; }
    bool includesFullTime() const { return m_modalitySelection.includesFullTime; }
    bool includesInternships() const { return m_modalitySelection.includesInternships; }
    QStringList internshipLevelList() const;
    void setInternshipLevelList(const QStringList &levels);
    LocationFilter locationFilter() const { return m_locationFilter; }
    QString locationFilterName() const;
    void setLocationFilterName(const QString &raw);
    bool needsSponsorship() const { return m_needsSponsorship; }
    QString notificationFrequency() const { return m_notificationFrequency; }
    bool notificationsFavoritesOnly() const { return m_notificationsFavoritesOnly; }
    bool favoritesDailyDigest() const { return m_favoritesDailyDigest; }
    bool notificationSelectionConfirmed() const { return m_notificationSelectionConfirmed; }

    bool experienceConfirmed() const;
    QString experienceSelectionText() const;
    std::optional<int> resumeSuggestedYears() const { return m_resumeSuggestedYears; }
    QString experienceSuggestionText() const;
    bool showsExperienceLegacyNotice() const;
    bool experienceBusy() const { return m_experienceSaving || m_isSaving || m_experienceSaveTask.isActive(); }
    bool showsExperienceSaveError() const { return m_showExperienceSaveError; }
    bool isOnboardedKnownTrue() const;

    // The answers laid over the saved preferences.
    JobPreferences preferenceSnapshot() const;
    QString draftPersistFingerprint() const;
    // The selection event of `step` for the answers given; none for steps without one.
    struct SelectionEvent
    {
        QString name;
        QVariantMap properties;
    };
    static std::optional<SelectionEvent> selectionTelemetryEvent(OnboardingStep step,
                                                                 const QSet<QString> &wantedJobFunctions,
                                                                 std::optional<JobModality> jobModality,
                                                                 const QSet<QString> &internshipLevels,
                                                                 LocationFilter locationFilter,
                                                                 bool needsSponsorship);

signals:
    void changed();

private:
    // The hunt preview, alerts and resume steps, over this wizard's answers.
    void createLaterSteps();

    // Creation and the flag gate.
    void loadInitialAnswers();
    FavoriteCompaniesStepViewModel *makeFavoriteCompaniesStep();
    void restoreAnswers(const OnboardingWizardDraft &draft);
    void connectStore();
    void settle();
    void latchExperienceGateAndSyncAnalyticsFlow();
    void syncCurrentStepWithFlow();
    void flagGateShown();
    void flagGateExpired();
    void wizardBodyShown();
    void wizardBodyHidden();
    void trackOnboardingStartedIfNeeded();
    bool voiceFlowAvailable() const;
    bool experienceFilterAvailable() const;

    // Navigation.
    void moveTo(OnboardingStep step, bool forward);
    void setCurrentStep(OnboardingStep step);
    void markSelectionConfirmed(OnboardingStep step);
    void trackStepEvent(const QString &event, OnboardingStep step, const QVariantMap &extra = {});
    void answersChanged();
    template<typename T>
    void confirmAnswer(T &field, const T &value, bool &confirmed);

    // Draft.
    void persistDraft();
    void applyRestoredDraftToAppStateIfNeeded();
    void reconcileUnconfirmedSelectionsAfterAccountSync();
    void reapplyRestoredExperienceAfterAccountSyncIfNeeded();
    void reconcileRestoredCompanyStateIfNeeded(const std::optional<OnboardingWizardDraft> &draft);
    void handleRestoredCompanyReconciliationFailure(bool wasCancelled, const QString &sessionId, int revision);
    void handleCurrentStepChange(OnboardingStep step);
    void accountSynced();
    void clearOnboardingDraft();

    // Completion.
    bool canFinishOnboarding();
    void releaseResumeAdvanceIfStillThere();
    void finishOnboarding();

    // Experience step.
    void startExperienceStep();
    void stopExperienceStep();

    // Tasks, each over a guarded owner.
    static QCoro::Task<> runFlagGateFallback(QPointer<OnboardingWizardViewModel> self, Clock *clock,
                                             CancellationToken token);
    static QCoro::Task<> runRestoredCompanyCheck(QPointer<OnboardingWizardViewModel> self, QString sessionId,
                                                 int revision, QSet<qint64> pending, CancellationToken token);
    static QCoro::Task<> runVoiceCompletion(QPointer<OnboardingWizardViewModel> self, JobPreferences snapshot,
                                            QString sessionId, CancellationToken token);
    static QCoro::Task<> runFormCompletion(QPointer<OnboardingWizardViewModel> self, JobPreferences snapshot,
                                           QString sessionId, CancellationToken token);
    static QCoro::Task<> runExperienceSuggestion(QPointer<OnboardingWizardViewModel> self, CancellationToken token);
    static QCoro::Task<> runExperienceSave(QPointer<OnboardingWizardViewModel> self, CancellationToken token);

    Dependencies m_deps;
    AppState &m_store;
    bool m_started = false;
    bool m_bodyShown = false;
    std::optional<bool> m_lastGateShown;
    QString m_lastFingerprint;
    QList<QMetaObject::Connection> m_storeConnections;

    OnboardingStep m_currentStep = OnboardingStep::Roles;
    bool m_goingForward = true;
    bool m_useFormFlow = false;
    bool m_flagLoadTimedOut = false;
    bool m_completedViaVoice = false;
    bool m_completedViaForm = false;
    std::optional<bool> m_latchedExperienceFilterAvailable;
    QSet<QString> m_wantedJobFunctions;
    OnboardingModalitySelection m_modalitySelection;
    QSet<QString> m_internshipLevels;
    LocationFilter m_locationFilter = LocationFilter::UsOnly;
    bool m_needsSponsorship = false;
    QString m_notificationFrequency;
    bool m_notificationsFavoritesOnly = false;
    bool m_favoritesDailyDigest = true;
    bool m_isSaving = false;
    QString m_completionError;
    TaskHandle m_completionTask;
    TaskHandle m_reconciliationTask;
    TaskHandle m_gateTask;
    QSet<qint64> m_restoredCompanyIds;
    std::optional<int> m_lastReconciliationRevision;
    bool m_isFavoriteCompanyStepBusy = false;
    bool m_didTrackStarted = false;
    bool m_hasReconciledInitialAccountSync = false;
    bool m_hasAccountBoundDraft = false;
    bool m_didApplyDraftedAppState = false;
    bool m_companySelectionInitialized = false;
    bool m_rolesSelectionConfirmed = false;
    bool m_modalitySelectionConfirmed = false;
    bool m_locationSelectionConfirmed = false;
    bool m_workAuthorizationSelectionConfirmed = false;
    bool m_notificationSelectionConfirmed = false;
    bool m_hasAuthoritativeEmptyFavoriteScope = false;

    // The favourite-companies step lives as long as the wizard, so a late answer meets it.
    FavoriteCompaniesStepViewModel *m_favoriteCompaniesStep = nullptr;

    // Experience step.
    // The experience answer as the user gave it (or a restored draft held it); none until
    // one is given. The draft keeps this, never what an account sync has just written into
    // the preferences, so that the sync's re-apply puts the answer back over the server's.
    struct ExperienceAnswer
    {
        std::optional<int> years;
        qint64 filterVersion = 0;
        bool filterActive = false;
    };
    std::optional<ExperienceAnswer> m_experienceAnswer;
    std::optional<int> m_resumeSuggestedYears;
    bool m_experienceSaving = false;
    bool m_showExperienceSaveError = false;
    TaskHandle m_suggestionTask;
    TaskHandle m_experienceSaveTask;
    OnboardingStepVisits m_experienceVisits;

    HuntPreviewViewModel *m_huntPreview = nullptr;
    AlertsStepViewModel *m_alertsStep = nullptr;
    OnboardingResumeStepModel *m_resumeStep = nullptr;
};
