/*
 * Lets QML work with plain section names: a name is parsed to the enum, the shared section
 * functions are asked, and a string goes back. Nothing is stored, so the calls need no order. A
 * name that matches no section gives an empty title or icon name rather than an error, while the
 * group lists go the other way, from enum values to names.
 */
#include "sidebar/SidebarSectionCatalog.h"

#include "sidebar/SidebarSection.h"
#include "ui/Symbols.h"

#include <QHash>

namespace {

// Keeps the order of the given list.
QStringList sidebarRawValues(const QList<SidebarSection> &sections)
{
    QStringList out;
    for (SidebarSection section : sections)
        out.append(SidebarSections::rawValue(section));
    return out;
}

} // namespace

QString SidebarSectionCatalog::title(const QString &section)
{
    const auto parsed = SidebarSections::fromRawValue(section);
    return parsed ? SidebarSections::title(*parsed) : QString();
}

QString SidebarSectionCatalog::iconName(const QString &section)
{
    const auto parsed = SidebarSections::fromRawValue(section);
    return parsed ? SidebarSections::iconName(*parsed) : QString();
}

QString SidebarSectionCatalog::canonicalCountSection(const QString &section)
{
    // An unknown name comes back unchanged, not empty as in title(). "bestMatch" parses and folds
    // to "newJobs".
    const auto parsed = SidebarSections::fromRawValue(section);
    return parsed ? SidebarSections::rawValue(SidebarSections::canonicalCountSection(*parsed)) : section;
}

QString SidebarSectionCatalog::glyph(const QString &symbolName)
{
    return Symbols::glyph(symbolName);
}

QStringList SidebarSectionCatalog::jobInboxItems() { return sidebarRawValues(SidebarSections::jobInboxItems()); }
QStringList SidebarSectionCatalog::jobPipelineItems() { return sidebarRawValues(SidebarSections::jobPipelineItems()); }
QStringList SidebarSectionCatalog::jobArchiveItems() { return sidebarRawValues(SidebarSections::jobArchiveItems()); }
QStringList SidebarSectionCatalog::companyItems() { return sidebarRawValues(SidebarSections::companyItems()); }
QStringList SidebarSectionCatalog::networkItems() { return sidebarRawValues(SidebarSections::networkItems()); }
QStringList SidebarSectionCatalog::accountItems() { return sidebarRawValues(SidebarSections::accountItems()); }
