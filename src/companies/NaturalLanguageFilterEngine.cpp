/*
 * Reads a plain-language query such as "fintech pm roles" as a filter intent and ranks companies
 * against it. parse() matches the normalised query with the keyword tables and the company
 * subjects, and yields job functions, role hints, company ids and leftover words. rank() drops
 * companies without the wanted jobs, scores the rest on name, domain and aliases, and returns
 * positions in the subject list. Subjects hold the folded texts, so a caller can prepare them once
 * for many queries, while filter() prepares them on each call. The intent given to rank() has to
 * come from the same query.
 */
#include "companies/NaturalLanguageFilterEngine.h"

#include <QCollator>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <numeric>
#include <utility>

namespace NaturalLanguageFilterEngine {

namespace {

// --- vocabularies (built once, on first use, then only read) ---

const QSet<QString> &stopWords()
{
    // meaningfulTokens() drops these words before keyword lookup and scoring. Phrase searches and
    // explicit company matches still see them, so a company with such a word as its alias can be
    // named.
    static const QSet<QString> words{
        QStringLiteral("show"), QStringLiteral("me"),     QStringLiteral("the"),    QStringLiteral("companies"),
        QStringLiteral("company"), QStringLiteral("with"), QStringLiteral("and"),   QStringLiteral("or"),
        QStringLiteral("for"),  QStringLiteral("that"),   QStringLiteral("have"),   QStringLiteral("i"),
        QStringLiteral("want"), QStringLiteral("to"),     QStringLiteral("see"),    QStringLiteral("all"),
        QStringLiteral("at"),   QStringLiteral("from"),   QStringLiteral("in"),     QStringLiteral("on"),
        QStringLiteral("please"), QStringLiteral("find"), QStringLiteral("only"),   QStringLiteral("roles"),
        QStringLiteral("jobs"), QStringLiteral("hiring")};
    return words;
}

using Vocabulary = QHash<QString, QString>;
using VocabularyGroups = QList<std::pair<const char *, QStringList>>;

// Each word of a group to the group's name.
Vocabulary vocabularyOf(const VocabularyGroups &groups)
{
    // insert() replaces, so a word listed under two groups of one table would end up in the later
    // group.
    Vocabulary out;
    for (const auto &[name, words] : groups) {
        for (const QString &word : words)
            out.insert(word, QString::fromLatin1(name));
    }
    return out;
}

// Keyword to job function (its server string).
const Vocabulary &jobFunctionKeywords()
{
    // A word may stand in this table and in the industry table at once: "finance" yields the job
    // function finance and the industry fintech.
    static const Vocabulary table = vocabularyOf({
        {"product", {"pm", "product", "product manager", "product management"}},
        {"engineering", {"engineering", "engineer", "swe", "software", "backend", "frontend", "fullstack"}},
        {"design", {"design", "designer", "ux", "ui"}},
        {"data", {"data", "analytics", "data science", "ml", "machine learning"}},
        {"marketing", {"marketing", "growth"}},
        {"sales", {"sales", "account executive", "ae"}},
        {"partnerships", {"partnership", "partnerships", "alliances", "business development", "bd"}},
        {"finance", {"finance", "accounting", "financial"}},
        {"strategy", {"strategy", "chief of staff"}},
        {"operations", {"ops", "operations", "bizops"}},
        {"people", {"people", "hr", "recruiting", "talent"}},
        {"legal", {"legal", "lawyer", "attorney", "compliance", "counsel"}},
        {"support", {"support", "customer support", "customer service", "cx", "customer success", "help desk"}},
    });
    return table;
}

// Synonym to industry slug; a company belongs to an industry when its slug is exactly it.
const Vocabulary &industrySynonyms()
{
    static const Vocabulary table = vocabularyOf({
        {"fintech", {"fintech", "finance", "banking", "payments", "neobank"}},
        {"healthtech", {"health", "healthcare", "medical", "healthtech", "telemedicine", "digital health"}},
        {"cybersecurity", {"security", "cyber", "cybersecurity", "infosec"}},
        {"devtools", {"dev tools", "developer tools", "devtools", "developer platform"}},
        {"enterprise-saas", {"saas", "b2b", "enterprise"}},
        {"climate-cleantech", {"climate", "clean", "cleantech", "sustainability", "clean energy"}},
        {"ai-ml", {"ai", "machine learning", "ml", "artificial intelligence", "deep learning", "generative ai"}},
        {"crypto-web3", {"crypto", "web3", "blockchain", "defi"}},
        {"gaming", {"gaming", "games", "esports"}},
        {"ecommerce", {"ecommerce", "marketplace", "shopping"}},
        {"edtech", {"edtech", "education", "learning", "online learning"}},
        {"robotics", {"robotics", "robot", "autonomous", "drones"}},
        {"insurance", {"insurance", "insuretech", "insurtech"}},
        {"proptech", {"real estate", "proptech", "property"}},
        {"biotech-pharma", {"biotech", "pharma", "pharmaceutical", "life sciences"}},
        {"hardware-semiconductors", {"hardware", "semiconductor", "chip", "chips"}},
        {"automotive", {"automotive", "auto", "ev", "electric vehicle"}},
        {"telecom", {"telecom", "5g", "telecommunications"}},
        {"logistics-supply-chain", {"logistics", "supply chain", "shipping", "freight"}},
        {"media-entertainment", {"media", "entertainment", "streaming", "content"}},
        {"food-agriculture", {"food", "agriculture", "agtech", "foodtech"}},
        {"travel-hospitality", {"travel", "hospitality", "tourism"}},
        {"retail", {"retail", "commerce"}},
        {"legaltech", {"legal", "legaltech"}},
        {"cloud-infrastructure", {"cloud", "infrastructure", "devops"}},
        {"data-analytics", {"data", "analytics", "big data", "business intelligence"}},
        {"consulting-services", {"consulting", "professional services"}},
        {"social-media", {"social", "social media"}},
        {"aerospace", {"aerospace", "space", "defense", "defence"}},
        {"hr-recruiting", {"recruiting", "hr", "human resources", "talent"}},
        {"construction", {"construction", "building"}},
        {"govtech", {"government", "govtech", "civic"}},
        {"nonprofit", {"nonprofit", "ngo"}},
    });
    return table;
}

// Splits phrases too: "machine learning" adds "machine" and "learning". parse() uses these sets to
// keep each part of a keyword out of the leftover tokens, even when the query holds only that
// part.
QSet<QString> wordsOfKeys(const Vocabulary &vocabulary)
{
    QSet<QString> words;
    for (auto it = vocabulary.cbegin(); it != vocabulary.cend(); ++it) {
        for (const QString &word : it.key().split(u' ', Qt::SkipEmptyParts))
            words.insert(word);
    }
    return words;
}

// Every word of every job-function keyword, and "mba".
const QSet<QString> &allRoleTerms()
{
    static const QSet<QString> terms = [] {
        QSet<QString> out = wordsOfKeys(jobFunctionKeywords());
        out.insert(QStringLiteral("mba"));
        return out;
    }();
    return terms;
}

const QSet<QString> &industryWords()
{
    static const QSet<QString> words = wordsOfKeys(industrySynonyms());
    return words;
}

// The keys of several words, which a query names by containing them anywhere.
QList<std::pair<QString, QString>> multiWordEntries(const Vocabulary &vocabulary)
{
    // tokenize() cuts at spaces, so no token can equal such a key. parse() and
    // matchedIndustryTags() search the whole query for each of these phrases instead.
    QList<std::pair<QString, QString>> out;
    for (auto it = vocabulary.cbegin(); it != vocabulary.cend(); ++it) {
        if (it.key().contains(u' '))
            out.append({it.key(), it.value()});
    }
    return out;
}

const QList<std::pair<QString, QString>> &multiWordFunctionKeywords()
{
    static const auto entries = multiWordEntries(jobFunctionKeywords());
    return entries;
}

const QList<std::pair<QString, QString>> &multiWordIndustrySynonyms()
{
    static const auto entries = multiWordEntries(industrySynonyms());
    return entries;
}

// --- user-perceived characters ---

// True when every UTF-16 unit is a character of its own: nothing from the combining marks
// up, no surrogates and no carriage return (which joins a following line feed).
bool isSingleUnitText(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
}

// The returned views point into the caller's buffer, not into the copy the finder works on, so the
// text behind `text` must outlive the list and stay unchanged.
QList<QStringView> graphemesOf(QStringView text)
{
    QList<QStringView> out;
    if (isSingleUnitText(text)) {
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            out.append(text.sliced(i, 1));
        return out;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        out.append(text.sliced(start, end - start));
        start = end;
    }
    return out;
}

qsizetype graphemeCount(QStringView text)
{
    return isSingleUnitText(text) ? text.size() : graphemesOf(text).size();
}

// Whether a character (grapheme cluster) ends at `position` of `text`.
bool isCharacterBoundary(QStringView text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return true;
    // Settles units below U+0300 without the copy that the finder needs. A line feed after a
    // carriage return belongs to the same character and is left to the finder.
    const QChar next = text.at(position);
    if (next.unicode() < 0x300 && !(next == u'\n' && text.at(position - 1) == u'\r'))
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// A non-empty `needle` found in `text` as whole characters; the empty text is contained in
// nothing.
bool containsText(QStringView text, QStringView needle)
{
    if (needle.isEmpty())
        return false;
    // A hit that would split a character is skipped and the search goes on one unit later: a plain
    // "e" is not found in "e" followed by a combining accent, but a later separate "e" is.
    for (qsizetype from = text.indexOf(needle); from >= 0; from = text.indexOf(needle, from + 1)) {
        if (isCharacterBoundary(text, from) && isCharacterBoundary(text, from + needle.size()))
            return true;
    }
    return false;
}

// `text` begins with the characters of a non-empty `prefix`.
bool startsWithCharacters(QStringView text, QStringView prefix)
{
    return !prefix.isEmpty() && text.startsWith(prefix) && isCharacterBoundary(text, prefix.size());
}

// Needs a non-empty grapheme. A surrogate pair is joined so that tokenize() can recognise letters
// outside the basic plane; a lone surrogate is returned as it stands.
char32_t firstCodePoint(QStringView grapheme)
{
    if (grapheme.size() > 1 && grapheme.at(0).isHighSurrogate() && grapheme.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(grapheme.at(0), grapheme.at(1));
    return grapheme.at(0).unicode();
}

// Levenshtein distance over whole characters, so a letter with its accents counts as one edit.
// Only two rows of the table are kept; `previous` starts as 0, 1, 2 and so on, the cost of
// building each prefix of `b` from nothing.
int editDistance(const QList<QStringView> &a, const QList<QStringView> &b)
{
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = int(i + 1);
        for (qsizetype j = 0; j < b.size(); ++j) {
            const int substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, substitution});
        }
        // After the swap the finished row is `previous`, which is why the result is read from
        // there and not from `current`.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// --- the query ---

struct PreparedQuery
{
    QString text;                  // normalised
    QList<QStringView> characters; // of `text`
    int allowedDistance = 0;       // 0: no fuzzy match
    // Scoring tokens of two characters or more, each once with how often the query has it.
    QList<std::pair<QString, int>> tokens;
};

PreparedQuery prepareQuery(QString normalizedQuery, const QStringList &scoringTokens)
{
    PreparedQuery query;
    query.text = std::move(normalizedQuery);
    // The views refer to query.text, whose heap buffer survives moves and shared copies of the
    // struct. Changing `text` afterwards would leave them dangling.
    query.characters = graphemesOf(query.text);
    const qsizetype length = query.characters.size();
    // 4 characters allow no edit, 5 to 9 allow one and 10 or more allow two; in a short word a
    // single edit already reaches many unrelated names.
    query.allowedDistance = length >= 10 ? 2 : length >= 5 ? 1 : 0;
    // Maps a token to its index in query.tokens, so a repeat raises a count and the order of first
    // use is kept: "data data ai" gives data 2, ai 1.
    QHash<QString, qsizetype> positions;
    for (const QString &token : scoringTokens) {
        if (graphemeCount(token) < 2)
            continue;
        const auto found = positions.constFind(token);
        if (found != positions.cend()) {
            ++query.tokens[*found].second;
            continue;
        }
        positions.insert(token, query.tokens.size());
        query.tokens.append({token, 1});
    }
    return query;
}

QStringList meaningfulTokens(const QStringList &tokens)
{
    QStringList out;
    for (const QString &token : tokens) {
        if (!stopWords().contains(token))
            out.append(token);
    }
    return out;
}

// --- matching one company ---

bool explicitMatch(const CompanyFilterSubject &company, const QString &query, const QSet<QString> &tokens)
{
    // The query has to contain the company's text here, whereas scoreOf() mostly looks for the
    // query inside the company's texts. containsText() refuses an empty needle, so a company
    // without a domain does not match on that account.
    if (containsText(query, company.explicitName) || containsText(query, company.explicitDomain))
        return true;
    return std::any_of(company.aliases.cbegin(), company.aliases.cend(), [&](const QString &alias) {
        return containsText(query, alias) || tokens.contains(alias);
    });
}

// The first characters of the name, or of one of its words, within the allowed distance of
// the query. A candidate too short to come within it is passed over without a distance.
bool fuzzyMatches(const CompanyFilterSubject &company, const PreparedQuery &query)
{
    if (query.allowedDistance == 0)
        return false;
    const qsizetype wanted = query.characters.size();
    const auto close = [&](const QString &candidate, qsizetype length) {
        const qsizetype prefixLength = std::min(wanted, length);
        // The distance can never be less than the difference in length: a query of 6 characters
        // with tolerance 1 needs at least 5 candidate characters.
        if (wanted - prefixLength > query.allowedDistance)
            return false;
        // Only the first characters are compared, so a half-typed long name can still match:
        // "rivar" is one edit from the start of "riverside".
        return editDistance(query.characters, graphemesOf(candidate).first(prefixLength)) <= query.allowedDistance;
    };
    if (close(company.scoredName, company.nameLength))
        return true;
    for (qsizetype i = 0; i < company.nameWords.size(); ++i) {
        if (close(company.nameWords.at(i), company.nameWordLengths.at(i)))
            return true;
    }
    return false;
}

// Works token by token, so it can give points where the whole query matched nothing. A token in
// the name and in an alias earns 75 and 66, together 141. One typed twice earns double, but
// several matching aliases count once.
int tokenPoints(const CompanyFilterSubject &company, const PreparedQuery &query)
{
    int points = 0;
    for (const auto &[token, repeats] : query.tokens) {
        if (containsText(company.scoredName, token))
            points += 75 * repeats;
        if (containsText(company.scoredDomain, token))
            points += 60 * repeats;
        // Named again: clang before 16 cannot capture a structured binding.
        const auto &word = token;
        if (std::any_of(company.aliases.cbegin(), company.aliases.cend(),
                        [&](const QString &alias) { return containsText(alias, word); }))
            points += 66 * repeats;
    }
    return points;
}

// Rewards add up unless a condition rules one out. For the query "river" and a company named just
// "river", without domain or aliases, the name start gives 300, the word start 250 and the token
// 75, 625 in all.
int scoreOf(const CompanyFilterSubject &company, const PreparedQuery &query)
{
    const QString &q = query.text;
    if (q.isEmpty())
        return 0;
    const QString &name = company.scoredName;
    const auto anyAlias = [&](auto test) { return std::any_of(company.aliases.cbegin(), company.aliases.cend(), test); };
    const bool nameStarts = startsWithCharacters(name, q);
    int total = 0;
    if (nameStarts)
        total += 300;
    if (std::any_of(company.nameWords.cbegin(), company.nameWords.cend(),
                    [&](const QString &word) { return startsWithCharacters(word, q); }))
        total += 250;
    // Works both ways: the alias starts with the query, or a longer query mentions the alias.
    if (anyAlias([&](const QString &alias) { return startsWithCharacters(alias, q) || containsText(q, alias); }))
        total += 210;
    if (containsText(company.scoredDomain, q))
        total += 190;
    // "br" finds "blue river". Names of one word are left out because their initial is already
    // rewarded as a word start.
    if (company.nameWords.size() >= 2 && startsWithCharacters(company.initials, q))
        total += 180;
    if (!nameStarts && containsText(name, q))
        total += 150;
    if (anyAlias([&](const QString &alias) { return containsText(alias, q) && !startsWithCharacters(alias, q); }))
        total += 120;
    // Typo tolerance is a last resort: it runs only if no rule above gave points, which also
    // spares the distance work for companies that already match.
    if (total == 0 && fuzzyMatches(company, query))
        total = 100;
    return total + tokenPoints(company, query);
}

// Each wanted function needs a count above 0, and one without an entry reads as 0 through value().
// Of the role hints only Mba filters here, through its own internship count.
bool hasWantedJobs(const CompanyFilterSubject &company, const CompanyFilterIntent &intent)
{
    for (const QString &function : intent.matchedJobFunctions) {
        if (company.functionCounts.value(function) <= 0)
            return false;
    }
    return !intent.roleHints.contains(CompanyRoleHint::Mba) || company.mbaInternships > 0;
}

QString scoredFolding(const QString &text)
{
    return CompanyListItem::normalize(text).normalized(QString::NormalizationForm_C);
}

// The name, domain and aliases as the score reads them.
void setScoredTexts(CompanyFilterSubject &company, const QString &scoredName, const QString &scoredDomain)
{
    company.scoredName = scoredName;
    company.scoredDomain = scoredDomain;
    company.nameWords = tokenize(scoredName);
    company.nameLength = graphemeCount(scoredName);
    company.initials.clear();
    company.nameWordLengths.clear();
    for (const QString &word : std::as_const(company.nameWords)) {
        // tokenize() never returns an empty word, so constFirst() has an element to give. "blue
        // river labs" gets the initials "brl".
        company.initials += graphemesOf(word).constFirst();
        company.nameWordLengths.append(graphemeCount(word));
    }
}

QStringList nonEmpty(QStringList texts)
{
    texts.removeAll(QString());
    return texts;
}

} // namespace

QString normalize(const QString &text)
{
    // The padded "and" and the replaced separators can both create double spaces, so these are
    // reduced afterwards: "A & B" ends as "a and b". Composing the result lets a query and a name
    // compare equal whichever way their accents were encoded.
    QString out = text.toLower();
    out.replace(u'&', QStringLiteral(" and "));
    for (const QChar separator : {u'/', u'-', u'.', u','})
        out.replace(separator, u' ');
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    return out.trimmed().normalized(QString::NormalizationForm_C);
}

// A character is judged by its first code point, so combining marks stay with their letter.
// Anything but letters and numbers ends a word and is dropped: "ab-12, cd" gives ab, 12 and cd.
QStringList tokenize(const QString &normalized)
{
    QStringList tokens;
    QString current;
    for (const QStringView character : graphemesOf(normalized)) {
        if (QChar::isLetterOrNumber(firstCodePoint(character))) {
            current += character;
        } else if (!current.isEmpty()) {
            tokens.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

// Phrases are searched in the whole query, single words are looked up among the tokens. "clean
// energy jobs" finds climate-cleantech through the phrase and again through "clean", and the set
// keeps it once.
QSet<QString> matchedIndustryTags(const QString &normalizedQuery, const QStringList &tokens)
{
    QSet<QString> tags;
    for (const auto &[synonym, slug] : multiWordIndustrySynonyms()) {
        if (containsText(normalizedQuery, synonym))
            tags.insert(slug);
    }
    for (const QString &token : tokens) {
        const auto found = industrySynonyms().constFind(token);
        if (found != industrySynonyms().cend())
            tags.insert(*found);
    }
    return tags;
}

bool isExplicitCompanyMatch(const CompanyListItem &company, const QString &normalizedQuery, const QStringList &tokens)
{
    return explicitMatch(subject(company), normalizedQuery, QSet<QString>(tokens.cbegin(), tokens.cend()));
}

// Name, domain, aliases and query have to come in already folded; only empty aliases are removed
// here. The personal boost is not included, as rank() adds it.
int score(const QString &normalizedName, const QString &normalizedDomain, const QStringList &aliases,
          const QStringList &queryTokens, const QString &normalizedQuery)
{
    CompanyFilterSubject company;
    setScoredTexts(company, normalizedName, normalizedDomain);
    company.aliases = nonEmpty(aliases);
    return scoreOf(company, prepareQuery(normalizedQuery, queryTokens));
}

int levenshteinDistance(const QString &a, const QString &b)
{
    const QString left = a.normalized(QString::NormalizationForm_C);
    const QString right = b.normalized(QString::NormalizationForm_C);
    return editDistance(graphemesOf(left), graphemesOf(right));
}

// Name and domain are folded in two ways, by normalize() for the explicit match and by
// scoredFolding() for the score. Aliases have one form, which both use.
CompanyFilterSubject subject(const CompanyListItem &company)
{
    CompanyFilterSubject out;
    out.id = company.id;
    out.name = company.name;
    out.industry = company.industry;
    out.functionCounts = company.functionCounts;
    out.mbaInternships = company.mbaInternships;
    out.totalJobCount = company.totalJobCount;
    out.explicitName = normalize(company.name);
    QString bareDomain = company.domain.value_or(QString()).toLower();
    // Has to run before normalize(), which turns dots into spaces, after which these endings could
    // no longer be found. Without the ending, the bare domain name in a query is enough for an
    // explicit match.
    bareDomain.remove(QStringLiteral(".com")).remove(QStringLiteral(".io")).remove(QStringLiteral(".ai"));
    out.explicitDomain = normalize(bareDomain);
    for (const QString &alias : company.aliases)
        out.aliases.append(normalize(alias));
    out.aliases = nonEmpty(out.aliases);
    setScoredTexts(out, scoredFolding(company.name), scoredFolding(company.domain.value_or(QString())));
    return out;
}

QList<CompanyFilterSubject> subjectsOf(const QList<CompanyListItem> &companies)
{
    // One subject per company in the same order; filter() relies on this when it uses a position
    // from rank() as an index into its own list.
    QList<CompanyFilterSubject> subjects;
    subjects.reserve(companies.size());
    for (const CompanyListItem &company : companies)
        subjects.append(subject(company));
    return subjects;
}

// "fintech pm roles at blue" loses "roles" and "at" as stop words. "pm" gives the function product
// and with it the hint Pm, "fintech" gives the industry tag, and "blue" is left as the only query
// token. The matched ids are the companies in that industry and those the query names outright.
CompanyFilterIntent parse(const QString &query, const QList<CompanyFilterSubject> &subjects)
{
    const QString q = normalize(query);
    if (q.isEmpty())
        return {};
    const QStringList tokens = tokenize(q);
    const QStringList meaningful = meaningfulTokens(tokens);
    CompanyFilterIntent intent;
    for (const auto &[keyword, function] : multiWordFunctionKeywords()) {
        if (containsText(q, keyword))
            intent.matchedJobFunctions.insert(function);
    }
    for (const QString &token : meaningful) {
        const auto found = jobFunctionKeywords().constFind(token);
        if (found != jobFunctionKeywords().cend())
            intent.matchedJobFunctions.insert(*found);
    }
    // Four job functions double as role hints, so this has to run after both loops that collect
    // the functions.
    const std::pair<const char *, CompanyRoleHint> hintsByFunction[]{{"product", CompanyRoleHint::Pm},
                                                                    {"strategy", CompanyRoleHint::Strategy},
                                                                    {"operations", CompanyRoleHint::Operations},
                                                                    {"partnerships", CompanyRoleHint::Partnerships}};
    for (const auto &[function, hint] : hintsByFunction) {
        if (intent.matchedJobFunctions.contains(QLatin1StringView(function)))
            intent.roleHints.insert(hint);
    }
    if (containsText(q, u"mba"))
        intent.roleHints.insert(CompanyRoleHint::Mba);

    const QSet<QString> tags = matchedIndustryTags(q, meaningful);
    const QSet<QString> allTokens(tokens.cbegin(), tokens.cend());
    for (const CompanyFilterSubject &company : subjects) {
        // Either reason keeps the company in rank() even with a score of 0, as long as it has the
        // wanted jobs.
        if (explicitMatch(company, q, allTokens) || tags.contains(company.industry))
            intent.matchedCompanyIDs.insert(company.id);
    }
    for (const QString &token : meaningful) {
        if (!industryWords().contains(token) && !allRoleTerms().contains(token))
            intent.queryTokens.append(token);
    }
    return intent;
}

CompanyFilterIntent parse(const QString &query, const QList<CompanyListItem> &companies)
{
    return parse(query, subjectsOf(companies));
}

QList<qsizetype> rank(const QList<CompanyFilterSubject> &subjects, const QString &query,
                      const CompanyFilterIntent &intent, const BoostSource &boost)
{
    QList<qsizetype> kept;
    // A blank query means no filter: all positions come back in list order, whatever the intent
    // says.
    if (query.trimmed().isEmpty()) {
        kept.resize(subjects.size());
        std::iota(kept.begin(), kept.end(), 0);
        return kept;
    }
    const QString q = normalize(query);
    // Stop words leave the tokens only; scoreOf() still compares the full text `q`. For a company
    // named "blue", the query "show blue" earns nothing as a name start but 75 for the token.
    const PreparedQuery prepared = prepareQuery(q, meaningfulTokens(tokenize(q)));
    struct Ranked
    {
        qsizetype position;
        qint64 value;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const CompanyFilterSubject &company = subjects.at(i);
        // A hard condition, tested before the score: even a company named in the query drops out
        // without the wanted jobs.
        if (!hasWantedJobs(company, intent))
            continue;
        const int points = scoreOf(company, prepared);
        // Companies known only from the intent stay with 0 points and get no boost, so they sort
        // after those that scored.
        if (points <= 0 && !intent.matchedCompanyIDs.contains(company.id))
            continue;
        // Truncated toward zero: the boost adds 0 to 80.
        const qint64 recency = points > 0 && boost ? qint64(80.0 * boost(company.id)) : 0;
        ranked.append({i, points + recency});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal values go to the company with more jobs, then by name in locale order without regard
    // to case. What is still equal keeps its list order because the sort is stable.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked &a, const Ranked &b) {
        if (a.value != b.value)
            return a.value > b.value;
        const CompanyFilterSubject &left = subjects.at(a.position);
        const CompanyFilterSubject &right = subjects.at(b.position);
        if (left.totalJobCount != right.totalJobCount)
            return left.totalJobCount > right.totalJobCount;
        return collator.compare(left.name, right.name) < 0;
    });
    kept.reserve(ranked.size());
    for (const Ranked &entry : std::as_const(ranked))
        kept.append(entry.position);
    return kept;
}

QList<CompanyListItem> filter(const QList<CompanyListItem> &companies, const QString &query,
                              const CompanyFilterIntent &intent, const BoostSource &boost)
{
    QList<CompanyListItem> out;
    for (const qsizetype position : rank(subjectsOf(companies), query, intent, boost))
        out.append(companies.at(position));
    return out;
}

} // namespace NaturalLanguageFilterEngine
