#pragma once

#include "onboardinglater/NotificationCadence.h"
#include "jobs/JobPosting.h"

#include <QList>
#include <QString>

// The three alert settings the alerts step and the wizard exchange: the server frequency
// string, favourite-only instant alerts and the favourite-company digest.
struct NotificationSettingsSelection
{
    QString notificationFrequency;
    bool notificationsFavoritesOnly = false;
    bool favoritesDailyDigest = false;
    bool operator==(const NotificationSettingsSelection &) const = default;
};

// The two favourite options of the alerts step.
enum class FavoriteAlertRowKind { InstantFavoriteOnly, DailyFavoriteDigest };

struct FavoriteAlertSelection
{
    bool favoriteOnlyEnabled = false;
    bool favoriteDigestEnabled = false;
    bool operator==(const FavoriteAlertSelection &) const = default;
};

// An on-screen choice once the favourite scope allows it, with the settings it makes.
struct ResolvedNotificationSelection
{
    NotificationCadence cadence = NotificationCadence::Realtime;
    bool favoriteOnlyEnabled = false;
    bool favoriteDigestEnabled = false;
    NotificationSettingsSelection settings;
    bool operator==(const ResolvedNotificationSelection &) const = default;
};

// The settings an onboarding session starts from, and whether the wizard's must be replaced.
struct OnboardingNotificationSessionSeed
{
    NotificationSettingsSelection settings;
    bool resetsBindings = false;
    bool operator==(const OnboardingNotificationSessionSeed &) const = default;
};

// The jobs the alert preview shows, and whether they came from favourite companies.
struct OnboardingNotificationPreviewSelection
{
    QList<JobPosting> jobs;
    bool showsFavoriteStar = false;
};
