#include "companyscreens/CompanyListSelection.h"

namespace CompanyListSelection {

namespace {

using Kind = Decision::Kind;

// A pending company is looked up among every row loaded for the mode, so one a typed
// search hides is still found; the request waits while the mode loads or nothing is loaded.
Decision resolvePending(const Input &in, qint64 pending)
{
    if (!in.modeSettled)
        return {};
    if (in.companies.contains(pending))
        return {Kind::Select, pending, true, !in.searchText.isEmpty(), false};
    if (!in.companies.isEmpty())
        return {Kind::Clear, std::nullopt, true, false, true};
    return {};
}

} // namespace

Decision resolve(const Input &in)
{
    if (in.pending)
        return resolvePending(in, *in.pending);
    if (in.selected && (in.displayed.contains(*in.selected) || in.similar.contains(*in.selected)))
        return {};
    if (!in.displayed.isEmpty() && in.searchText.trimmed().isEmpty())
        return {Kind::Select, in.displayed.first()};
    Decision clear;
    clear.kind = Kind::Clear;
    return clear;
}

} // namespace CompanyListSelection
