#include "voice/VoiceCompanyNames.h"

#include "voice/VoiceSummaryResponse.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// \b and \s must know non-ASCII letters and spaces, or "Café" would end mid-word.
QRegularExpression companyPattern(const char *pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

const QHash<QString, QString> &speechCorrections()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("paypal"), QStringLiteral("PayPal")},
        {QStringLiteral("paypall"), QStringLiteral("PayPal")},
        {QStringLiteral("paypals"), QStringLiteral("PayPal")},
        {QStringLiteral("stripe"), QStringLiteral("Stripe")},
        {QStringLiteral("stripes"), QStringLiteral("Stripe")},
        {QStringLiteral("anthropik"), QStringLiteral("Anthropic")},
        {QStringLiteral("anthropic"), QStringLiteral("Anthropic")},
        {QStringLiteral("anthropics"), QStringLiteral("Anthropic")},
        {QStringLiteral("anthropicai"), QStringLiteral("Anthropic")},
        {QStringLiteral("anthropica"), QStringLiteral("Anthropic")},
        {QStringLiteral("elecanthropica"), QStringLiteral("Anthropic")},
        {QStringLiteral("elanthropica"), QStringLiteral("Anthropic")},
    };
    return table;
}

struct KnownName
{
    const char16_t *needle;
    const char16_t *name;
};

// Order matters: names come back in this order, and one mention may hit several needles.
constexpr KnownName knownTranscriptCompanyNames[] = {
    {u"paypal", u"PayPal"},       {u"paypall", u"PayPal"},       {u"paypals", u"PayPal"},
    {u"stripe", u"Stripe"},       {u"stripes", u"Stripe"},       {u"anthropic", u"Anthropic"},
    {u"anthropics", u"Anthropic"}, {u"anthropik", u"Anthropic"},
};

bool isStopWord(const QString &key)
{
    static const QSet<QString> words{"actually", "no",   "none",     "nothing", "now",  "today",
                                     "later",    "thatsit", "thatisit", "nope",    "wait", "you"};
    return words.contains(key);
}

const QStringList &companyStatementMarkers()
{
    static const QStringList markers{
        "favorite companies are", "favorite companies", "dream companies are",    "dream companies",
        "target companies are",   "target companies",   "companies i would love", "companies i'd love",
        "companies i like are",   "companies i like",   "companies are",          "companies include",
        "specific companies are", "specific companies", "watch for",
    };
    return markers;
}

QString textBefore(const QString &text, const QRegularExpressionMatch &match)
{
    return text.left(match.capturedStart());
}

QString textAfter(const QString &text, const QRegularExpressionMatch &match)
{
    return text.mid(match.capturedEnd());
}

// What follows the first case-insensitive occurrence of needle, or none.
std::optional<QString> textAfterPlain(const QString &text, QStringView needle)
{
    const qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return text.mid(at + needle.size());
}

QString trimmedOf(const QString &text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool containsAny(const QString &text, std::initializer_list<const char16_t *> phrases)
{
    const QString lower = text.toLower();
    for (const char16_t *phrase : phrases) {
        if (lower.contains(QStringView(phrase)))
            return true;
    }
    return false;
}

QString foldedText(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        if (!QChar::isMark(c))
            folded.append(QString::fromUcs4(&c, 1));
    }
    return folded.toCaseFolded();
}

QSet<QString> comparisonKeys(const QStringList &names)
{
    QSet<QString> keys;
    for (const QString &name : names)
        keys.insert(VoiceCompanyNames::comparisonKey(name));
    return keys;
}

QStringList withoutKeys(const QStringList &names, const QSet<QString> &keys)
{
    QStringList kept;
    for (const QString &name : names) {
        if (!keys.contains(VoiceCompanyNames::comparisonKey(name)))
            kept.append(name);
    }
    return kept;
}

} // namespace

QString VoiceCompanyNames::comparisonKey(const QString &name)
{
    return foldedText(name.trimmed());
}

QStringList VoiceCompanyNames::normalizedDreamCompanyNames(const QStringList &names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString key = comparisonKey(trimmed);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(trimmed);
    }
    return result;
}

QString VoiceCompanyNames::voiceCompanySpeechCorrectionKey(const QString &text)
{
    static const QRegularExpression scheme = companyPattern("^https?://");
    static const QRegularExpression www = companyPattern("^www\\.");
    QString lowered = text.toLower();
    lowered.remove(scheme);
    lowered.remove(www);
    const QString folded = foldedText(trimmedOf(lowered, u"/ "));
    QString key;
    key.reserve(folded.size());
    for (const char32_t c : folded.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            key.append(QString::fromUcs4(&c, 1));
    }
    return key;
}

QString VoiceCompanyNames::correctedVoiceCompanySearchQuery(const QString &name)
{
    const QString trimmed = name.trimmed();
    return speechCorrections().value(voiceCompanySpeechCorrectionKey(trimmed), trimmed);
}

QStringList VoiceCompanyNames::knownCompanyNamesMentioned(const QString &text)
{
    const QString key = voiceCompanySpeechCorrectionKey(text);
    QStringList names;
    for (const KnownName &known : knownTranscriptCompanyNames) {
        if (key.contains(QStringView(known.needle)))
            names.append(QString::fromUtf16(known.name));
    }
    return names;
}

