#pragma once

#include "voice/VoiceOnboardingAnswers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class APIClient;
class AppState;
class BrowseFilterState;
class OnboardingOwner;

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

    // Sends a kept background save of the current account again; leaves one of another
    // account untouched. Resolves once the attempt is over.
    QCoro::Task<> resendPendingSave();
    bool hasPendingSave() const;

    static void trackSummaryOutcome(AppState &store, const QString &outcome, std::optional<qint64> sessionId,
                                    const QString &errorMessage = {});

private:
    QCoro::Task<> runAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies, bool appliedSummary,
                               std::optional<qint64> sessionId);
    void keepPendingSave(const OnboardingOwner &owner, const VoiceOnboardingAnswers &answers);

    Dependencies m_deps;
    bool m_running = false;
    bool m_resending = false;
};
