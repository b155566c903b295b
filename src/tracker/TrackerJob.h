#pragma once

#include "tracker/TrackerAvailability.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// One job of the user's tracker as the service reports it. Timestamps stay the text the
// service sent; the status and stage are kept as raw words and read where they are used.
// Strict: a required member missing, null or of another type fails the record.
struct TrackerJob
{
    qint64 id = 0;
    std::optional<QString> externalId;
    QString title;
    QString companyName;
    qint64 companyId = 0;
    std::optional<QString> companyDomain;
    std::optional<QString> location;
    QString jobUrl;
    std::optional<QString> atsSource;
    std::optional<QString> postedAt;
    std::optional<QString> firstSeenAt;
    std::optional<QString> jobFunction;
    std::optional<bool> isPM;
    std::optional<bool> isStrategyOps;
    std::optional<bool> isPartnership;
    std::optional<QString> sponsorshipStatus;
    std::optional<QString> sponsorshipEvidence;
    std::optional<QString> userStatus;
    std::optional<QString> trackerStage;
    std::optional<QString> autoApplyStatus;
    std::optional<QString> autoApplyUpdatedAt;
    std::optional<QString> applyStartedAt;
    std::optional<QString> appliedConfirmedAt;
    std::optional<QString> statusUpdatedAt;
    std::optional<QString> nextFollowUpAt;
    std::optional<bool> hasDueReminder;
    std::optional<bool> isStale;
    std::optional<QString> discardReason;
    std::optional<QString> statusSource;
    std::optional<QString> lastNotePreview;
    std::optional<TrackerAvailability> availability;

    // The favicon service's icon of the company's domain, or of a domain guessed from the
    // company name ("Acme & Sons" -> "acmesons.com").
    std::optional<QUrl> companyLogoURL() const;
    // The domain the logo is asked for.
    QString logoDomain() const;

    static std::optional<TrackerJob> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
