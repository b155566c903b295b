/*
 * Builds a job record from either of two wire shapes, a feed listing or a full detail, and derives
 * display values from it. Each constructor first takes the fields peculiar to its shape, then
 * hands the rest to setSharedFields, which passes them through smaller setters so that decoding,
 * date parsing and status mapping are the same for both. The wire object is a by-value parameter
 * whose contents are moved out along the way, so no field may be read after the step that moved
 * it.
 */
#include "jobs/JobPosting.h"

#include "jobs/CompanyFavicon.h"
#include "core/FieldHasher.h"
#include "jobs/JobStatusPolicy.h"
#include "core/DateParsing.h"
#include "core/HtmlEntities.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Absent text gives no date, so callers can pass optional wire fields straight in.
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
    // Form D splits "é" into a plain "e" and a combining accent, which the loop then drops as a
    // non-spacing mark. Without this step the accent would be part of the letter and could not be
    // removed alone.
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
        // The key only decides what is a repeat; the line kept is the first one as written, with
        // its spaces collapsed. "Add  SQL" followed by "add sql" leaves just "Add SQL".
        if (const QString key = foldedKey(collapsed); !seen.contains(key)) {
            seen.insert(key);
            unique.append(collapsed);
        }
    }
    return unique;
}

// Keeps "not sent" apart from "sent but empty": a missing list stays missing, while a list whose
// payloads have no text becomes an empty list.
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

// As with recommendations, an absent list stays absent instead of turning into an empty one.
std::optional<QStringList> normalizedOptional(const std::optional<QStringList> &items)
{
    if (!items)
        return std::nullopt;
    return normalizedUniqueAnalysisItems(*items);
}

// The domain a company's name suggests when the server gave none.
QString domainFromName(const QString &companyName)
{
    // "Acme & Co." becomes "acmeco.com". Other punctuation is kept, and the result is never empty
    // because the ending is always added.
    QString domain = companyName.toLower();
    domain.remove(u' ').remove(u'.').remove(u'&');
    return domain + QStringLiteral(".com");
}

} // namespace

JobPosting::JobPosting(APIJobPosting listing, const QDateTime &now)
    : m_id(listing.id)
    , m_externalId(std::move(listing.externalId))
    , m_companyName(decodeLooseHTMLEntities(listing.companyName))
    , m_companyId(listing.companyId)
    , m_companyDomain(std::move(listing.companyDomain))
    , m_companyLogoUrlOverride(std::move(listing.companyLogoUrl))
    , m_jobUrl(std::move(listing.jobUrl))
    , m_atsSource(std::move(listing.atsSource).value_or(QStringLiteral("unknown")))
    , m_autoApplySupported(listing.autoApplySupported)
    , m_salaryRange(std::move(listing.salaryRange))
{
    // Runs after the initialisers have moved fields out of `listing`, which works because
    // setSharedFields reads none of those. A new initialiser that moves a field has to respect
    // this.
    setSharedFields(listing, now);
}

// Detail salaries go into the separate structured fields rather than m_salaryRange.
// Recommendations and quick wins pass through the same clean-up, so both lists come out without
// blanks or repeats.
JobPosting::JobPosting(APIJobDetail detail, const QDateTime &now)
    : m_id(detail.id)
    , m_externalId(std::move(detail.externalId).value_or(QString()))
    , m_jobUrl(std::move(detail.jobUrl).value_or(QString()))
    , m_structuredSkills(std::move(detail.structuredSkills))
    , m_structuredPreferredSkills(std::move(detail.structuredPreferredSkills))
    , m_structuredTools(std::move(detail.structuredTools))
    , m_structuredSponsorshipInfo(std::move(detail.structuredSponsorshipInfo))
    , m_structuredSalaryMin(detail.salaryMin)
    , m_structuredSalaryMax(detail.salaryMax)
    , m_structuredSalaryCurrency(std::move(detail.salaryCurrency))
    , m_structuredSalaryPeriod(std::move(detail.salaryPeriod))
    , m_structuredBenefits(std::move(detail.structuredBenefits))
    , m_recommendations(recommendationTexts(detail.recommendations))
    , m_quickWins(normalizedOptional(detail.quickWins))
    , m_descriptionProvenance(std::move(detail.descriptionProvenance))
    , m_descriptionRevisionCapturedAt(std::move(detail.descriptionRevisionCapturedAt))
    , m_descriptionIsCurrentListingFallback(detail.descriptionIsCurrentListingFallback)
{
    // The company block is optional. Without it the name is "Unknown" and the id is 0, while the
    // domain and logo address are left unset here.
    const auto &company = detail.company;
    m_companyName = decodeLooseHTMLEntities(company ? company->name : QStringLiteral("Unknown"));
    m_companyId = company ? company->id : 0;
    if (company) {
        m_companyDomain = company->domain;
        m_companyLogoUrlOverride = company->logoUrl;
    }
    const std::optional<QString> atsType = company ? company->atsType : std::nullopt;
    // The job's own source wins, then the company's type, then "unknown".
    m_atsSource = detail.atsSource.value_or(atsType.value_or(QStringLiteral("unknown")));
    // A listing brings its own flag for this, but here it is worked out from the company's type
    // alone, so a detail without a company or type gets false.
    m_autoApplySupported = atsType == u"greenhouse";

    setSharedFields(detail, now);
}

