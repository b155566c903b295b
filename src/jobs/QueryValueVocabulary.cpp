/*
 * Checks query values against the enums' own parsers and the state and province code sets. The
 * is... functions judge a single value, while the list functions filter through keep. Nothing is
 * rewritten: a value that passes keeps its original spelling, even where the check itself trimmed
 * it or changed its case.
 */
#include "jobs/QueryValueVocabulary.h"

#include "jobs/ExperienceRange.h"
#include "jobs/InternshipLevel.h"
#include "jobs/JobModality.h"
#include "jobs/JobSort.h"
#include "jobs/JobWorkArrangement.h"
#include "jobs/LocationFilter.h"
#include "jobs/LocationRegion.h"

#include <functional>

namespace QueryValueVocabulary {

namespace {

// Preserves order and duplicates; an empty result can mean an empty input or that nothing was
// known.
QStringList keep(const QStringList &values, const std::function<bool(const QString &)> &known)
{
    QStringList out;
    for (const QString &value : values) {
        if (known(value))
            out.append(value);
    }
    return out;
}

bool isRegion(const QString &piece) { return LocationRegions::fromRawValue(piece.trimmed().toLower()).has_value(); }

} // namespace

// Stricter than LocationRegions::browseDefaults, which skips unknown pieces: here "us,mars" fails
// as a whole.
bool isLocation(const QString &value)
{
    const QString lowered = value.trimmed().toLower();
    if (lowered.isEmpty() || LocationFilters::fromRawValue(lowered))
        return true;
    const QStringList pieces = lowered.split(u',', Qt::SkipEmptyParts);
    // The emptiness test matters for a text such as ",": it splits into no pieces, and all_of over
    // none would be true.
    return !pieces.isEmpty() && std::all_of(pieces.cbegin(), pieces.cend(), isRegion);
}

bool isModality(const QString &value) { return JobModalities::fromRawValue(value).has_value(); }

bool isStatus(const QString &value)
{
    // Includes the legacy "applying" beside the current statuses; the match is exact.
    static const QStringList statuses{QStringLiteral("new"), QStringLiteral("check_later"),
                                      QStringLiteral("applying"), QStringLiteral("applied_confirmed"),
                                      QStringLiteral("not_interested")};
    return statuses.contains(value);
}

bool isSort(const QString &value) { return JobSorts::fromRawValue(value).has_value(); }

QStringList internshipLevels(const QStringList &values)
{
    return keep(values, [](const QString &v) { return InternshipLevels::fromRawValue(v.trimmed().toLower()).has_value(); });
}

QStringList experienceRanges(const QStringList &values)
{
    // Trims but does not lower-case, unlike the internship levels above.
    return keep(values, [](const QString &v) { return ExperienceRanges::fromRawValue(v.trimmed()).has_value(); });
}

QStringList workArrangements(const QStringList &normalized)
{
    return keep(normalized, [](const QString &v) { return JobWorkArrangements::fromRawValue(v).has_value(); });
}

QStringList usStates(const QStringList &normalized)
{
    return keep(normalized, [](const QString &v) {
        const QString code = v.toUpper();
        // "remote" is accepted beside the state codes. The code set is upper case, so only the
        // compared copy is raised and "ca" is returned as "ca".
        return code == u"REMOTE" || LocationRegions::usStateCodes().contains(code);
    });
}

QStringList caProvinces(const QStringList &normalized)
{
    return keep(normalized, [](const QString &v) { return LocationRegions::canadaProvinceCodes().contains(v.toUpper()); });
}

} // namespace QueryValueVocabulary
