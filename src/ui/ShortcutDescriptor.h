#pragma once

#include <QChar>
#include <QString>
#include <QVariantMap>
#include <optional>

// One keyboard shortcut as the help lists it and the key handlers bind it. `keys` is the
// text shown to the user and is never parsed; `inputKey` is the character, without
// modifiers, that a handler compares a typed key with (none for arrows, Return, Esc and
// entries that are only documented).
struct ShortcutDescriptor
{
    enum class Category { Triage, Navigation, Workspace };

    QString id;
    QString title;
    QString detail;
    QString keys;
    Category category = Category::Triage;
    std::optional<QChar> inputKey;

    bool operator==(const ShortcutDescriptor &) const = default;

    // Only for descriptors that carry an input key; asking one without is a programming
    // error and stops the process.
    QChar requiredInputKey() const;
    QString normalizedInput() const;

    static QString rawValue(Category category);
    static std::optional<Category> categoryFrom(const QString &rawValue);
    static const QList<Category> &allCategories();

    // The fields QML reads: id, title, detail, keys, category (its raw value), inputKey.
    QVariantMap toVariantMap() const;
};
