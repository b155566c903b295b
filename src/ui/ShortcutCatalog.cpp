/*
 * Defines the keyboard shortcuts in one place and answers lookups over them. Named accessors build
 * their descriptor on first use and return a reference to it; all() copies those and three entries
 * of its own into one fixed list. Category filters, id lookups and the lists for QML all read that
 * list, so an entry left out of it cannot be found by id. In a descriptor, keys is the text with
 * its modifiers and inputKey the bare character, which sequence() combines for the Ctrl shortcuts.
 */
#include "ui/ShortcutCatalog.h"

namespace {

using Category = ShortcutDescriptor::Category;

// Pass std::nullopt as inputKey for a key with no single character to match; inputKey() and
// sequence() then return an empty string for that id.
ShortcutDescriptor make(const char *id, const char *title, const char *detail, const QString &keys,
                        Category category, std::optional<QChar> inputKey)
{
    return {QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(detail), keys, category, inputKey};
}

// On Linux the palette, co-pilot and window keys take Ctrl where the Mac takes Command.
const QString ctrl = QStringLiteral("Ctrl+");
// Starts with the same "Ctrl+" as the plain prefix, which is what sequence() tests for, so both
// kinds pass. The two strings are set during static initialisation, so descriptors built from them
// must not be requested earlier than that.
const QString ctrlShift = QStringLiteral("Ctrl+Shift+");

} // namespace

