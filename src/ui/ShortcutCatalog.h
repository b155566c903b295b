#pragma once

#include "ui/ShortcutDescriptor.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The one table of the application's keyboard shortcuts. Every key hint and every key
// binding takes its text and character from here, so the help, the hints and the handlers
// always agree. Data only: nothing here handles a key.
class ShortcutCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList all READ allValues CONSTANT FINAL)
    Q_PROPERTY(QStringList categories READ categoryValues CONSTANT FINAL)
    Q_PROPERTY(QString triageKeysText READ triageKeysText CONSTANT FINAL)
public:
    using QObject::QObject;

    static const ShortcutDescriptor &markApplied();
    static const ShortcutDescriptor &checkLater();
    static const ShortcutDescriptor &notInterested();
    static const ShortcutDescriptor &undo();
    static const ShortcutDescriptor &openOriginal();
    static const ShortcutDescriptor &previousJob();
    static const ShortcutDescriptor &nextJob();
    static const ShortcutDescriptor &commandPalette();
    static const ShortcutDescriptor &copilot();
    static const ShortcutDescriptor &showPellora();
    static const ShortcutDescriptor &favoriteCompanies();
    static const ShortcutDescriptor &bestMatch();

    // Every entry in help order, the named ones among them.
    static const QList<ShortcutDescriptor> &all();
    static QList<ShortcutDescriptor> shortcuts(ShortcutDescriptor::Category category);
    // The triage keys as the getting-started copy quotes them: "A, S, D".
    static QString triageKeysText();

    // QML: entries as maps (see ShortcutDescriptor::toVariantMap).
    Q_INVOKABLE static QVariantList shortcutsIn(const QString &categoryRawValue);
    // The `keys` text and the input key of a named entry by its id; empty when unknown.
    Q_INVOKABLE static QString keysText(const QString &id);
    Q_INVOKABLE static QString inputKey(const QString &id);
    // A key sequence QML's Shortcut accepts for a Ctrl entry ("Ctrl+K"); empty otherwise.
    Q_INVOKABLE static QString sequence(const QString &id);

private:
    static QVariantList allValues();
    static QStringList categoryValues();
};
