/*
 * Carries the preferences in the form they travel in, with raw strings and numbers in place of the
 * enums and sets that JobPreferences works with.
 */
#pragma once

#include "net/APIResponses.h"

#include <QStringList>

#include <optional>

// The preferences as the server stores them on the account. The first five are required.
struct PelloraUserPreferences
{
    bool wantsPM = false;
    bool wantsStrategyOps = false;
    bool wantsPartnerships = false;
    QString locationFilter;
    bool needsSponsorship = false;
    // From here on nullopt means that no value was given, which differs from false, 0 or an empty
    // list. Keep new fields optional if replies without them must still be readable.
    std::optional<QString> jobModality;
    std::optional<QString> experienceRange;
    std::optional<QStringList> experienceRanges;
    std::optional<int> candidateExperienceYears;
    std::optional<int> experienceFilterVersion;
    std::optional<bool> experienceFilterActive;
    std::optional<QStringList> wantedJobFunctions;
    std::optional<QStringList> internshipLevels;
    std::optional<bool> favoritesDailyDigest;
    std::optional<bool> notificationsFavoritesOnly;
    std::optional<QString> notificationFrequency;
    std::optional<QStringList> usStates;
    std::optional<QStringList> caProvinces;
    std::optional<int> discoveryPreferenceRevision;

    static std::optional<PelloraUserPreferences> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
