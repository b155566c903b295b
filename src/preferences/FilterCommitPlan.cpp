/*
 * Picks the commit action from the fields that differ between two drafts.
 */
#include "preferences/FilterCommitPlan.h"

FilterCommitPlan FilterCommitPlan::make(const FilterControlRoomDraft &original, const FilterControlRoomDraft &draft)
{
    const FilterControlRoomDraft::FieldSet changed = draft.changedFields(original);
    if (changed.isEmpty())
        return FilterCommitPlans::NoOp{};
    // A notification frequency change alone gives SavePreferences{false}; a sponsorship filter
    // change alone gives BrowseOnly{true}.
    const bool shouldRefresh = changed.intersects(FilterFields::feedAffecting());
    if (changed.intersects(FilterFields::persisted()))
        return FilterCommitPlans::SavePreferences{shouldRefresh};
    return FilterCommitPlans::BrowseOnly{shouldRefresh};
}
