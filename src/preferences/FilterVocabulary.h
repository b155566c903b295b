#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The filter vocabularies as the filter menus see them: options by server string and
// title, and the shared selection rules, so that screens and requests agree.
class FilterVocabulary : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // [{value, title}] in case order.
    Q_PROPERTY(QVariantList regions READ regions CONSTANT FINAL)
    // [{value, title, color}] in case order.
    Q_PROPERTY(QVariantList jobFunctions READ jobFunctions CONSTANT FINAL)
    // [{value, title}] in case order.
    Q_PROPERTY(QVariantList jobModalities READ jobModalities CONSTANT FINAL)
    Q_PROPERTY(QVariantList workArrangements READ workArrangements CONSTANT FINAL)
    Q_PROPERTY(QVariantList internshipLevels READ internshipLevels CONSTANT FINAL)
    Q_PROPERTY(QVariantList experienceRanges READ experienceRanges CONSTANT FINAL)
    Q_PROPERTY(QVariantList sponsorshipModes READ sponsorshipModes CONSTANT FINAL)
    // [{abbr, name}] in menu order.
    Q_PROPERTY(QVariantList usStates READ usStates CONSTANT FINAL)
    Q_PROPERTY(QVariantList canadaProvinces READ canadaProvinces CONSTANT FINAL)

public:
    explicit FilterVocabulary(QObject *parent = nullptr);

    QVariantList regions() const;
    QVariantList jobFunctions() const;
    QVariantList jobModalities() const;
    QVariantList workArrangements() const;
    QVariantList internshipLevels() const;
    QVariantList experienceRanges() const;
    QVariantList sponsorshipModes() const;
    QVariantList usStates() const;
    QVariantList canadaProvinces() const;

    // "All Regions", up to three names, or "A, B +n more"; unknown names are ignored.
    Q_INVOKABLE QString regionSummary(const QStringList &regions) const;
    // Empty for a text that names no role family.
    Q_INVOKABLE QString functionDisplayName(const QString &function) const;
    Q_INVOKABLE QStringList nextFunctions(const QStringList &current, const QString &clicked,
                                          const QStringList &catalogue) const;
    // The set form: entries of `current` missing from `catalogue` are dropped.
    Q_INVOKABLE QStringList nextFunctionSet(const QStringList &current, const QString &clicked,
                                            const QStringList &catalogue) const;
};
