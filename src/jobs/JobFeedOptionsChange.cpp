/*
 * Compares two sets of feed switches and returns the fields that differ, with the draft's values.
 * If either set is absent or no difference is recorded, it returns nothing, so a result means
 * there is something to apply.
 */
#include "jobs/JobFeedOptionsChange.h"

std::optional<JobFeedOptionsChange> JobFeedOptionsChange::changedFields(const std::optional<JobFeedOptions> &original,
                                                                        const std::optional<JobFeedOptions> &draft)
{
    if (!original || !draft)
        return std::nullopt;
    JobFeedOptionsChange change;
    if (draft->favoriteCompaniesOnly != original->favoriteCompaniesOnly)
        change.favoriteCompaniesOnly = draft->favoriteCompaniesOnly;
    if (draft->bestMatch != original->bestMatch)
        change.bestMatch = draft->bestMatch;
    if (!change.favoriteCompaniesOnly && !change.bestMatch)
        return std::nullopt;
    return change;
}
