#include "jobs/JobPosting.h"

#include "jobs/CompanyFavicon.h"
#include "core/FieldHasher.h"
#include "jobs/JobStatusPolicy.h"
#include "core/DateParsing.h"
#include "core/HtmlEntities.h"

#include <QRegularExpression>
#include <QSet>

namespace {

std::optional<QDateTime> parsedDate(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return DateParsing::parse(*text);
}

// Case- and diacritic-insensitive key of an analysis line ("Update résumé" and
// "update resume" are the same line).
QString foldedKey(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    }
    return key.toCaseFolded().toLower();
}

// Whitespace collapsed, blanks dropped, the first of each folded duplicate kept in order.
QStringList normalizedUniqueAnalysisItems(const QStringList &items)
{
    QStringList unique;
    QSet<QString> seen;
    for (const QString &item : items) {
        const QString collapsed = item.simplified();
        if (collapsed.isEmpty())
            continue;
        if (const QString key = foldedKey(collapsed); !seen.contains(key)) {
            seen.insert(key);
            unique.append(collapsed);
        }
    }
    return unique;
}

std::optional<QStringList> recommendationTexts(const std::optional<QList<JobRecommendationPayload>> &payloads)
{
    if (!payloads)
        return std::nullopt;
    QStringList texts;
    for (const JobRecommendationPayload &payload : *payloads) {
        if (auto text = payload.displayText())
            texts.append(*text);
    }
    return normalizedUniqueAnalysisItems(texts);
}

std::optional<QStringList> normalizedOptional(const std::optional<QStringList> &items)
{
    if (!items)
        return std::nullopt;
    return normalizedUniqueAnalysisItems(*items);
}

// The domain a company's name suggests when the server gave none.
QString domainFromName(const QString &companyName)
{
    QString domain = companyName.toLower();
    domain.remove(u' ').remove(u'.').remove(u'&');
    return domain + QStringLiteral(".com");
}

} // namespace

JobPosting::JobPosting(const APIJobPosting &listing, const QDateTime &now)
    : m_id(listing.id)
    , m_externalId(listing.externalId)
    , m_companyName(decodeLooseHTMLEntities(listing.companyName))
    , m_companyId(listing.companyId)
    , m_companyDomain(listing.companyDomain)
    , m_companyLogoUrlOverride(listing.companyLogoUrl)
    , m_jobUrl(listing.jobUrl)
    , m_atsSource(listing.atsSource.value_or(QStringLiteral("unknown")))
    , m_displayDateKind(listing.displayDateKind)
    , m_sourceDateMeta(listing.sourceDateMeta)
    , m_sourceReference(listing.sourceReference)
    , m_sponsorshipEvidence(listing.sponsorshipEvidence)
    , m_matchScore(listing.matchScore)
    , m_matchReasons(listing.matchReasons)
    , m_missingSkills(listing.missingSkills)
    , m_matchLabel(listing.matchLabel)
    , m_dimensionScores(listing.dimensionScores)
    , m_matchExplanation(listing.matchExplanation)
    , m_autoApplySupported(listing.autoApplySupported)
    , m_sponsorshipClassifier(listing.sponsorshipClassifier)
    , m_salaryRange(listing.salaryRange)
    , m_seniorityLevel(listing.seniorityLevel)
{
    setSharedFields(listing, now);
}

JobPosting::JobPosting(const APIJobDetail &detail, const QDateTime &now)
    : m_id(detail.id)
    , m_externalId(detail.externalId.value_or(QString()))
    , m_jobUrl(detail.jobUrl.value_or(QString()))
    , m_displayDateKind(detail.displayDateKind)
    , m_sourceDateMeta(detail.sourceDateMeta)
    , m_sourceReference(detail.sourceReference)
    , m_sponsorshipEvidence(detail.sponsorshipEvidence)
    , m_matchScore(detail.matchScore)
    , m_matchReasons(detail.matchReasons)
    , m_missingSkills(detail.missingSkills)
    , m_matchLabel(detail.matchLabel)
    , m_dimensionScores(detail.dimensionScores)
    , m_matchExplanation(detail.matchExplanation)
    , m_sponsorshipClassifier(detail.sponsorshipClassifier)
    , m_seniorityLevel(detail.seniorityLevel)
    , m_structuredSkills(detail.structuredSkills)
    , m_structuredPreferredSkills(detail.structuredPreferredSkills)
    , m_structuredTools(detail.structuredTools)
    , m_structuredSponsorshipInfo(detail.structuredSponsorshipInfo)
    , m_structuredSalaryMin(detail.salaryMin)
    , m_structuredSalaryMax(detail.salaryMax)
    , m_structuredSalaryCurrency(detail.salaryCurrency)
    , m_structuredSalaryPeriod(detail.salaryPeriod)
    , m_structuredBenefits(detail.structuredBenefits)
    , m_recommendations(recommendationTexts(detail.recommendations))
    , m_quickWins(normalizedOptional(detail.quickWins))
    , m_descriptionProvenance(detail.descriptionProvenance)
    , m_descriptionRevisionCapturedAt(detail.descriptionRevisionCapturedAt)
    , m_descriptionIsCurrentListingFallback(detail.descriptionIsCurrentListingFallback)
{
    const auto &company = detail.company;
    m_companyName = decodeLooseHTMLEntities(company ? company->name : QStringLiteral("Unknown"));
    m_companyId = company ? company->id : 0;
    if (company) {
        m_companyDomain = company->domain;
        m_companyLogoUrlOverride = company->logoUrl;
    }
    const std::optional<QString> atsType = company ? company->atsType : std::nullopt;
    m_atsSource = detail.atsSource.value_or(atsType.value_or(QStringLiteral("unknown")));
    m_autoApplySupported = atsType == u"greenhouse";

    setSharedFields(detail, now);
}

