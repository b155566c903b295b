/*
 * Works out the choice a click leads to, on server strings; the enum version translates to
 * strings, runs the same rule and translates back, so both stay in step.
 */
#include "preferences/BrowseFunctionToggle.h"

namespace {

bool sameMembers(const QStringList &a, const QStringList &b)
{
    return QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

} // namespace

namespace BrowseFunctionToggle {

QStringList next(const QStringList &current, const QString &clicked, const QStringList &catalogue)
{
    if (current.isEmpty() || sameMembers(current, catalogue))
        return {clicked};
    if (current.contains(clicked)) {
        // Removing the last family leaves the empty list, so [A] clicked on A goes back to every
        // family.
        QStringList out = current;
        out.removeAll(clicked);
        return out;
    }
    QStringList out = current;
    out.append(clicked);
    return sameMembers(out, catalogue) ? QStringList{} : out;
}

QSet<JobFunction> nextSet(const QSet<JobFunction> &current, JobFunction clicked, const QList<JobFunction> &catalogue)
{
    QStringList catalogueValues;
    QStringList currentValues;
    // Walking the catalogue rather than the set gives a fixed order and leaves out families it
    // doesn't list.
    for (JobFunction function : catalogue) {
        catalogueValues.append(JobFunctions::rawValue(function));
        if (current.contains(function))
            currentValues.append(JobFunctions::rawValue(function));
    }
    QSet<JobFunction> out;
    for (const QString &raw : next(currentValues, JobFunctions::rawValue(clicked), catalogueValues)) {
        if (const auto function = JobFunctions::fromRawValue(raw))
            out.insert(*function);
    }
    return out;
}

} // namespace BrowseFunctionToggle
