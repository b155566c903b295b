/*
 * Turns shortcut descriptors into the forms that handlers and QML use. Categories travel as text:
 * rawValue writes it, and categoryFrom reads it back by trying allCategories in turn.
 */
#include "ui/ShortcutDescriptor.h"

#include <QtGlobal>

QChar ShortcutDescriptor::requiredInputKey() const
{
    // Past this check the optional holds a value, so the dereference below is defined.
    if (!inputKey)
        qFatal("Shortcut \"%s\" has no input key", qPrintable(id));
    return *inputKey;
}

// Lower case lets one comparison cover both cases: 'S' gives "s", so the typed text must be
// lowered too.
QString ShortcutDescriptor::normalizedInput() const
{
    return QString(requiredInputKey()).toLower();
}

QString ShortcutDescriptor::rawValue(Category category)
{
    switch (category) {
    case Category::Triage:
        return QStringLiteral("Triage");
    case Category::Navigation:
        return QStringLiteral("Navigation");
    case Category::Workspace:
        return QStringLiteral("Workspace");
    }
    return {};
}

std::optional<ShortcutDescriptor::Category> ShortcutDescriptor::categoryFrom(const QString &rawValue)
{
    // The match is exact: "triage" finds nothing. A category missing from allCategories is never
    // found here.
    for (Category candidate : allCategories()) {
        if (ShortcutDescriptor::rawValue(candidate) == rawValue)
            return candidate;
    }
    return std::nullopt;
}

const QList<ShortcutDescriptor::Category> &ShortcutDescriptor::allCategories()
{
    static const QList<Category> categories{Category::Triage, Category::Navigation, Category::Workspace};
    return categories;
}

QVariantMap ShortcutDescriptor::toVariantMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("keys"), keys},
        {QStringLiteral("category"), rawValue(category)},
        {QStringLiteral("inputKey"), inputKey ? QString(*inputKey) : QString()},
    };
}
