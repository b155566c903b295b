// The pasted company list's bounds. Beyond not crashing: never more than 50 names or
// 5,000 characters as the user sees them, every name a run of whole characters of the
// paste in paste order, and bounding the bounded text again changes nothing.
#include "onboardingfavorites/BoundedBulkCompanyInput.h"
#include "fuzz/FuzzInput.h"

#include <QTextBoundaryFinder>

namespace {

QList<qsizetype> graphemeBoundaries(const QString &text)
{
    QList<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        boundaries.append(finder.position());
    return boundaries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString pasted = FuzzInput::text(data, size);
    const BoundedBulkCompanyInput bounded = BoundedBulkCompanyInput::from(pasted);
    if (bounded.names.size() > BoundedBulkCompanyInput::maximumNames)
        std::abort();
    if (graphemeBoundaries(bounded.text).size() - 1 > BoundedBulkCompanyInput::maximumCharacters)
        std::abort();
    if (bounded.text != bounded.names.join(QLatin1Char('\n')))
        std::abort();

    const QList<qsizetype> boundaries = graphemeBoundaries(pasted);
    qsizetype cursor = 0;
    for (const QString &name : bounded.names) {
        const qsizetype at = pasted.indexOf(name, cursor);
        if (name.isEmpty() || at < 0 || !boundaries.contains(at) || !boundaries.contains(at + name.size()))
            std::abort();
        cursor = at + name.size();
    }

    if (BoundedBulkCompanyInput::from(bounded.text).names != bounded.names)
        std::abort();
    return 0;
}
