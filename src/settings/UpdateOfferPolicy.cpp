/*
 * Orders build strings and makes the version label, keeping no state; the engine uses the same
 * comparison to pick the newest item and to test it against the installed build.
 */
#include "settings/UpdateOfferPolicy.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The run of digits starting at `at`, without its leading zeros; `at` moves past it.
QStringView digitRun(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    QStringView run = text.mid(start, at - start);
    // One digit stays, so "000" gives "0".
    while (run.size() > 1 && run.front() == u'0')
        run = run.sliced(1);
    return run;
}

} // namespace

int UpdateOfferPolicy::compareNumerically(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // "1.10" against "1.9": the "1" and the dot match, then "10" is longer than "9", so the first
    // is later. Runs are compared as text, so a number of any length cannot overflow.
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const QStringView left = digitRun(a, i);
            const QStringView right = digitRun(b, j);
            // Without leading zeros, the longer run is the larger number.
            if (left.size() != right.size())
                return left.size() < right.size() ? -1 : 1;
            if (const int order = left.compare(right); order != 0)
                return order < 0 ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // The text with something left over is later: "1.2.1" follows "1.2", while "1.02" equals
    // "1.2".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool UpdateOfferPolicy::isNewer(const QString &offeredBuild, const std::optional<QString> &installedBuild)
{
    if (!installedBuild || installedBuild->isEmpty())
        return true;
    return compareNumerically(offeredBuild, *installedBuild) > 0;
}

QString UpdateOfferPolicy::displayLabel(const QString &shortVersion, const QString &build)
{
    QString version = shortVersion;
    const QString ending = u'.' + build;
    if (version.size() > ending.size() && version.endsWith(ending))
        version.chop(ending.size());
    if (!build.isEmpty() && build != version)
        return version + QStringLiteral(" (") + build + u')';
    return version;
}
