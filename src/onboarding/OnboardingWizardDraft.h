#pragma once

#include "onboarding/OnboardingDraftCompany.h"
#include "onboarding/OnboardingStep.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The saved progress of the form flow, bound to the account it was written for. Read
// strictly: the seven answer keys are required, any key of the wrong JSON type fails the
// whole record, and the other keys fall back to their defaults when absent or null.
struct OnboardingWizardDraft
{
    std::optional<qint64> accountId;
    QString stepRawValue;
    QStringList wantedJobFunctions;
    bool includesFullTime = false;
    bool includesInternships = false;
    QStringList internshipLevels;
    QString locationFilterRawValue;
    bool needsSponsorship = false;
    QString notificationFrequency = QStringLiteral("realtime");
    bool notificationsFavoritesOnly = false;
    bool favoritesDailyDigest = true;
    bool rolesSelectionConfirmed = false;
    bool modalitySelectionConfirmed = false;
    bool locationSelectionConfirmed = false;
    bool workAuthorizationSelectionConfirmed = false;
    bool notificationSelectionConfirmed = false;
    QList<OnboardingDraftCompany> selectedCompanies;
    QList<qint64> favoritedCompanyIds;
    QList<qint64> pendingUnfavoriteCompanyIds;
    QStringList requestedCompanyNames;
    bool companySelectionInitialized = false;
    std::optional<int> candidateExperienceYears;
    qint64 experienceFilterVersion = 0;
    bool experienceFilterActive = false;
    bool experienceSelectionConfirmed = false;

    // The saved step when it is a step of the form flow; none otherwise ("voiceIntro").
    std::optional<OnboardingStep> formStep() const;

    static std::optional<OnboardingWizardDraft> fromJson(const QJsonObject &object);
    static std::optional<OnboardingWizardDraft> decode(const QByteArray &bytes);
    // Every key but an absent account id or years; never null.
    QJsonObject toJson() const;
    QByteArray encode() const;

    bool operator==(const OnboardingWizardDraft &) const = default;
};
