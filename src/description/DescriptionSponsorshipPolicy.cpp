/*
 * Decides whether the sponsorship analysis is shown and how its source is captioned. Both
 * decisions compare the classifier only after normalizedClassifier has folded its case and
 * separators, so differently punctuated spellings of one name get the same answer.
 */
#include "description/DescriptionSponsorshipPolicy.h"

#include "description/JobDescriptionState.h"

#include <QStringList>

namespace DescriptionSponsorshipPolicy {

std::optional<QString> normalizedClassifier(const std::optional<QString> &classifier)
{
    if (!classifier)
        return std::nullopt;
    QStringList pieces;
    QString piece;
    for (const QChar c : classifier->toLower()) {
        if (c.isLetterOrNumber()) {
            piece.append(c);
        } else if (!piece.isEmpty()) {
            // The emptiness test above keeps runs of separators from adding empty pieces:
            // "ats--form" gives "ats_form".
            pieces.append(piece);
            piece.clear();
        }
    }
    // The last piece has no separator after it to flush it.
    if (!piece.isEmpty())
        pieces.append(piece);
    // A classifier without letters or digits gives a present but empty string.
    return pieces.join(u'_');
}

bool isApplicationFormClassifier(const std::optional<QString> &classifier)
{
    const auto normalized = normalizedClassifier(classifier);
    return normalized == u"application_form"_qs || normalized == u"ats_application_form"_qs;
}

bool shouldShow(const JobDescriptionState &descriptionState, const std::optional<QString> &classifier,
                bool isCurrentListingFallback)
{
    return isApplicationFormClassifier(classifier) || descriptionState.showsDerivedAnalysis(isCurrentListingFallback);
}

QString sourceLabel(const std::optional<QString> &classifier)
{
    const auto normalized = normalizedClassifier(classifier);
    if (normalized == u"llm"_qs)
        return u"AI-analyzed"_qs;
    if (normalized == u"reused"_qs)
        return u"Based on previous posting"_qs;
    if (normalized == u"application_form"_qs)
        return u"Reported in application form"_qs;
    if (normalized == u"ats_application_form"_qs)
        return u"Reported in ATS application form"_qs;
    // An absent classifier and an unlisted one both end here.
    return u"Extracted from description"_qs;
}

} // namespace DescriptionSponsorshipPolicy
