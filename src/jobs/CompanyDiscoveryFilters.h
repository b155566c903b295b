#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The discovery filters of the company list, search and counts.
struct CompanyDiscoveryFilters
{
    std::optional<QString> locationFilter;
    std::optional<QString> region;
    std::optional<QString> jobModality;
    std::optional<QStringList> internshipLevels;
    std::optional<QString> workArrangements;
    std::optional<QString> usState;
    std::optional<QString> caProvinces;
};
