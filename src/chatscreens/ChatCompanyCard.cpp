/*
 * Derives a company card's favicon address, subtitle and badge count from one stored map, working
 * each out afresh on every read. Storing a different map emits cardChanged, the signal that makes
 * bindings read them again. A click leaves as an application-wide event that carries the company's
 * id.
 */
#include "chatscreens/ChatCompanyCard.h"

#include "chatscreens/ChatCardFields.h"

#include "core/AppEvents.h"
#include "jobs/CompanyFavicon.h"

#include <QRegularExpression>

namespace {

using ChatCardFields::text;

// The domain travels as a query value of the favicon address: only a plain host name may
// go there, so a server-sent domain cannot reshape the request.
bool isPlainHostName(const QString &domain)
{
    // A label has at most 1 + 61 + 1 = 63 characters and starts and ends with a letter or digit:
    // "a-b.io" matches, "-a.io", "a..io" and "a.io:80" do not.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return domain.size() <= 253 && pattern.match(domain).hasMatch();
}

} // namespace

void ChatCompanyCard::setCard(const QVariantMap &card)
{
    if (card == m_card)
        return;
    m_card = card;
    emit cardChanged();
}

int ChatCompanyCard::openRoleCount() const
{
    const QVariant value = m_card.value(QStringLiteral("openRoleCount"));
    if (value.isNull() || !value.isValid())
        return 0;
    const qint64 count = value.toLongLong();
    // Clamped before narrowing, since a count above INT_MAX would not survive the cast; text that
    // is no number reads as 0.
    return count >= 1 ? int(std::min<qint64>(count, INT_MAX)) : 0;
}

std::optional<QUrl> ChatCompanyCard::logoUrl(const QVariantMap &card)
{
    const QString domain = text(card, "domain").value_or(QString());
    if (domain.isEmpty() || !isPlainHostName(domain))
        return std::nullopt;
    return CompanyFavicon::url(domain);
}

std::optional<QString> ChatCompanyCard::subtitle(const QVariantMap &card)
{
    const auto companyStage = text(card, "companyStage");
    // A companyStage that is present but empty still wins over fundingStage, and is then dropped
    // below.
    const std::optional<QString> stage = companyStage ? companyStage : text(card, "fundingStage");
    QStringList parts;
    for (const auto &part : {text(card, "industry"), stage}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral(" \u00B7 "));
    const QString domain = text(card, "domain").value_or(QString());
    if (!domain.isEmpty())
        return domain;
    return std::nullopt;
}

void ChatCompanyCard::openCompany() const
{
    bool ok = false;
    const qint64 id = m_card.value(QStringLiteral("companyId")).toLongLong(&ok);
    // A missing or non-numeric id sends no event.
    if (ok)
        emit AppEvents::shared().pelloraNavigateToCompany({{QStringLiteral("companyId"), id}});
}