std::optional<QString> VoiceCompanyNames::cleanedTranscriptCompanyName(const QString &piece)
{
    static const QRegularExpression leadingFiller = companyPattern(
        "(?i)^(also|and|or|maybe|probably|like|such as|including|include|companies|company|are|is|please|watch|for|me|"
        "my|the|a|an)\\s+");
    static const QRegularExpression trailingFiller =
        companyPattern("(?i)\\s+(please|for me|for us|jobs|roles|opportunities)$");
    static const QRegularExpression whitespace = companyPattern("\\s+");

    QString name = trimmedOf(piece.trimmed(), u"'\"()[]{}:");
    name.remove(leadingFiller);
    name.remove(trailingFiller);
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;

    const QString key = voiceCompanySpeechCorrectionKey(name);
    if (const auto corrected = speechCorrections().constFind(key); corrected != speechCorrections().cend())
        return *corrected;

    const QStringList known = normalizedDreamCompanyNames(knownCompanyNamesMentioned(name));
    if (known.size() == 1)
        return known.first();
    if (known.size() > 1)
        return std::nullopt;
    if (isStopWord(key))
        return std::nullopt;
    // A long piece is a sentence, not a company.
    if (name.split(whitespace, Qt::SkipEmptyParts).size() >= 5)
        return std::nullopt;
    return name;
}

QStringList VoiceCompanyNames::companyNamesFromListText(const QString &text)
{
    static const QRegularExpression exception = companyPattern("(?i)\\b(but|except|excluding)\\b");
    static const QRegularExpression negation = companyPattern("(?i)\\bnot\\b");
    static const QRegularExpression sentenceEnd = companyPattern("[.!?]");
    static const QRegularExpression joiner = companyPattern("(?i)\\s+(and|or)\\s+");

    QString list = text;
    if (const auto match = exception.match(list); match.hasMatch())
        list = textBefore(list, match);
    if (const auto match = negation.match(list); match.hasMatch()) {
        const QString after = textAfter(list, match);
        if (const auto justPart = textAfterPlain(after, u"just"))
            list = *justPart;
        else if (const auto onlyPart = textAfterPlain(after, u"only"))
            list = *onlyPart;
        else
            list = textBefore(list, match);
    }
    if (const auto match = sentenceEnd.match(list); match.hasMatch())
        list = textBefore(list, match);

    QString separated = list;
    separated.replace(joiner, QStringLiteral(","));
    separated.replace(u'\n', u',');
    separated.replace(u';', u',');

    QStringList names;
    for (const QString &piece : separated.split(u',', Qt::SkipEmptyParts)) {
        if (const auto name = cleanedTranscriptCompanyName(piece))
            names.append(*name);
    }
    names.append(knownCompanyNamesMentioned(list));
    return normalizedDreamCompanyNames(names);
}

QStringList VoiceCompanyNames::companyNamesRetracted(const QString &utterance)
{
    static const QRegularExpression retraction =
        companyPattern("(?i)\\b(not|remove|drop|don't add|do not add|skip)\\b");
    static const QRegularExpression restriction = companyPattern("(?i)\\b(just|only)\\b");

    if (!retraction.match(utterance).hasMatch())
        return {};
    QString text = utterance;
    if (const auto match = restriction.match(text); match.hasMatch())
        text = textBefore(text, match);
    const auto match = retraction.match(text);
    if (!match.hasMatch())
        return {};
    return knownCompanyNamesMentioned(textAfter(text, match));
}

bool VoiceCompanyNames::isCompanyPrompt(const QString &text)
{
    return containsAny(text, {u"which specific companies", u"companies should i watch", u"companies i should watch",
                              u"any others i should add", u"company names"});
}

bool VoiceCompanyNames::containsCompanyContext(const QString &text)
{
    return containsAny(text, {u"favorite compan", u"dream compan", u"target compan", u"specific compan"});
}

QStringList VoiceCompanyNames::companyNamesFromUserCompanyStatement(const QString &utterance)
{
    const QSet<QString> retracted = comparisonKeys(companyNamesRetracted(utterance));
    QStringList names;
    for (const QString &marker : companyStatementMarkers()) {
        if (const auto after = textAfterPlain(utterance, marker)) {
            names.append(companyNamesFromListText(*after));
            break;
        }
    }
    if (containsCompanyContext(utterance))
        names.append(withoutKeys(knownCompanyNamesMentioned(utterance), retracted));
    return names;
}

QStringList VoiceCompanyNames::dreamCompanyNames(const QList<TranscriptEntry> &fromTranscript)
{
    QStringList names;
    QString lastAssistantText;
    for (const TranscriptEntry &entry : fromTranscript) {
        if (entry.role == u"assistant") {
            lastAssistantText = entry.text;
            if (const auto listed = textAfterPlain(entry.text, u"companies:"))
                names.append(companyNamesFromListText(*listed));
        } else if (entry.role == u"user") {
            const QSet<QString> retracted =
                comparisonKeys(normalizedDreamCompanyNames(companyNamesRetracted(entry.text)));
            names = withoutKeys(names, retracted);
            QStringList added;
            if (isCompanyPrompt(lastAssistantText))
                added.append(companyNamesFromListText(entry.text));
            added.append(companyNamesFromUserCompanyStatement(entry.text));
            // A retraction is never read back as a list: "Remove PayPal" after a company
            // prompt must not add PayPal again.
            names.append(withoutKeys(added, retracted));
        }
    }
    return normalizedDreamCompanyNames(names);
}

QStringList VoiceCompanyNames::summaryReviewDreamCompanies(const VoiceSummaryResponse &response,
                                                           const QStringList &capturedDreamCompanyNames)
{
    QStringList names = response.dreamCompanies.value_or(QStringList{});
    names.append(capturedDreamCompanyNames);
    return normalizedDreamCompanyNames(names);
}
