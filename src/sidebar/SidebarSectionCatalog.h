#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The sidebar's section vocabulary for QML: titles, icons, folding and the row groups, by
// raw value, so that screens never repeat the table of SidebarSection.
class SidebarSectionCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QStringList jobInboxItems READ jobInboxItems CONSTANT FINAL)
    Q_PROPERTY(QStringList jobPipelineItems READ jobPipelineItems CONSTANT FINAL)
    Q_PROPERTY(QStringList jobArchiveItems READ jobArchiveItems CONSTANT FINAL)
    Q_PROPERTY(QStringList companyItems READ companyItems CONSTANT FINAL)
    Q_PROPERTY(QStringList networkItems READ networkItems CONSTANT FINAL)
    Q_PROPERTY(QStringList accountItems READ accountItems CONSTANT FINAL)

public:
    using QObject::QObject;

    Q_INVOKABLE static QString title(const QString &section);
    Q_INVOKABLE static QString iconName(const QString &section);
    Q_INVOKABLE static QString canonicalCountSection(const QString &section);
    // The glyph of a symbol name, also for the few symbols only the sidebar draws.
    Q_INVOKABLE static QString glyph(const QString &symbolName);

    static QStringList jobInboxItems();
    static QStringList jobPipelineItems();
    static QStringList jobArchiveItems();
    static QStringList companyItems();
    static QStringList networkItems();
    static QStringList accountItems();
};
