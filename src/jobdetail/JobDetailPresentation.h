#pragma once

#include "jobdetail/JobDetailViewModel.h"
#include "jobs/JobAction.h"
#include "jobs/JobPosting.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the detail header and actions bar show of a job, as plain values for the screens:
// the identity, the metadata row (activity date, requisition badge, sponsorship badge,
// salary) and the triage buttons of the job's status.
namespace JobDetailPresentation {

// "Req " and the trimmed value, only for a title-disambiguating "Req" reference.
std::optional<QString> requisitionBadge(const JobPosting &job);
// Whether description-derived sponsorship may be shown: always for an application-form
// answer, else only beside an available description that is not the current listing.
bool showsSponsorship(const JobPosting &job, const JobDescriptionState &description);
bool isCurrentListingDescription(const JobPosting &job);
// The sponsorship section of a job whose status is yes or no and whose sponsorship may be
// shown (else empty): "symbol", "title", "tone", "sourceLabel", "evidence" (at most 280
// characters, then "...") and "fromDescription" (the evidence was found in the description).
QVariantMap sponsorshipSection(const JobPosting &job, const JobDescriptionState &description);
// The same, with the evidence found in the description asked of `descriptionEvidence` (at
// most once, and only when the section quotes the description), so that a caller can keep
// the resolver's answer per job instead of resolving at every read.
QVariantMap sponsorshipSection(const JobPosting &job, const JobDescriptionState &description,
                               const std::function<std::optional<QString>()> &descriptionEvidence);
// The structured salary alone, else the range's text after a middle dot; none when neither formats.
struct Salary
{
    QString text;
    bool dotted = false;
};
std::optional<Salary> salary(const JobPosting &job);
// A job has a usable link when the link gate would open its address: a control offering
// one that could only be refused is not shown.
bool hasUsableLink(const JobPosting &job);

// The triage buttons of a status, in order: none gives Applied, Check Later, Not Interested;
// check later (or applying) gives Applied, Not Interested, Undo; applied or not interested, Undo.
QList<JobAction> triageActions(std::optional<JobUserStatus> status);

QVariantMap present(const JobPosting &job, const JobDescriptionState &description,
                    const QDateTime &now);
QVariantList triageButtons(std::optional<JobUserStatus> status);

} // namespace JobDetailPresentation
