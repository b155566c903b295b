/*
 * Turns a job and the state of its description into plain maps for the detail screen. present()
 * gathers the header and the actions bar, calling the smaller functions for the requisition,
 * salary, sponsorship and buttons. sponsorshipSection() builds the longer sponsorship block
 * separately, because it may need the whole description read. Both pass through
 * showsSponsorship(), so the badge and the section appear under the same conditions. Nothing is
 * stored here; each call computes its result from its arguments.
 */
#include "jobdetail/JobDetailPresentation.h"

#include "core/LinkGate.h"
#include "description/DescriptionSponsorshipPolicy.h"
#include "description/JobDescriptionProvenanceLabel.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "ui/ShortcutCatalog.h"

#include <QTextBoundaryFinder>

#include <QUrl>

namespace JobDetailPresentation {

std::optional<QString> requisitionBadge(const JobPosting &job)
{
    const std::optional<APISourceReference> &reference = job.sourceReference();
    // The label has to be exactly "Req", capitals included, and the reference has to be marked as
    // telling similar titles apart.
    if (!reference || reference->label != QLatin1String("Req") || !reference->disambiguatesTitle)
        return std::nullopt;
    const QString value = reference->value.trimmed();
    // A value of blanks alone gives no badge, rather than a bare "Req".
    if (value.isEmpty())
        return std::nullopt;
    return QObject::tr("Req %1").arg(value);
}

bool isCurrentListingDescription(const JobPosting &job)
{
    return JobDescriptionProvenanceLabel::isCurrentListingDescription(job.descriptionIsCurrentListingFallback(),
                                                                      job.descriptionProvenance());
}

bool showsSponsorship(const JobPosting &job, const JobDescriptionState &description)
{
    return DescriptionSponsorshipPolicy::shouldShow(description, job.sponsorshipClassifier(),
                                                    isCurrentListingDescription(job));
}

namespace {

// The first 280 user-perceived characters, then "..." when there was more.
QString clippedEvidence(const QString &evidence)
{
    constexpr int limit = 280;
    // Steps by grapheme, so an emoji or accented letter made of several code units counts as one
    // character and is not cut in half.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, evidence);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == limit) {
            // The position is an offset in code units, as left() expects. With plain letters, 300
            // come out as 280 plus "...", while exactly 280 end at the text's size and stay
            // unchanged. Shorter or empty text runs out of boundaries first and is returned as it
            // is.
            const qsizetype end = graphemes.position();
            return end < evidence.size() ? evidence.left(end) + QStringLiteral("...") : evidence;
        }
    }
    return evidence;
}

} // namespace

QVariantMap sponsorshipSection(const JobPosting &job, const JobDescriptionState &description)
{
    // Resolves on the calling thread, at the moment the other overload asks. Capturing by
    // reference works because that overload calls the function before it returns and does not keep
    // it.
    return sponsorshipSection(job, description, [&]() -> std::optional<QString> {
        const std::optional<QString> content = description.content();
        const std::optional<QString> plain = content
            ? std::optional(JobDescriptionTextFormatter::htmlToPlainText(*content, description.isHTML()))
            : std::nullopt;
        return SponsorshipEvidenceResolver::resolve(job, plain).displayEvidence;
    });
}

QVariantMap sponsorshipSection(const JobPosting &job, const JobDescriptionState &description,
                               const std::function<std::optional<QString>()> &descriptionEvidence)
{
    const std::optional<SponsorshipStatus> status = job.sponsorshipStatus();
    // Leaves before the evidence is asked for, so a job without a section costs no reading of its
    // description.
    if (!status || *status == SponsorshipStatus::Unknown || !showsSponsorship(job, description))
        return {};
    const bool sponsors = *status == SponsorshipStatus::Yes;
    QVariantMap out{{QStringLiteral("symbol"), sponsors ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("shield.slash.fill")},
                    {QStringLiteral("title"), sponsors ? QObject::tr("Sponsors Visas") : QObject::tr("Does Not Sponsor")},
                    {QStringLiteral("tone"), sponsors ? QStringLiteral("success") : QStringLiteral("danger")}};
    if (job.sponsorshipClassifier())
        out.insert(QStringLiteral("sourceLabel"), DescriptionSponsorshipPolicy::sourceLabel(job.sponsorshipClassifier()));
    std::optional<QString> evidence;
    // Both conditions count: the description is the current listing, and the classifier is an
    // application-form one. The evidence stored with the job is then quoted; otherwise the
    // caller's function is asked.
    const bool fromForm = isCurrentListingDescription(job)
        && DescriptionSponsorshipPolicy::isApplicationFormClassifier(job.sponsorshipClassifier());
    if (fromForm) {
        evidence = job.sponsorshipEvidence();
    } else {
        evidence = descriptionEvidence();
    }
    // Blank or missing evidence leaves out both keys but keeps the section, which then shows its
    // title without a quotation.
    if (evidence && !evidence->trimmed().isEmpty()) {
        out.insert(QStringLiteral("evidence"), clippedEvidence(*evidence));
        out.insert(QStringLiteral("fromDescription"), !fromForm);
    }
    return out;
}

std::optional<Salary> salary(const JobPosting &job)
{
    // The structured fields win whenever they format. The older range is tried only after that,
    // and its text is marked as dotted.
    if (auto text = JobFormatters::formatSalaryRange(job.structuredSalaryMin(), job.structuredSalaryMax(),
                                                     job.structuredSalaryCurrency(), job.structuredSalaryPeriod()))
        return Salary{*text, false};
    if (!job.salaryRange())
        return std::nullopt;
    const SalaryRange &range = *job.salaryRange();
    // The formatter takes optional doubles, so a bound is widened when present and stays absent
    // when missing; it does not turn into 0.
    const auto asDouble = [](const auto &value) -> std::optional<double> {
        return value ? std::optional<double>(double(*value)) : std::nullopt;
    };
    if (auto text = JobFormatters::formatSalaryRange(asDouble(range.min), asDouble(range.max), range.currency, range.period))
        return Salary{*text, true};
    return std::nullopt;
}

