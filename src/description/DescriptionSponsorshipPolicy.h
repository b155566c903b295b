#pragma once

#include <QString>

#include <optional>

class JobDescriptionState;

// Whether the sponsorship analysis may be shown beside the description on screen, and the
// name of the source that classified the job's sponsorship.
namespace DescriptionSponsorshipPolicy {

// Lower-cased, cut at every character that is not a letter or digit, pieces joined with
// "_": " ATS Application-Form " gives "ats_application_form". Absent stays absent.
std::optional<QString> normalizedClassifier(const std::optional<QString> &classifier);
bool isApplicationFormClassifier(const std::optional<QString> &classifier);
// An application-form classification stands whatever description is shown; any other only
// beside an available description that is not the current-listing fallback.
bool shouldShow(const JobDescriptionState &descriptionState, const std::optional<QString> &classifier,
                bool isCurrentListingFallback);
QString sourceLabel(const std::optional<QString> &classifier);

} // namespace DescriptionSponsorshipPolicy
