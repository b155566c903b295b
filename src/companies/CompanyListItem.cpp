/*
 * Builds a company record from a server record, merged with the one already held, or from a
 * resolved identity. The aliases are derived from name and domain during construction; logo
 * addresses, funding badge and QML map are computed from the fields on each call. A missing domain
 * is replaced by one guessed from the name. Both logo methods share one test of the server's logo,
 * so that the favicon serves either as the main picture or as its fallback.
 */
#include "companies/CompanyListItem.h"

#include "companies/BulkCompanyIdentity.h"
#include "core/FieldHasher.h"
#include "jobs/CompanyFavicon.h"
#include "jobs/JobFormatters.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>

#include <algorithm>

namespace {

// Keyed by the normalised name with its spaces removed, the form aliasesFor() looks up. "Meta"
// finds "facebook" and "fb"; "Meta Platforms" becomes "metaplatforms" and finds nothing. The
// values are added as written, so keep them lower case.
const QHash<QString, QStringList> &globalAliases()
{
    static const QHash<QString, QStringList> table{
        {QStringLiteral("meta"), {QStringLiteral("facebook"), QStringLiteral("fb")}},
        {QStringLiteral("alphabet"), {QStringLiteral("google"), QStringLiteral("goog"), QStringLiteral("gcp")}},
        {QStringLiteral("openai"), {QStringLiteral("gpt"), QStringLiteral("chatgpt")}},
        {QStringLiteral("atlassian"), {QStringLiteral("jira"), QStringLiteral("confluence")}},
        {QStringLiteral("airbnb"), {QStringLiteral("abnb")}},
        {QStringLiteral("nvidia"), {QStringLiteral("nvda")}},
        {QStringLiteral("microsoft"), {QStringLiteral("msft"), QStringLiteral("azure")}},
        {QStringLiteral("amazon"), {QStringLiteral("aws"), QStringLiteral("amzn")}},
    };
    return table;
}

// The favicon address carries the domain as a query value; anything but a plain host name
// is refused so that a server-sent domain cannot reshape the request.
bool isHostName(const QString &domain)
{
    // Each dot-separated label has 1 to 63 characters and starts and ends with a letter or digit.
    // One label alone is enough; "a.com/x" and "a_b.com" are refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return domain.size() <= 253 && pattern.match(domain).hasMatch();
}

// A value the server sent wins even when it is 0, false or empty; only an absent one falls back to
// the held record. T is deduced from the field and from the fallback, so they must agree: a plain
// 0 for a qint64 field would not compile, hence qint64(0).
template<typename T>
T pick(const std::optional<T> &server, const std::optional<CompanyListItem> &kept, T CompanyListItem::*field, T fallback)
{
    if (server)
        return *server;
    return kept ? (*kept).*field : fallback;
}

// For fields that may stay unset. An absent server value keeps the held one, so leaving a field
// out never clears it.
template<typename T>
std::optional<T> pickOptional(const std::optional<T> &server, const std::optional<CompanyListItem> &kept,
                              std::optional<T> CompanyListItem::*field)
{
    if (server)
        return server;
    return kept ? (*kept).*field : std::nullopt;
}

} // namespace

CompanyListItem::CompanyListItem(const APICompany &wire, const std::optional<CompanyListItem> &kept)
    : id(wire.id)
    , name(wire.name)
{
    // Every branch sets the domain, which the dereference for the aliases below depends on.
    if (wire.domain)
        domain = wire.domain;
    else if (kept && kept->domain)
        domain = kept->domain;
    else
        domain = guessedDomain(wire.name);
    atsType = pickOptional(wire.atsType, kept, &CompanyListItem::atsType);
    tier = pick(wire.tier, kept, &CompanyListItem::tier, qint64(0));
    isActive = pick(wire.isActive, kept, &CompanyListItem::isActive, true);
    pmJobCount = pick(wire.pmJobCount, kept, &CompanyListItem::pmJobCount, qint64(0));
    totalJobCount = pick(wire.totalJobCount, kept, &CompanyListItem::totalJobCount, qint64(0));
    mbaInternships = pick(wire.mbaJobCount, kept, &CompanyListItem::mbaInternships, qint64(0));
    functionCounts = pick(wire.functionCounts, kept, &CompanyListItem::functionCounts, {});
    industry = pick(wire.industry, kept, &CompanyListItem::industry, QStringLiteral("other"));
    // Recomputed instead of taken from the held record, so that the aliases follow a changed name
    // or domain.
    aliases = aliasesFor(name, *domain);
    isFavorite = pick(wire.isFavorite, kept, &CompanyListItem::isFavorite, false);
    // Tells a real "not a favourite" from the default false. Once known it stays known, even when
    // a later record leaves the flag out.
    isFavoriteKnown = wire.isFavorite ? true : (kept ? kept->isFavoriteKnown : false);
    fallbackLogoUrl = pickOptional(wire.logoUrl, kept, &CompanyListItem::fallbackLogoUrl);
    fundingSeries = pickOptional(wire.fundingSeries, kept, &CompanyListItem::fundingSeries);
    fundingStage = pickOptional(wire.fundingStage, kept, &CompanyListItem::fundingStage);
    valuationMillions = pickOptional(wire.valuationMillions, kept, &CompanyListItem::valuationMillions);
    ycBatch = pickOptional(wire.ycBatch, kept, &CompanyListItem::ycBatch);
}

