#pragma once

#include "companies/CompanyListItem.h"

#include <QList>

// The step's suggestions: existing favourites first, then companies by open roles (ties
// by name, case-insensitive), each company once, at most `maximumCount`. Companies without
// open roles appear only when the list would otherwise be very short or carry no signal.
namespace RankedCompanySuggestions {

constexpr int maximumCount = 12;

QList<CompanyListItem> ranked(const QList<CompanyListItem> &companies, const QList<CompanyListItem> &favorites);

} // namespace RankedCompanySuggestions
