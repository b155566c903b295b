#include "description/JobDescriptionState.h"

#include "description/DescriptionText.h"
#include "description/JobDescriptionTextFormatter.h"

namespace {

// True when a letter or digit is sure to survive into the plain text: outside every tag, in
// a run between white spaces (tags do not break a run: they are dropped, and what stood on
// either side joins) that holds no '&', so no entity, however nested, can take it in. False
// when unsure. A real description answers at its first word, where building the plain text
// of a long page costs milliseconds on the key that opens it.
bool surelyVisible(const QString &text)
{
    if (text.contains(u"<script", Qt::CaseInsensitive) || text.contains(u"<style", Qt::CaseInsensitive))
        return false;
    bool runHasEntity = false;
    bool runHasWord = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'<') {
            // As the tag pattern reads it: '<', at least one character, the first '>'.
            const qsizetype close = text.indexOf(u'>', at + 1);
            if (close > at + 1) {
                at = close;
                continue;
            }
        }
        if (c.isSpace()) {
            if (runHasWord && !runHasEntity)
                return true;
            runHasEntity = runHasWord = false;
        } else if (c == u'&') {
            runHasEntity = true;
        } else if (c.isLetterOrNumber()) {
            runHasWord = true;
        }
    }
    return runHasWord && !runHasEntity;
}

bool hasVisibleContent(const QString &text, bool isHTML)
{
    return surelyVisible(text)
        || !DescriptionText::trimWhitespace(JobDescriptionTextFormatter::htmlToPlainText(text, isHTML)).isEmpty();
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