bool hasUsableLink(const JobPosting &job)
{
    return LinkGate::allowsAddress(job.jobUrl());
}

QList<JobAction> triageActions(std::optional<JobUserStatus> status)
{
    // No status means the job is still untriaged, so there is nothing to undo yet.
    if (!status)
        return {JobAction::ConfirmApplied, JobAction::CheckLater, JobAction::NotInterested};
    switch (*status) {
    // Check Later is left out, as the job is already set aside; the two final decisions and Undo
    // remain.
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater:
        return {JobAction::ConfirmApplied, JobAction::NotInterested, JobAction::Undo};
    case JobUserStatus::AppliedConfirmed:
    case JobUserStatus::NotInterested:
        return {JobAction::Undo};
    }
    return {};
}

namespace {

QVariantMap sponsorshipBadge(SponsorshipStatus status)
{
    switch (status) {
    case SponsorshipStatus::Yes:
        return {{QStringLiteral("symbol"), QStringLiteral("checkmark.shield.fill")},
                {QStringLiteral("text"), QObject::tr("Sponsors Visas")}, {QStringLiteral("tone"), QStringLiteral("success")}};
    case SponsorshipStatus::No:
        return {{QStringLiteral("symbol"), QStringLiteral("xmark.shield.fill")},
                {QStringLiteral("text"), QObject::tr("Does Not Sponsor")}, {QStringLiteral("tone"), QStringLiteral("danger")}};
    case SponsorshipStatus::Unknown:
        break;
    }
    return {{QStringLiteral("symbol"), QStringLiteral("questionmark.circle")},
            {QStringLiteral("text"), QObject::tr("Sponsorship not mentioned")}, {QStringLiteral("tone"), QStringLiteral("muted")}};
}

QVariantMap triageButton(JobAction action)
{
    struct Look
    {
        QString title;
        QString symbol;
        // Points at the catalogue's own descriptor, so the button shows the same keys that the
        // shortcut handling reads.
        const ShortcutDescriptor *shortcut;
        QString tone;
    };
    Look look;
    switch (action) {
    case JobAction::ConfirmApplied:
    // Shares the look of ConfirmApplied, yet the map below still carries the raw value of the
    // action passed in.
    case JobAction::ApplyNow:
        look = {QObject::tr("Applied"), QStringLiteral("checkmark.circle.fill"), &ShortcutCatalog::markApplied(), QStringLiteral("success")};
        break;
    case JobAction::CheckLater:
        look = {QObject::tr("Check Later"), QStringLiteral("clock.badge.questionmark"), &ShortcutCatalog::checkLater(), QStringLiteral("warning")};
        break;
    case JobAction::NotInterested:
        look = {QObject::tr("Not Interested"), QStringLiteral("hand.thumbsdown"), &ShortcutCatalog::notInterested(), QStringLiteral("danger")};
        break;
    case JobAction::Undo:
        look = {QObject::tr("Undo"), QStringLiteral("arrow.uturn.backward"), &ShortcutCatalog::undo(), QStringLiteral("secondary")};
        break;
    }
    return {{QStringLiteral("action"), JobActions::rawValue(action)},
            {QStringLiteral("title"), look.title},
            {QStringLiteral("symbol"), look.symbol},
            {QStringLiteral("keys"), look.shortcut->keys},
            {QStringLiteral("tone"), look.tone}};
}

} // namespace

QVariantList triageButtons(std::optional<JobUserStatus> status)
{
    QVariantList out;
    for (JobAction action : triageActions(status))
        out.append(triageButton(action));
    return out;
}

QVariantMap present(const JobPosting &job, const JobDescriptionState &description, const QDateTime &now)
{
    // Missing values in this first part become empty ones, so these keys are present for any job:
    // no status gives an empty "userStatus", no logo an empty URL. The sponsorship badge and the
    // two salary keys, added further down, are instead left out when there is nothing to show.
    QVariantMap out{{QStringLiteral("id"), job.id()},
                    {QStringLiteral("title"), job.title()},
                    {QStringLiteral("companyName"), job.companyName()},
                    {QStringLiteral("companyId"), job.companyId()},
                    {QStringLiteral("location"), job.displayLocation()},
                    {QStringLiteral("logoUrl"), job.companyLogoURL().value_or(QUrl())},
                    {QStringLiteral("jobUrl"), job.jobUrl()},
                    {QStringLiteral("hasUsableLink"), hasUsableLink(job)},
                    {QStringLiteral("userStatus"), job.userStatus() ? JobUserStatuses::rawValue(*job.userStatus()) : QString()},
                    {QStringLiteral("dateText"), job.dateActivityText(now)},
                    {QStringLiteral("requisition"), requisitionBadge(job).value_or(QString())},
                    {QStringLiteral("triageButtons"), triageButtons(job.userStatus())}};
    const std::optional<SponsorshipStatus> sponsorship = job.sponsorshipStatus();
    // Unknown is filtered out here as in the section, so a header does not carry a badge merely
    // saying that nothing was mentioned.
    if (sponsorship && *sponsorship != SponsorshipStatus::Unknown && showsSponsorship(job, description))
        out.insert(QStringLiteral("sponsorshipBadge"), sponsorshipBadge(*sponsorship));
    if (const auto pay = salary(job)) {
        out.insert(QStringLiteral("salary"), pay->text);
        out.insert(QStringLiteral("salaryDotted"), pay->dotted);
    }
    return out;
}

} // namespace JobDetailPresentation
