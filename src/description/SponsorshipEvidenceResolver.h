#pragma once

#include "description/ResolvedSponsorshipEvidence.h"

#include <QString>
#include <QStringList>

#include <optional>

class JobPosting;
enum class SponsorshipStatus;

// Finds the description sentence that states a job's sponsorship status: the service's own
// evidence text when its sentence agrees, else the first sentence that states the status,
// else the job's structured sponsorship note. Stateless and pure; the patterns are built
// once on first use.
namespace SponsorshipEvidenceResolver {

ResolvedSponsorshipEvidence resolve(const JobPosting &job, const std::optional<QString> &descriptionPlainText);

// The steps, exposed for their tables of examples.
QStringList splitIntoSentences(const QString &text);
QString normalize(const QString &text);
// Whether `sentence` states `status` (yes for anything but no).
bool sentenceMatchesStatus(const QString &sentence, SponsorshipStatus status);
QStringList statusKeywords(SponsorshipStatus status);

} // namespace SponsorshipEvidenceResolver
