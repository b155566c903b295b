#pragma once

#include <QString>

#include <optional>

// The texts of the per-person outreach actions that follow from their results alone.
namespace OutreachText {

// The fallback instead of a message that names a lookup provider or a request ("request
// id", "hunter", …, letter case ignored, also inside longer words); absent or empty gives
// the fallback; any other message is kept whole.
QString friendlyVendorError(const std::optional<QString> &message, const QString &fallback);
// "valid · 88% confidence": the verification status and the confidence rounded half away
// from zero; a confidence that is not a finite number within 64 bits is left out. Empty
// when neither part is there.
QString emailMetadataLine(const std::optional<QString> &verificationStatus, std::optional<double> confidence);
// A result to review before use: not usable, or a domain that accepts every address.
bool isRiskyEmail(std::optional<bool> usable, bool acceptAll);
// The alumni answer's support: the raw answer's lines after the first, joined, cleaned of
// citations and trimmed; none when blank.
std::optional<QString> alumniEvidence(const std::optional<QString> &rawAnswer);

// What a draft can draw on, for the readiness sheet's Draft row.
struct DraftReadiness
{
    bool drafting = false;
    bool hasDraft = false;
    bool hasJobDescription = false;
    bool hasBrief = false;
    bool hasResumeOrProfile = false;
    bool allowLimitedDraft = false;
};
// "Drafting with job, profile, and contact research", "Ready", "Waiting for job",
// "Waiting for contact research", "Ready to draft" or "Waiting for profile".
QString draftDetail(const DraftReadiness &readiness);
// The title and company of the person (the job's company when the record names none),
// each trimmed, joined by " · ".
QString readinessSubtitle(const std::optional<QString> &title, const std::optional<QString> &company,
                          const QString &companyName);

} // namespace OutreachText
