#pragma once

#include "jobs/APIJobDetail.h"
#include "jobs/APIJobPosting.h"
#include "jobs/APISourceDateMetaBundle.h"
#include "jobs/APISourceReference.h"
#include "jobs/DimensionScore.h"
#include "jobs/JobFunction.h"
#include "jobs/JobUserStatus.h"
#include "jobs/SalaryRange.h"
#include "jobs/SponsorshipStatus.h"
#include "jobs/JobFormatters.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// The one app-side shape of a job, built from a listing card or a full job and never
// decoded directly. Construction cleans the server's text, parses its dates, maps loose
// server strings onto the vocabularies without failing, and fills what one wire record
// lacks with fixed defaults.
//
// A value: `id` is its identity for lists and selection (a refresh that brings the same
// jobs again is matched by id), while equality and hashing take every field into account,
// so two records built at different times from a card without a first-seen date differ.
// The status fields, seniority and the structured analysis may be changed after
// construction (optimistic status changes, detail data merged into a listing).
class JobPosting
{
public:
    using Formatters = JobFormatters;

    // The compact date of a job row.
    struct DatePresentation
    {
        QString label; // "Posted", or "Date unavailable"
        std::optional<QDateTime> date;
        std::optional<QString> calendarDay; // shown instead of the relative time
        bool operator==(const DatePresentation &) const = default;
    };

    // One row of the job's date history ("Posted" or "Reposted"); may have a calendar
    // day without a date.
    struct SourceDateRow
    {
        QString label;
        std::optional<QDateTime> date;
        std::optional<QString> calendarDay;
        bool operator==(const SourceDateRow &) const = default;
    };