void JobPosting::setSharedFields(const APIJobFields &wire, const QDateTime &now)
{
    setCommonFields(wire);
    setDates(wire, now);
    if (wire.sponsorshipStatus)
        m_sponsorshipStatus = SponsorshipStatuses::fromRawValue(*wire.sponsorshipStatus);
    m_userStatus = JobStatusPolicy::canonical(wire.userStatus);
    setCompanyBlock(wire.company);
}

void JobPosting::setCommonFields(const APIJobFields &wire)
{
    m_title = decodeLooseHTMLEntities(wire.title);
    if (wire.location)
        m_location = decodeLooseHTMLEntities(*wire.location);
    if (wire.jobFunction)
        m_jobFunction = JobFunctions::fromRawValue(*wire.jobFunction).value_or(JobFunction::Other);
    // The wire records' own role flags are not read: the family decides.
    m_isPM = m_jobFunction == JobFunction::Product;
    m_isStrategyOps = m_jobFunction == JobFunction::Operations;
    m_isPartnership = m_jobFunction == JobFunction::Partnerships;
}

void JobPosting::setCompanyBlock(const std::optional<APIJobDetailCompany> &company)
{
    if (!company)
        return;
    m_fundingSeries = company->fundingSeries;
    m_fundingStage = company->fundingStage;
    m_valuationMillions = company->valuationMillions;
    m_companyStage = company->companyStage;
    m_ycBatch = company->ycBatch;
}

void JobPosting::setDates(const APIJobFields &wire, const QDateTime &now)
{
    const auto firstSeen = parsedDate(wire.firstSeenAt);
    m_firstSeenAt = firstSeen.value_or(now);
    m_hasValidFirstSeenAt = firstSeen.has_value();
    m_postedAt = parsedDate(wire.postedAt);
    m_originalPostedAt = parsedDate(wire.originalPostedAt);
    m_repostedAt = parsedDate(wire.repostedAt);
    m_projectedDisplayDate = parsedDate(wire.displayDate);
    m_applyStartedAt = parsedDate(wire.applyStartedAt);
    m_appliedConfirmedAt = parsedDate(wire.appliedConfirmedAt);
    m_statusUpdatedAt = parsedDate(wire.statusUpdatedAt);
}

std::optional<QUrl> JobPosting::companyLogoURL() const
{
    if (m_companyLogoUrlOverride && !m_companyLogoUrlOverride->contains(CompanyFavicon::retiredLogoServiceHost()))
        return CompanyFavicon::webAddress(*m_companyLogoUrlOverride);
    const QString domain = m_companyDomain ? *m_companyDomain : domainFromName(m_companyName);
    if (domain.isEmpty())
        return std::nullopt;
    return CompanyFavicon::url(domain);
}

QString JobPosting::displayLocation() const
{
    if (!m_location)
        return QStringLiteral("Remote");
    QString text = *m_location;
    if (text.startsWith(u"place") && text.size() > 5 && text.at(5).isUpper())
        text.remove(0, 5);
    static const QRegularExpression more(QStringLiteral(R"(;?\s*\+\d+\s+more)"));
    text.remove(more);
    text = text.trimmed();
    while (text.endsWith(u';')) {
        text.chop(1);
        text = text.trimmed();
    }
    return text.isEmpty() ? QStringLiteral("Remote") : text;
}

size_t qHash(const JobPosting &job, size_t seed)
{
    FieldHasher hasher(seed);
    hasher
           << job.m_id << job.m_externalId << job.m_title << job.m_companyName
           << job.m_companyId << job.m_companyDomain << job.m_companyLogoUrlOverride << job.m_location
           << job.m_jobUrl << job.m_atsSource << job.m_jobFunction << job.m_isPM
           << job.m_isStrategyOps << job.m_isPartnership << job.m_firstSeenAt << job.m_hasValidFirstSeenAt
           << job.m_postedAt << job.m_originalPostedAt << job.m_repostedAt << job.m_projectedDisplayDate
           << job.m_displayDateKind << job.m_sourceDateMeta << job.m_sourceReference << job.m_sponsorshipStatus
           << job.m_sponsorshipEvidence << job.m_userStatus << job.m_applyStartedAt << job.m_appliedConfirmedAt
           << job.m_statusUpdatedAt << job.m_matchScore << job.m_matchReasons << job.m_missingSkills
           << job.m_matchLabel << job.m_dimensionScores << job.m_matchExplanation << job.m_autoApplySupported
           << job.m_sponsorshipClassifier << job.m_salaryRange << job.m_fundingSeries << job.m_fundingStage
           << job.m_valuationMillions << job.m_companyStage << job.m_ycBatch << job.m_seniorityLevel
           << job.m_structuredSkills << job.m_structuredPreferredSkills << job.m_structuredTools << job.m_structuredSponsorshipInfo
           << job.m_structuredSalaryMin << job.m_structuredSalaryMax << job.m_structuredSalaryCurrency << job.m_structuredSalaryPeriod
           << job.m_structuredBenefits << job.m_recommendations << job.m_quickWins << job.m_descriptionProvenance
           << job.m_descriptionRevisionCapturedAt << job.m_descriptionIsCurrentListingFallback;
    return hasher.result();
}
