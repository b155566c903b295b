/*
 * Holds the fixed facts about sidebar sections: one table for strings and icons, and switches that
 * fold sections into the folder, filter or page they share. InboxFolderCounts relies on
 * canonicalCountSection, jobFolder and countedJobFolders agreeing: what jobFolder returns must be
 * a counted folder that folds to itself. The table and isJobSection both depend on the numeric
 * order of SidebarSection.
 */
#include "sidebar/SidebarSection.h"

namespace SidebarSections {

namespace {

// The strings are pointers to literals, so the table needs no construction at start-up; a QString
// is made on each request.
struct Row
{
    SidebarSection section;
    const char16_t *rawValue;
    const char16_t *title;
    const char16_t *iconName;
};

// Declaration order is allCases' order.
const Row rows[] = {
    {SidebarSection::NewJobs, u"newJobs", u"New Jobs", u"tray.full"},
    {SidebarSection::BestMatch, u"bestMatch", u"Best Match", u"star.fill"},
    {SidebarSection::CheckLater, u"checkLater", u"Check Later", u"clock.badge.questionmark"},
    {SidebarSection::Applying, u"applying", u"Check Later", u"clock.badge.questionmark"},
    {SidebarSection::Applied, u"applied", u"Applied", u"checkmark.circle"},
    {SidebarSection::NotInterested, u"notInterested", u"Not Interested", u"hand.thumbsdown"},
    {SidebarSection::CompanyAll, u"companyAll", u"All", u"building.2"},
    {SidebarSection::CompanyFavs, u"companyFavs", u"Favs", u"star.fill"},
    {SidebarSection::Network, u"network", u"LinkedIn", u"person.2"},
    {SidebarSection::Profile, u"profile", u"Profile", u"person.crop.circle"},
    {SidebarSection::Resume, u"resume", u"Resume", u"doc.text"},
    {SidebarSection::Settings, u"settings", u"Settings", u"gearshape"},
    {SidebarSection::Preferences, u"preferences", u"Preferences", u"gearshape"},
    {SidebarSection::Tracker, u"tracker", u"Tracker", u"list.bullet.clipboard"},
};

// Indexes by the enumerator's value without a check, so each row must stand at the position its
// section has in the enum. A row inserted elsewhere would give the sections after it the wrong
// strings.
const Row &rowOf(SidebarSection section)
{
    return rows[int(section)];
}

} // namespace

QString rawValue(SidebarSection section)
{
    return QString::fromUtf16(rowOf(section).rawValue);
}

// Compares the whole string, case included, and returns nullopt for text that is in no row.
std::optional<SidebarSection> fromRawValue(QStringView raw)
{
    for (const Row &row : rows) {
        if (raw == QStringView(row.rawValue))
            return row.section;
    }
    return std::nullopt;
}

QString title(SidebarSection section)
{
    return QString::fromUtf16(rowOf(section).title);
}

QString iconName(SidebarSection section)
{
    return QString::fromUtf16(rowOf(section).iconName);
}

// BestMatch lists the same jobs status as NewJobs and differs in defaultSort. Sections that do not
// list jobs by status, Tracker among them, give nullopt.
std::optional<JobStatusFilter> statusFilter(SidebarSection section)
{
    switch (section) {
    case SidebarSection::NewJobs:
    case SidebarSection::BestMatch: return JobStatusFilter::New;
    case SidebarSection::CheckLater:
    case SidebarSection::Applying: return JobStatusFilter::CheckLater;
    case SidebarSection::Applied: return JobStatusFilter::Applied;
    case SidebarSection::NotInterested: return JobStatusFilter::NotInterested;
    default: return std::nullopt;
    }
}

JobSort defaultSort(SidebarSection section)
{
    return section == SidebarSection::BestMatch ? JobSort::Match : JobSort::Newest;
}

// Sections that share a number map to the one that holds it; others come back unchanged, counted
// or not, so callers must still check for a count.
SidebarSection canonicalCountSection(SidebarSection section)
{
    switch (section) {
    case SidebarSection::BestMatch: return SidebarSection::NewJobs;
    case SidebarSection::Applying: return SidebarSection::CheckLater;
    default: return section;
    }
}

// Resume and Preferences lead to the page of another section. This folding is separate from the
// one for counts: Applying passes through unchanged here.
SidebarSection canonicalDestination(SidebarSection section)
{
    switch (section) {
    case SidebarSection::Resume: return SidebarSection::Profile;
    case SidebarSection::Preferences: return SidebarSection::Settings;
    default: return section;
    }
}

// Holds only while the job sections come first in the enum and NotInterested is the last of them.
bool isJobSection(SidebarSection section)
{
    return int(section) <= int(SidebarSection::NotInterested);
}

const QList<SidebarSection> &allCases()
{
    // Built once, on the first call, from the table; callers share the list by reference.
    static const QList<SidebarSection> cases = [] {
        QList<SidebarSection> out;
        for (const Row &row : rows)
            out.append(row.section);
        return out;
    }();
    return cases;
}

// These are the keys of InboxFolderCounts' states. A folder added here also needs a jobFolder
// result if moves are to adjust it.
const QList<SidebarSection> &countedJobFolders()
{
    static const QList<SidebarSection> list{SidebarSection::NewJobs, SidebarSection::CheckLater,
                                            SidebarSection::Applied, SidebarSection::NotInterested};
    return list;
}

const QList<SidebarSection> &jobInboxItems()
{
    static const QList<SidebarSection> list{SidebarSection::NewJobs};
    return list;
}

const QList<SidebarSection> &jobPipelineItems()
{
    // Tracker is listed with the pipeline, though statusFilter gives it no filter and it has no
    // count.
    static const QList<SidebarSection> list{SidebarSection::CheckLater, SidebarSection::Applied, SidebarSection::Tracker};
    return list;
}

const QList<SidebarSection> &jobArchiveItems()
{
    static const QList<SidebarSection> list{SidebarSection::NotInterested};
    return list;
}

// Applying is absent: it has the same title, icon, filter and count as CheckLater and would appear
// as a second entry.
const QList<SidebarSection> &jobItems()
{
    static const QList<SidebarSection> list{SidebarSection::NewJobs, SidebarSection::BestMatch,
                                            SidebarSection::CheckLater, SidebarSection::Applied,
                                            SidebarSection::NotInterested};
    return list;
}

const QList<SidebarSection> &companyItems()
{
    static const QList<SidebarSection> list{SidebarSection::CompanyAll, SidebarSection::CompanyFavs};
    return list;
}

const QList<SidebarSection> &networkItems()
{
    static const QList<SidebarSection> list{SidebarSection::Network};
    return list;
}

const QList<SidebarSection> &accountItems()
{
    // Resume and Preferences are left out because canonicalDestination folds them into these two.
    static const QList<SidebarSection> list{SidebarSection::Profile, SidebarSection::Settings};
    return list;
}

SidebarSection jobFolder(std::optional<JobUserStatus> status)
{
    // A job without a status has not been triaged, so it belongs to NewJobs.
    if (!status)
        return SidebarSection::NewJobs;
    switch (*status) {
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater: return SidebarSection::CheckLater;
    case JobUserStatus::AppliedConfirmed: return SidebarSection::Applied;
    case JobUserStatus::NotInterested: return SidebarSection::NotInterested;
    }
    // The switch has no default, so a new status must get its own case: arriving here is undefined
    // behaviour, and the return after it is no fallback.
    Q_UNREACHABLE();
    return SidebarSection::NewJobs;
}

} // namespace SidebarSections
