#pragma once

#include "jobs/JobSort.h"
#include "jobs/JobStatusFilter.h"
#include "jobs/JobUserStatus.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The destinations of the main window's sidebar. Job destinations are not one to one with
// the server's four counted folders: Best Match shows the New Jobs folder by match, and
// Applying is a second name of Check Later (it has no row of its own).
enum class SidebarSection {
    NewJobs,
    BestMatch,
    CheckLater,
    Applying,
    Applied,
    NotInterested,
    CompanyAll,
    CompanyFavs,
    Network,
    Profile,
    Resume,
    Settings,
    Preferences,
    // The application tracker: every tracked job with its stage, notes and reminders.
    Tracker,
};

namespace SidebarSections {

// The folder the main window opens on; the start's read ahead of the feed asks for its page.
inline constexpr SidebarSection first = SidebarSection::NewJobs;

// The case name ("newJobs"); also the section's id.
QString rawValue(SidebarSection section);
// Exact, case-sensitive match of a case name.
std::optional<SidebarSection> fromRawValue(QStringView raw);

QString title(SidebarSection section);
// The symbol name of the section's icon.
QString iconName(SidebarSection section);
// The folder filter of the section's job list and count; none for non-job sections.
std::optional<JobStatusFilter> statusFilter(SidebarSection section);
JobSort defaultSort(SidebarSection section);
// The folder whose count the section shows: Best Match counts as New Jobs, Applying as
// Check Later.
SidebarSection canonicalCountSection(SidebarSection section);
// The section actually selected when this one is asked for: Resume opens Profile,
// Preferences opens Settings.
SidebarSection canonicalDestination(SidebarSection section);
// New Jobs through Not Interested, Applying included.
bool isJobSection(SidebarSection section);

const QList<SidebarSection> &allCases();
// The four server folders that carry counts and take part in triage moves.
const QList<SidebarSection> &countedJobFolders();
const QList<SidebarSection> &jobInboxItems();
const QList<SidebarSection> &jobPipelineItems();
const QList<SidebarSection> &jobArchiveItems();
const QList<SidebarSection> &jobItems();
const QList<SidebarSection> &companyItems();
const QList<SidebarSection> &networkItems();
const QList<SidebarSection> &accountItems();

// The counted folder that holds a job with this status (none: New Jobs).
SidebarSection jobFolder(std::optional<JobUserStatus> status);

} // namespace SidebarSections

inline size_t qHash(SidebarSection section, size_t seed = 0) { return qHash(int(section), seed); }