const ShortcutDescriptor &ShortcutCatalog::markApplied()
{
    // A bare letter has an input key but no Ctrl prefix: inputKey("mark-applied") gives "a", while
    // sequence("mark-applied") is empty.
    static const auto d = make("mark-applied", "Mark applied", "Move the selected job to Applied.", QStringLiteral("A"),
                               Category::Triage, QChar(u'a'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::checkLater()
{
    static const auto d = make("check-later", "Check later", "Save the selected job for another pass.",
                               QStringLiteral("S"), Category::Triage, QChar(u's'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::notInterested()
{
    static const auto d = make("not-interested", "Not interested", "Remove the selected job from your active list.",
                               QStringLiteral("D"), Category::Triage, QChar(u'd'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::undo()
{
    static const auto d = make("undo", "Undo last action", "Restore the last job you moved.", QStringLiteral("Z"),
                               Category::Triage, QChar(u'z'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::openOriginal()
{
    static const auto d = make("open-original", "Open original job", "Open the job posting in your browser.",
                               QStringLiteral("O"), Category::Navigation, QChar(u'o'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::previousJob()
{
    // An arrow has a symbol to show but no character to match, hence no input key.
    static const auto d = make("previous-job", "Previous job", "Move up through the current job list.",
                               QStringLiteral("\u2191"), Category::Navigation, std::nullopt);
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::nextJob()
{
    static const auto d = make("next-job", "Next job", "Move down through the current job list.",
                               QStringLiteral("\u2193"), Category::Navigation, std::nullopt);
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::commandPalette()
{
    // The last character of keys must be the one inputKey stands for, here K and k, since
    // sequence() replaces the former with the latter.
    static const auto d = make("command-palette", "Search commands", "Open the command palette.", ctrl + u'K',
                               Category::Workspace, QChar(u'k'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::copilot()
{
    static const auto d = make("copilot", "Open co-pilot", "Open or close the Pellora co-pilot when available.",
                               ctrl + u'J', Category::Workspace, QChar(u'j'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::showPellora()
{
    static const auto d = make("show-pellora", "Show Pellora", "Bring the main Pellora window forward.", ctrl + u'0',
                               Category::Workspace, QChar(u'0'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::favoriteCompanies()
{
    // Shift appears in keys alone; the input key stays a lower-case f, so code matching on it must
    // check the modifiers separately.
    static const auto d = make("favorite-companies", "Favorite-company filter",
                               "Filter the current job list to favorite companies.", ctrlShift + u'F',
                               Category::Workspace, QChar(u'f'));
    return d;
}

const ShortcutDescriptor &ShortcutCatalog::bestMatch()
{
    static const auto d = make("best-match", "Best Match sorting", "Toggle Best Match sorting in New Jobs.",
                               ctrlShift + u'M', Category::Workspace, QChar(u'm'));
    return d;
}

const QList<ShortcutDescriptor> &ShortcutCatalog::all()
{
    // Order matters: lookups return the first match, so ids must be unique, and filtered lists
    // keep this sequence. Entries stand grouped as Triage, Navigation, then Workspace. The three
    // made inline have no accessor and are reached through the list. None of them has an input
    // key, so "go-back" yields no sequence() even though its keys start with Ctrl.
    static const QList<ShortcutDescriptor> entries{
        markApplied(),
        checkLater(),
        notInterested(),
        undo(),
        openOriginal(),
        previousJob(),
        nextJob(),
        make("open-selection", "Open selection", "Open the selected row.", QStringLiteral("Return"),
             Category::Navigation, std::nullopt),
        make("go-back", "Go back", "Return to the previous company view.", ctrl + u'[', Category::Navigation,
             std::nullopt),
        commandPalette(),
        copilot(),
        showPellora(),
        favoriteCompanies(),
        bestMatch(),
        make("dismiss", "Close the current surface", "Dismiss an open panel, popover, or search surface.",
             QStringLiteral("Esc"), Category::Workspace, std::nullopt),
    };
    return entries;
}

QList<ShortcutDescriptor> ShortcutCatalog::shortcuts(ShortcutDescriptor::Category category)
{
    QList<ShortcutDescriptor> matching;
    for (const ShortcutDescriptor &descriptor : all()) {
        if (descriptor.category == category)
            matching.append(descriptor);
    }
    return matching;
}

QString ShortcutCatalog::triageKeysText()
{
    // Gives "A, S, D". Undo is in the Triage category as well but is not part of this text.
    return QStringList{markApplied().keys, checkLater().keys, notInterested().keys}.join(QStringLiteral(", "));
}

QVariantList ShortcutCatalog::shortcutsIn(const QString &categoryRawValue)
{
    QVariantList values;
    // An unrecognised category name gives an empty list, not an error.
    if (const auto category = ShortcutDescriptor::categoryFrom(categoryRawValue)) {
        for (const ShortcutDescriptor &descriptor : shortcuts(*category))
            values.append(descriptor.toVariantMap());
    }
    return values;
}

namespace {
const ShortcutDescriptor *findDescriptor(const QString &id)
{
    for (const ShortcutDescriptor &descriptor : ShortcutCatalog::all()) {
        // The pointer stays valid after return because all() hands out a static list that is never
        // changed. The comparison is case-sensitive.
        if (descriptor.id == id)
            return &descriptor;
    }
    return nullptr;
}
} // namespace

QString ShortcutCatalog::keysText(const QString &id)
{
    const ShortcutDescriptor *descriptor = findDescriptor(id);
    return descriptor ? descriptor->keys : QString();
}

QString ShortcutCatalog::inputKey(const QString &id)
{
    const ShortcutDescriptor *descriptor = findDescriptor(id);
    // Empty both for an unknown id and for an entry without an input key, so callers cannot tell
    // the two apart.
    return descriptor && descriptor->inputKey ? QString(*descriptor->inputKey) : QString();
}

QString ShortcutCatalog::sequence(const QString &id)
{
    const ShortcutDescriptor *descriptor = findDescriptor(id);
    // Bare keys such as "A" are turned away here along with unknown ids, so a result always
    // carries Ctrl.
    if (!descriptor || !descriptor->inputKey || !descriptor->keys.startsWith(ctrl))
        return {};
    // Drops the last character and puts the upper-cased input key in its place: "Ctrl+Shift+F" has
    // 12 characters, the first 11 are "Ctrl+Shift+", and f becomes F. A digit is unchanged by
    // toUpper(), so "Ctrl+0" stays as it is. This holds for one-character key names; "Ctrl+Tab"
    // would keep "Ctrl+Ta".
    return descriptor->keys.left(descriptor->keys.size() - 1) + descriptor->inputKey->toUpper();
}

QVariantList ShortcutCatalog::allValues()
{
    QVariantList values;
    for (const ShortcutDescriptor &descriptor : all())
        values.append(descriptor.toVariantMap());
    return values;
}

QStringList ShortcutCatalog::categoryValues()
{
    QStringList values;
    for (ShortcutDescriptor::Category category : ShortcutDescriptor::allCategories())
        values.append(ShortcutDescriptor::rawValue(category));
    return values;
}
