#pragma once

#include "preferences/FilterControlRoomDraft.h"

#include <variant>

// The smallest action a filter control room commit needs: nothing, the session browse
// filters alone, or a save of the preferences (followed by the browse filters).
// `shouldRefresh` says whether a feed-affecting field changed; the commit itself follows
// the changed fields, not the flag.
namespace FilterCommitPlans {

struct NoOp
{
    bool operator==(const NoOp &) const = default;
};
struct BrowseOnly
{
    bool shouldRefresh = false;
    bool operator==(const BrowseOnly &) const = default;
};
struct SavePreferences
{
    bool shouldRefresh = false;
    bool operator==(const SavePreferences &) const = default;
};

} // namespace FilterCommitPlans

class FilterCommitPlan : public std::variant<FilterCommitPlans::NoOp, FilterCommitPlans::BrowseOnly,
                                             FilterCommitPlans::SavePreferences>
{
public:
    using variant::variant;

    // The plan for committing `draft` over `original`: a save when a saved field changed,
    // else the browse filters when anything changed, else nothing.
    static FilterCommitPlan make(const FilterControlRoomDraft &original, const FilterControlRoomDraft &draft);
};
