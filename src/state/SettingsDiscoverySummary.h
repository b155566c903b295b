#pragma once

#include "preferences/FilterControlRoomDraft.h"

#include <QString>
#include <QStringList>

// A filter control room draft as short plain-text lines: the roles, the regions with their
// state and province codes, the job type with its internship levels, and a phrase for each
// further active filter.
struct SettingsDiscoverySummary
{
    int activeFilterCount = 0;
    QString roles;    // "Data, Sales", or "All roles"
    QString location; // "US + Europe · CA, NY", or "All Regions"
    QString jobType;  // "Full-Time", "Internships · Graduate, MBA", ...
    QStringList additionalDetails;

    explicit SettingsDiscoverySummary(const FilterControlRoomDraft &draft);

    // The further filters on one line, joined by " · ", or "No additional filters".
    QString moreLine() const;

    bool operator==(const SettingsDiscoverySummary &) const = default;
};
