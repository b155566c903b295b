#include "preferences/FilterVocabulary.h"

#include "preferences/BrowseFunctionToggle.h"
#include "jobs/LocationRegion.h"

#include <QVariantMap>

namespace {

QList<JobFunction> functionsOf(const QStringList &raws)
{
    QList<JobFunction> out;
    for (const QString &raw : raws) {
        if (const auto function = JobFunctions::fromRawValue(raw))
            out.append(*function);
    }
    return out;
}

} // namespace

FilterVocabulary::FilterVocabulary(QObject *parent) : QObject(parent) {}

QVariantList FilterVocabulary::regions() const
{
    QVariantList out;
    for (LocationRegion region : LocationRegions::allCases()) {
        out.append(QVariantMap{{QStringLiteral("value"), LocationRegions::rawValue(region)},
                               {QStringLiteral("title"), LocationRegions::displayName(region)}});
    }
    return out;
}

QVariantList FilterVocabulary::jobFunctions() const
{
    QVariantList out;
    for (JobFunction function : JobFunctions::allCases()) {
        out.append(QVariantMap{{QStringLiteral("value"), JobFunctions::rawValue(function)},
                               {QStringLiteral("title"), JobFunctions::displayName(function)},
                               {QStringLiteral("color"), JobFunctions::color(function)}});
    }
    return out;
}

QString FilterVocabulary::regionSummary(const QStringList &regions) const
{
    LocationRegionSet set;
    for (const QString &raw : regions) {
        if (const auto region = LocationRegions::fromRawValue(raw))
            set.insert(*region);
    }
    return LocationRegions::browseDisplaySummary(set);
}

QString FilterVocabulary::functionDisplayName(const QString &function) const
{
    const auto value = JobFunctions::fromRawValue(function);
    return value ? JobFunctions::displayName(*value) : QString();
}

QStringList FilterVocabulary::nextFunctions(const QStringList &current, const QString &clicked,
                                            const QStringList &catalogue) const
{
    return BrowseFunctionToggle::next(current, clicked, catalogue);
}

QStringList FilterVocabulary::nextFunctionSet(const QStringList &current, const QString &clicked,
                                              const QStringList &catalogue) const
{
    const auto function = JobFunctions::fromRawValue(clicked);
    if (!function)
        return current;
    const QList<JobFunction> selected = functionsOf(current);
    const QSet<JobFunction> next = BrowseFunctionToggle::nextSet(QSet<JobFunction>(selected.cbegin(), selected.cend()),
                                                                 *function, functionsOf(catalogue));
    QStringList out;
    for (JobFunction f : JobFunctions::allCases()) {
        if (next.contains(f))
            out.append(JobFunctions::rawValue(f));
    }
    return out;
}
