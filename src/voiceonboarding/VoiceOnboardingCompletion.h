#pragma once

#include "core/Result.h"
#include "net/APIError.h"
#include "net/BasicResponse.h"
#include "state/OnboardingOwner.h"
#include "state/PendingVoiceCompletion.h"
#include "voice/VoiceOnboardingAnswers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class APIClient;
class AppState;
class BrowseFilterState;

// What finishes a voice onboarding outside its screen: seeding the local preferences and
// followed companies from the answers, and the background completion of a flow the user
// left while its summary was being written, reviewed or saved. It lives with the
// application, so a background completion outlives the screen; one that fails is kept for
// its account and sent again at the next start or account sync (see PendingVoiceCompletion
// for when a kept save is dropped).
class VoiceOnboardingCompletion : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        // None: the shared browse filters.
        BrowseFilterState *browseFilters = nullptr;
    };

    explicit VoiceOnboardingCompletion(Dependencies dependencies, QObject *parent = nullptr);
    // Over the shared store and client.
    static VoiceOnboardingCompletion &shared();

    // The answers folded into the saved preferences and browse filters, then the dream
    // companies resolved and followed.
    QCoro::Task<> seedLocalPreferences(VoiceOnboardingAnswers answers, QStringList dreamCompanies);

    // Starts the background completion unless one runs: seeds, saves as completed and
    // records the outcome. `appliedSummary`: the answers came from a summary.
    void completeAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies, bool appliedSummary,
                           std::optional<qint64> sessionId);
    bool isCompletingAbandoned() const { return m_running; }
    // The flow was left while its finishing save was on its way: that save's answer
    // (`failure` none: saved) finishes it here as a background completion would have,
    // without sending the answers a second time.
    void completeAfterLeftSave(OnboardingOwner owner, VoiceOnboardingAnswers answers, QStringList dreamCompanies,
                               std::optional<qint64> sessionId, std::optional<APIError> failure);

    // A kept save the server did not answer is sent again at up to this many account
    // syncs (the count is kept with the save, across starts); then it is given up.
    static constexpr int maxFailedResends = 3;
    static QString saveLostMessage()
    {
        return QStringLiteral("Pellora couldn't save the answers from your voice interview. "
                              "Check your job preferences in Settings.");
    }

    // Sends a kept background save of the current account again; leaves one of another
    // account untouched. Resolves once the attempt is over. A save that is refused, or
    // given up after `maxFailedResends`, is dropped and the user told once.
    QCoro::Task<> resendPendingSave();
    bool hasPendingSave() const;

    static void trackSummaryOutcome(AppState &store, const QString &outcome, std::optional<qint64> sessionId,
                                    const QString &errorMessage = {});

private:
    QCoro::Task<> runAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies, bool appliedSummary,
                               std::optional<qint64> sessionId);
    QCoro::Task<> runAfterLeftSave(OnboardingOwner owner, VoiceOnboardingAnswers answers, QStringList dreamCompanies,
                                   std::optional<qint64> sessionId);
    void keepPendingSave(const OnboardingOwner &owner, const VoiceOnboardingAnswers &answers);
    void settleResend(const PendingVoiceCompletion::Kept &kept, const Result<BasicResponse, APIError> &reply);
    // A 4xx (but a time-out or rate limit) or a reply saying no: the same body fails again.
    static bool isRefusal(const Result<BasicResponse, APIError> &reply);
    void tellSaveLost();

    Dependencies m_deps;
    bool m_running = false;
    bool m_resending = false;
};
