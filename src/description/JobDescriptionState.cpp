#include "description/JobDescriptionState.h"

#include "description/DescriptionText.h"
#include "description/JobDescriptionTextFormatter.h"

namespace {

bool hasVisibleContent(const QString &text, bool isHTML)
{
    return !DescriptionText::trimWhitespace(JobDescriptionTextFormatter::htmlToPlainText(text, isHTML)).isEmpty();
}

bool hasText(const std::optional<QString> &text)
{
    return text && !DescriptionText::trimWhitespace(*text).isEmpty();
}

} // namespace

JobDescriptionState JobDescriptionState::available(QString content, bool isHTML)
{
    JobDescriptionState state(Kind::Available);
    state.m_content = std::move(content);
    state.m_isHTML = isHTML;
    return state;
}

JobDescriptionState JobDescriptionState::resolve(const std::optional<QString> &description,
                                                 const std::optional<QString> &descriptionHTML)
{
    if (hasText(descriptionHTML) && hasVisibleContent(*descriptionHTML, true))
        return available(*descriptionHTML, true);
    if (hasText(description)) {
        const bool isHTML = JobDescriptionTextFormatter::looksLikeHTML(*description);
        if (hasVisibleContent(*description, isHTML))
            return available(*description, isHTML);
    }
    return unavailable();
}

std::optional<QString> JobDescriptionState::content() const
{
    if (m_kind != Kind::Available)
        return std::nullopt;
    return m_content;
}

bool JobDescriptionState::showsDerivedAnalysis(bool isCurrentListingFallback) const
{
    return m_kind == Kind::Available && !isCurrentListingFallback;
}
