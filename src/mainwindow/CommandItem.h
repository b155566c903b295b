#pragma once

#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <optional>

// One command of the palette. Only the title is searched; the shortcut is a hint shown as
// a key cap and binds nothing.
struct CommandItem
{
    QUuid id = QUuid::createUuid();
    QString title;
    std::optional<QString> subtitle;
    QString iconName;
    std::optional<QString> shortcut;
    std::function<void()> action;

    // id, title, subtitle, iconName, shortcut (absent ones as empty text).
    QVariantMap toVariantMap() const
    {
        return {
            {QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle.value_or(QString())},
            {QStringLiteral("iconName"), iconName},
            {QStringLiteral("shortcut"), shortcut.value_or(QString())},
        };
    }
};
