/*
 * Maps each browsing mode to its server string, label and the kinds of role it covers, using one
 * constant table that is indexed by enum value and scanned by server string.
 */
#include "jobs/JobModality.h"

#include <array>

namespace {

struct ModalityInfo
{
    JobModality modality;
    QLatin1StringView raw;
    QLatin1StringView displayName;
    bool fullTime;
    bool internships;
};

// Rows must stay in enum order, because info indexes by the enum's number without a check. The All
// row sets both flags, so callers can ask about either kind without treating it apart.
constexpr std::array<ModalityInfo, 3> modalityTable{{
    {JobModality::FullTime, QLatin1StringView("full_time"), QLatin1StringView("Full-Time"), true, false},
    {JobModality::Internship, QLatin1StringView("internship"), QLatin1StringView("Internships"), false, true},
    {JobModality::All, QLatin1StringView("all"), QLatin1StringView("All"), true, true},
}};

const ModalityInfo &info(JobModality modality) { return modalityTable[std::size_t(modality)]; }

} // namespace

namespace JobModalities {

// Written out by hand, so a new mode must be added here as well as in the table.
const QList<JobModality> &allCases()
{
    static const QList<JobModality> cases{JobModality::FullTime, JobModality::Internship, JobModality::All};
    return cases;
}

QString rawValue(JobModality modality) { return info(modality).raw; }

std::optional<JobModality> fromRawValue(QStringView raw)
{
    for (const auto &entry : modalityTable) {
        if (raw == entry.raw)
            return entry.modality;
    }
    return std::nullopt;
}

QString displayName(JobModality modality) { return info(modality).displayName; }

bool includesFullTime(JobModality modality) { return info(modality).fullTime; }

bool includesInternships(JobModality modality) { return info(modality).internships; }

} // namespace JobModalities