// The guessed domain feeds only the aliases here; the domain field itself stays unset if the
// identity has none.
CompanyListItem::CompanyListItem(const BulkCompanyIdentity &resolved)
    : id(resolved.id)
    , name(resolved.name)
    , domain(resolved.domain)
    , aliases(aliasesFor(resolved.name, resolved.domain.value_or(guessedDomain(resolved.name))))
{
}

// Inner runs of spaces are kept: "AT&T" gives "at and t", but "A & B" gives "a  and  b" with
// double spaces. Callers that want words must split on runs of blanks.
QString CompanyListItem::normalize(const QString &text)
{
    QString out = text.toLower();
    out.replace(u'&', QStringLiteral(" and "));
    out.replace(u'.', u' ').replace(u'-', u' ');
    return out.trimmed();
}

// "AT&T" gives "atandt.com". Other punctuation stays, so the guess may not be a host name;
// generatedFaviconURL() then refuses it.
QString CompanyListItem::guessedDomain(const QString &name)
{
    QString out = name.toLower();
    out.replace(u'&', QStringLiteral("and")).remove(u'.').remove(u' ');
    return out + QStringLiteral(".com");
}

// "Scale AI" with "scale.com" gives "ai", "scale" and "scaleai": the bare domain, each word of the
// name, and the name without spaces, which is also the key for the extra aliases.
QStringList CompanyListItem::aliasesFor(const QString &name, const QString &domain)
{
    const QString n = normalize(name);
    QString bareDomain = domain.toLower();
    bareDomain.remove(QStringLiteral(".com")).remove(QStringLiteral(".io")).remove(QStringLiteral(".ai"));
    QSet<QString> set{normalize(bareDomain)};
    for (const QString &piece : n.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        set.insert(piece);
    QString joined = n;
    joined.remove(u' ');
    set.insert(joined);
    for (const QString &extra : globalAliases().value(joined))
        set.insert(extra);
    // An empty name or domain puts an empty string into the set; it must not become an alias.
    set.remove(QString());
    QStringList out(set.begin(), set.end());
    // A QSet has no fixed order. Sorting gives equal inputs equal lists, which equality and
    // qHash() of the record need.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return out;
}

QString CompanyListItem::normalizedName() const { return normalize(name); }

QString CompanyListItem::normalizedDomain() const { return normalize(domain.value_or(QString())); }

std::optional<QUrl> CompanyListItem::generatedFaviconURL() const
{
    const QString host = domain.value_or(guessedDomain(name));
    if (!isHostName(host))
        return std::nullopt;
    return CompanyFavicon::url(host);
}

bool CompanyListItem::hasUsableServerLogo() const
{
    return fallbackLogoUrl && !fallbackLogoUrl->contains(CompanyFavicon::retiredLogoServiceHost())
        && CompanyFavicon::webAddress(*fallbackLogoUrl);
}

std::optional<QUrl> CompanyListItem::logoURL() const
{
    if (hasUsableServerLogo())
        return CompanyFavicon::webAddress(*fallbackLogoUrl);
    return generatedFaviconURL();
}

// Offers the favicon only when logoURL() returns the server's logo; otherwise logoURL() is already
// the favicon and there is nothing else to try.
std::optional<QUrl> CompanyListItem::fallbackLogoURL() const
{
    return hasUsableServerLogo() ? generatedFaviconURL() : std::nullopt;
}

// Without an accepted stage there is no badge, even if a valuation is known. The valuation is in
// millions: 250 shows as "$250M", 12400 as "$12B".
std::optional<QString> CompanyListItem::fundingBadgeText() const
{
    const auto label = JobFormatters::pickAllowedFundingStage(fundingSeries, fundingStage);
    if (!label)
        return std::nullopt;
    if (!valuationMillions)
        return label;
    const double v = *valuationMillions;
    const QString amount = v >= 1000 ? QString::asprintf("$%.0fB", v / 1000) : QString::asprintf("$%.0fM", v);
    return *label + QStringLiteral(" \u00B7 ") + amount;
}

QVariantMap CompanyListItem::toVariantMap() const
{
    QVariantMap counts;
    for (auto it = functionCounts.cbegin(); it != functionCounts.cend(); ++it)
        counts.insert(it.key(), it.value());
    // Unset optionals become empty strings or empty URLs. "logoURL" is the address chosen for
    // display, while "logoUrl" is the server's text as received.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("domain"), domain.value_or(QString())},
        {QStringLiteral("totalJobCount"), totalJobCount},
        {QStringLiteral("industry"), industry},
        {QStringLiteral("isFavorite"), isFavorite},
        {QStringLiteral("logoURL"), logoURL().value_or(QUrl())},
        {QStringLiteral("fallbackLogoURL"), fallbackLogoURL().value_or(QUrl())},
        {QStringLiteral("logoUrl"), fallbackLogoUrl.value_or(QString())},
        {QStringLiteral("fundingBadgeText"), fundingBadgeText().value_or(QString())},
        {QStringLiteral("functionCounts"), counts},
    };
}

// Equal items must hash alike, so feed it only fields that equality compares. The counts are
// walked in key order, which gives equal maps the same sequence.
size_t qHash(const CompanyListItem &c, size_t seed)
{
    FieldHasher h(seed);
    h << c.id << c.name << c.domain << c.atsType << c.tier << c.isActive << c.pmJobCount << c.totalJobCount
      << c.mbaInternships << c.industry << c.aliases << c.isFavorite << c.isFavoriteKnown << c.fallbackLogoUrl
      << c.fundingSeries << c.fundingStage << c.valuationMillions << c.ycBatch;
    for (auto it = c.functionCounts.cbegin(); it != c.functionCounts.cend(); ++it)
        h << it.key() << it.value();
    return h.result();
}
