#include "sidebar/SidebarSectionCatalog.h"

#include "sidebar/SidebarSection.h"
#include "ui/Symbols.h"

#include <QHash>

namespace {

QStringList sidebarRawValues(const QList<SidebarSection> &sections)
{
    QStringList out;
    for (SidebarSection section : sections)
        out.append(SidebarSections::rawValue(section));
    return out;
}

// Material Icons stand-ins for the symbols the shared table does not carry.
const QHash<QString, char32_t> &sidebarOnlyGlyphs()
{
    static const QHash<QString, char32_t> glyphs{
        {QStringLiteral("tray.full"), 0xe168},          // move_to_inbox
        {QStringLiteral("checkmark.circle"), 0xe92d},   // check_circle_outline
        {QStringLiteral("person.crop.circle"), 0xe853}, // account_circle
        {QStringLiteral("keyboard"), 0xe312},           // keyboard
        {QStringLiteral("square.grid.2x2"), 0xe871},    // dashboard
    };
    return glyphs;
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
    const auto parsed = SidebarSections::fromRawValue(section);
    return parsed ? SidebarSections::rawValue(SidebarSections::canonicalCountSection(*parsed)) : section;
}

QString SidebarSectionCatalog::glyph(const QString &symbolName)
{
    const auto own = sidebarOnlyGlyphs().constFind(symbolName);
    if (own != sidebarOnlyGlyphs().constEnd()) {
        const char32_t codepoint = own.value();
        return QString::fromUcs4(&codepoint, 1);
    }
    return Symbols::glyph(symbolName);
}

QStringList SidebarSectionCatalog::jobInboxItems() { return sidebarRawValues(SidebarSections::jobInboxItems()); }
QStringList SidebarSectionCatalog::jobPipelineItems() { return sidebarRawValues(SidebarSections::jobPipelineItems()); }
QStringList SidebarSectionCatalog::jobArchiveItems() { return sidebarRawValues(SidebarSections::jobArchiveItems()); }
QStringList SidebarSectionCatalog::companyItems() { return sidebarRawValues(SidebarSections::companyItems()); }
QStringList SidebarSectionCatalog::networkItems() { return sidebarRawValues(SidebarSections::networkItems()); }
QStringList SidebarSectionCatalog::accountItems() { return sidebarRawValues(SidebarSections::accountItems()); }