QList<JobPosting> JobPosting::fromListings(QList<APIJobPosting> listings, const QDateTime &now)
{
    QList<JobPosting> records;
    records.reserve(listings.size());
    // Moving from the elements leaves the caller's data alone: the list is a by-value parameter,
    // and looping over it by non-const reference detaches it from any shared copy. All records get
    // the same `now`, so those without a first-seen date share one fallback time.
    for (APIJobPosting &listing : listings)
        records.emplaceBack(std::move(listing), now);
    return records;
}

// Moves what it keeps out of `wire`.
void JobPosting::setSharedFields(APIJobFields &wire, const QDateTime &now)
{
    m_displayDateKind = std::move(wire.displayDateKind);
    m_sourceDateMeta = std::move(wire.sourceDateMeta);
    m_sourceReference = std::move(wire.sourceReference);
    m_sponsorshipEvidence = std::move(wire.sponsorshipEvidence);
    m_sponsorshipClassifier = std::move(wire.sponsorshipClassifier);
    m_seniorityLevel = std::move(wire.seniorityLevel);
    setCommonFields(wire);
    setMatch(wire);
    setDates(wire, now);
    if (wire.sponsorshipStatus)
        m_sponsorshipStatus = SponsorshipStatuses::fromRawValue(*wire.sponsorshipStatus);
    // The status goes through the policy's canonical form, so the record doesn't hold the raw wire
    // value directly.
    m_userStatus = JobStatusPolicy::canonical(wire.userStatus);
    setCompanyBlock(wire.company);
}

void JobPosting::setMatch(APIJobFields &wire)
{
    m_matchScore = wire.matchScore;
    m_matchReasons = std::move(wire.matchReasons);
    m_missingSkills = std::move(wire.missingSkills);
    m_matchLabel = std::move(wire.matchLabel);
    m_dimensionScores = std::move(wire.dimensionScores);
    m_matchExplanation = std::move(wire.matchExplanation);
}

void JobPosting::setCommonFields(const APIJobFields &wire)
{
    m_title = decodeLooseHTMLEntities(wire.title);
    if (wire.location)
        m_location = decodeLooseHTMLEntities(*wire.location);
    // A family name that isn't recognised becomes Other, while an absent one leaves the member
    // untouched. The role flags are set from the result, so this must come first.
    if (wire.jobFunction)
        m_jobFunction = JobFunctions::fromRawValue(*wire.jobFunction).value_or(JobFunction::Other);
    // The wire records' own role flags are not read: the family decides.
    m_isPM = m_jobFunction == JobFunction::Product;
    m_isStrategyOps = m_jobFunction == JobFunction::Operations;
    m_isPartnership = m_jobFunction == JobFunction::Partnerships;
}

// Copies rather than moves, as it gets a const reference. Without a company block the members keep
// what they had.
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
    // A missing or unreadable first-seen date is replaced by `now` so the member always holds a
    // time; m_hasValidFirstSeenAt records whether that time really came from the server. The other
    // dates simply stay absent.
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
    // A logo address on the retired host is passed over, and the address is then made from the
    // company's domain instead.
    if (m_companyLogoUrlOverride && !m_companyLogoUrlOverride->contains(CompanyFavicon::retiredLogoServiceHost()))
        return CompanyFavicon::webAddress(*m_companyLogoUrlOverride);
    // The name is used only when the domain is absent. A domain that is present but empty isn't
    // replaced by a guess and ends in no logo.
    const QString domain = m_companyDomain ? *m_companyDomain : domainFromName(m_companyName);
    if (domain.isEmpty())
        return std::nullopt;
    return CompanyFavicon::url(domain);
}

// Unlike JobFormatters::formatLocationLabel, this keeps the whole list of places and drops the "+N
// more" count: "placeAustin; Boston; +2 more" becomes "Austin; Boston".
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
    // Loops because trimming after one semicolon can expose another: "Austin; ;" needs two passes
    // to become "Austin".
    while (text.endsWith(u';')) {
        text.chop(1);
        text = text.trimmed();
    }
    return text.isEmpty() ? QStringLiteral("Remote") : text;
}

// Feeds the fields one after another into a single running hash. Equal records must hash equally,
// so a field belongs here only if equality compares it too.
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