    // `now` stands in for the first-seen date when the card has none. The wire record is
    // taken by value: pass an rvalue and its fields are moved, not copied.
    explicit JobPosting(APIJobPosting listing, const QDateTime &now = QDateTime::currentDateTimeUtc());
    explicit JobPosting(APIJobDetail detail, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The records of a page of listing cards, in order, each built once from its card.
    static QList<JobPosting> fromListings(QList<APIJobPosting> listings, const QDateTime &now);

    qint64 id() const { return m_id; }
    const QString &externalId() const { return m_externalId; }
    const QString &title() const { return m_title; }
    const QString &companyName() const { return m_companyName; }
    qint64 companyId() const { return m_companyId; }
    const std::optional<QString> &companyDomain() const { return m_companyDomain; }
    const std::optional<QString> &companyLogoUrlOverride() const { return m_companyLogoUrlOverride; }
    const std::optional<QString> &location() const { return m_location; }
    const QString &jobUrl() const { return m_jobUrl; }
    const QString &atsSource() const { return m_atsSource; }
    JobFunction jobFunction() const { return m_jobFunction; }
    bool isPM() const { return m_isPM; }
    bool isStrategyOps() const { return m_isStrategyOps; }
    bool isPartnership() const { return m_isPartnership; }
    const QDateTime &firstSeenAt() const { return m_firstSeenAt; }
    bool hasValidFirstSeenAt() const { return m_hasValidFirstSeenAt; }
    const std::optional<QDateTime> &postedAt() const { return m_postedAt; }
    const std::optional<QDateTime> &originalPostedAt() const { return m_originalPostedAt; }
    const std::optional<QDateTime> &repostedAt() const { return m_repostedAt; }
    const std::optional<QDateTime> &projectedDisplayDate() const { return m_projectedDisplayDate; }
    const std::optional<QString> &displayDateKind() const { return m_displayDateKind; }
    const std::optional<APISourceDateMetaBundle> &sourceDateMeta() const { return m_sourceDateMeta; }
    const std::optional<APISourceReference> &sourceReference() const { return m_sourceReference; }
    const std::optional<SponsorshipStatus> &sponsorshipStatus() const { return m_sponsorshipStatus; }
    const std::optional<QString> &sponsorshipEvidence() const { return m_sponsorshipEvidence; }
    const std::optional<JobUserStatus> &userStatus() const { return m_userStatus; }
    void setUserStatus(std::optional<JobUserStatus> value) { m_userStatus = std::move(value); }
    const std::optional<QDateTime> &applyStartedAt() const { return m_applyStartedAt; }
    void setApplyStartedAt(std::optional<QDateTime> value) { m_applyStartedAt = std::move(value); }
    const std::optional<QDateTime> &appliedConfirmedAt() const { return m_appliedConfirmedAt; }
    void setAppliedConfirmedAt(std::optional<QDateTime> value) { m_appliedConfirmedAt = std::move(value); }
    const std::optional<QDateTime> &statusUpdatedAt() const { return m_statusUpdatedAt; }
    void setStatusUpdatedAt(std::optional<QDateTime> value) { m_statusUpdatedAt = std::move(value); }
    const std::optional<qint64> &matchScore() const { return m_matchScore; }
    const std::optional<QStringList> &matchReasons() const { return m_matchReasons; }
    const std::optional<QStringList> &missingSkills() const { return m_missingSkills; }
    const std::optional<QString> &matchLabel() const { return m_matchLabel; }
    const std::optional<QList<DimensionScore>> &dimensionScores() const { return m_dimensionScores; }
    const std::optional<QString> &matchExplanation() const { return m_matchExplanation; }
    const std::optional<bool> &autoApplySupported() const { return m_autoApplySupported; }
    const std::optional<QString> &sponsorshipClassifier() const { return m_sponsorshipClassifier; }
    const std::optional<SalaryRange> &salaryRange() const { return m_salaryRange; }
    const std::optional<QString> &fundingSeries() const { return m_fundingSeries; }
    const std::optional<QString> &fundingStage() const { return m_fundingStage; }
    const std::optional<double> &valuationMillions() const { return m_valuationMillions; }
    const std::optional<QString> &companyStage() const { return m_companyStage; }
    const std::optional<QString> &ycBatch() const { return m_ycBatch; }
    const std::optional<QString> &seniorityLevel() const { return m_seniorityLevel; }
    void setSeniorityLevel(std::optional<QString> value) { m_seniorityLevel = std::move(value); }
    const std::optional<QStringList> &structuredSkills() const { return m_structuredSkills; }
    void setStructuredSkills(std::optional<QStringList> value) { m_structuredSkills = std::move(value); }
    const std::optional<QStringList> &structuredPreferredSkills() const { return m_structuredPreferredSkills; }
    void setStructuredPreferredSkills(std::optional<QStringList> value) { m_structuredPreferredSkills = std::move(value); }
    const std::optional<QStringList> &structuredTools() const { return m_structuredTools; }
    void setStructuredTools(std::optional<QStringList> value) { m_structuredTools = std::move(value); }
    const std::optional<QString> &structuredSponsorshipInfo() const { return m_structuredSponsorshipInfo; }
    void setStructuredSponsorshipInfo(std::optional<QString> value) { m_structuredSponsorshipInfo = std::move(value); }
    const std::optional<double> &structuredSalaryMin() const { return m_structuredSalaryMin; }
    void setStructuredSalaryMin(std::optional<double> value) { m_structuredSalaryMin = std::move(value); }
    const std::optional<double> &structuredSalaryMax() const { return m_structuredSalaryMax; }
    void setStructuredSalaryMax(std::optional<double> value) { m_structuredSalaryMax = std::move(value); }
    const std::optional<QString> &structuredSalaryCurrency() const { return m_structuredSalaryCurrency; }
    void setStructuredSalaryCurrency(std::optional<QString> value) { m_structuredSalaryCurrency = std::move(value); }
    const std::optional<QString> &structuredSalaryPeriod() const { return m_structuredSalaryPeriod; }
    void setStructuredSalaryPeriod(std::optional<QString> value) { m_structuredSalaryPeriod = std::move(value); }
    const std::optional<QStringList> &structuredBenefits() const { return m_structuredBenefits; }
    void setStructuredBenefits(std::optional<QStringList> value) { m_structuredBenefits = std::move(value); }
    const std::optional<QStringList> &recommendations() const { return m_recommendations; }
    void setRecommendations(std::optional<QStringList> value) { m_recommendations = std::move(value); }
    const std::optional<QStringList> &quickWins() const { return m_quickWins; }
    void setQuickWins(std::optional<QStringList> value) { m_quickWins = std::move(value); }
    const std::optional<QString> &descriptionProvenance() const { return m_descriptionProvenance; }
    const std::optional<QString> &descriptionRevisionCapturedAt() const { return m_descriptionRevisionCapturedAt; }
    bool descriptionIsCurrentListingFallback() const { return m_descriptionIsCurrentListingFallback; }

    // The server's logo when it is a web address (and not from the retired logo service),
    // else the favicon of the company's domain or of one derived from its name.
    std::optional<QUrl> companyLogoURL() const;
    // The location line: "Remote" without one; source prefixes and "+N more" removed.
    QString displayLocation() const;

    // Dates (see JobPostingDates.cpp).
    DatePresentation datePresentation() const;
    QString dateActivityText(const QDateTime &now = QDateTime::currentDateTimeUtc(),
                             const QTimeZone &timeZone = QTimeZone::systemTimeZone()) const;
    QList<SourceDateRow> sourceDateRows() const;
    bool isNew(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    // After `since`, by default after one day before `now`.
    bool isNewSince(const std::optional<QDateTime> &since = std::nullopt,
                    const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    QDateTime effectiveDate() const;
    QDateTime serverRecencyDate() const { return effectiveDate(); }
    bool postedRowIsDiscoveryOnly() const;
    std::optional<QString> disambiguatingSourceReference() const;

    bool operator==(const JobPosting &) const = default;
    friend size_t qHash(const JobPosting &job, size_t seed);

private:
    void setSharedFields(APIJobFields &wire, const QDateTime &now);
    void setMatch(APIJobFields &wire);
    void setCommonFields(const APIJobFields &wire);
    void setCompanyBlock(const std::optional<APIJobDetailCompany> &company);
    void setDates(const APIJobFields &wire, const QDateTime &now);

    bool hasOriginalSourceEvidence() const;
    bool compactDateHasOriginalSourceEvidence() const;
    std::optional<QString> originalCalendarDay(bool evidence) const;
    std::optional<QString> repostCalendarDay() const;
    QString formattedActivityDate(const DatePresentation &presentation, const QDateTime &now,
                                  const QTimeZone &timeZone) const;

    // Declaration order is the order of equality and hashing.
    qint64 m_id = 0;
    QString m_externalId;
    QString m_title;
    QString m_companyName;
    qint64 m_companyId = 0;
    std::optional<QString> m_companyDomain;
    std::optional<QString> m_companyLogoUrlOverride;
    std::optional<QString> m_location;
    QString m_jobUrl;
    QString m_atsSource;
    JobFunction m_jobFunction = JobFunction::Other;
    bool m_isPM = false;
    bool m_isStrategyOps = false;
    bool m_isPartnership = false;
    QDateTime m_firstSeenAt;
    bool m_hasValidFirstSeenAt = false;
    std::optional<QDateTime> m_postedAt;
    std::optional<QDateTime> m_originalPostedAt;
    std::optional<QDateTime> m_repostedAt;
    std::optional<QDateTime> m_projectedDisplayDate;
    std::optional<QString> m_displayDateKind;
    std::optional<APISourceDateMetaBundle> m_sourceDateMeta;
    std::optional<APISourceReference> m_sourceReference;
    std::optional<SponsorshipStatus> m_sponsorshipStatus;
    std::optional<QString> m_sponsorshipEvidence;
    std::optional<JobUserStatus> m_userStatus;
    std::optional<QDateTime> m_applyStartedAt;
    std::optional<QDateTime> m_appliedConfirmedAt;
    std::optional<QDateTime> m_statusUpdatedAt;
    std::optional<qint64> m_matchScore;
    std::optional<QStringList> m_matchReasons;
    std::optional<QStringList> m_missingSkills;
    std::optional<QString> m_matchLabel;
    std::optional<QList<DimensionScore>> m_dimensionScores;
    std::optional<QString> m_matchExplanation;
    std::optional<bool> m_autoApplySupported;
    std::optional<QString> m_sponsorshipClassifier;
    std::optional<SalaryRange> m_salaryRange;
    std::optional<QString> m_fundingSeries;
    std::optional<QString> m_fundingStage;
    std::optional<double> m_valuationMillions;
    std::optional<QString> m_companyStage;
    std::optional<QString> m_ycBatch;
    std::optional<QString> m_seniorityLevel;
    std::optional<QStringList> m_structuredSkills;
    std::optional<QStringList> m_structuredPreferredSkills;
    std::optional<QStringList> m_structuredTools;
    std::optional<QString> m_structuredSponsorshipInfo;
    std::optional<double> m_structuredSalaryMin;
    std::optional<double> m_structuredSalaryMax;
    std::optional<QString> m_structuredSalaryCurrency;
    std::optional<QString> m_structuredSalaryPeriod;
    std::optional<QStringList> m_structuredBenefits;
    std::optional<QStringList> m_recommendations;
    std::optional<QStringList> m_quickWins;
    std::optional<QString> m_descriptionProvenance;
    std::optional<QString> m_descriptionRevisionCapturedAt;
    bool m_descriptionIsCurrentListingFallback = false;
};

size_t qHash(const JobPosting &job, size_t seed = 0);
