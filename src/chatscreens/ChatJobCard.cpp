/*
 * Turns a job's field map into the texts, chips and links of its card. The static functions work
 * on any map passed in, and the properties apply them to the stored one, whose replacement emits
 * cardChanged. Opening the job sends an application-wide event, while opening the posting goes
 * through the link gate; both do nothing when their field is unusable.
 */
#include "chatscreens/ChatJobCard.h"

#include "chatscreens/ChatCardFields.h"

#include "core/AppEvents.h"
#include "core/DateParsing.h"
#include "core/LinkGate.h"
#include "jobs/JobFormatters.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <cmath>

namespace {

using ChatCardFields::integer;
using ChatCardFields::text;

// Cents to "CODE 125.5k" or "CODE 999"; units round half away from zero.
QString amount(qint64 cents, const QString &code)
{
    // Rounded before the size is tested: 99950 cents become 1000 units and print as "1k", not
    // "1000".
    const double units = std::round(double(cents) / 100.0);
    if (std::fabs(units) >= 1000) {
        const double thousands = units / 1000.0;
        // Whole thousands drop the decimal: 4000000 cents give "40k", 12550000 give "125.5k".
        const bool whole = std::fmod(units, 1000.0) == 0;
        return code + u' ' + QString::asprintf(whole ? "%.0f" : "%.1f", thousands) + u'k';
    }
    return code + u' ' + QString::number(qint64(units));
}

} // namespace

void ChatJobCard::setCard(const QVariantMap &card)
{
    if (card == m_card)
        return;
    m_card = card;
    emit cardChanged();
}

QString ChatJobCard::snippet() const
{
    return ApplyConfirmationCoordinator::summarySnippet(text(m_card, "descriptionPreview"), false).value_or(QString());
}

QString ChatJobCard::region() const
{
    return text(m_card, "region").value_or(QString());
}

QString ChatJobCard::postingHost() const
{
    const auto url = postingUrl(m_card);
    return url ? url->host() : QString();
}

std::optional<QString> ChatJobCard::formatSalary(const QVariantMap &card)
{
    const auto minimum = integer(card, "salaryMinCents");
    const auto maximum = integer(card, "salaryMaxCents");
    if (!minimum && !maximum)
        return std::nullopt;
    // The default covers only a missing or null currency.
    const QString code = text(card, "salaryCurrency").value_or(QStringLiteral("USD"));
    QString out;
    // Two amounts form a range with the code repeated on both sides; a single one stands alone,
    // with no hint whether it is the minimum or the maximum.
    if (minimum && maximum)
        out = amount(*minimum, code) + u'\u2013' + amount(*maximum, code);
    else
        out = amount(minimum ? *minimum : *maximum, code);
    // Appended as received, so the value brings its own slash, as in "/yr".
    const QString period = text(card, "salaryPeriod").value_or(QString());
    if (!period.isEmpty())
        out += u' ' + period;
    return out;
}

std::optional<QString> ChatJobCard::sponsorshipChip(const QVariantMap &card)
{
    const QString status = text(card, "sponsorshipStatus").value_or(QString());
    if (status.compare(u"yes", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Sponsors");
    if (status.compare(u"no", Qt::CaseInsensitive) == 0)
        return QStringLiteral("No sponsorship");
    // Any other word ("unknown", "sponsors", a typo) says nothing reliable.
    return std::nullopt;
}

QStringList ChatJobCard::chips(const QVariantMap &card, const QDateTime &now)
{
    QStringList out;
    if (const auto posted = text(card, "postedAt")) {
        // A date that cannot be parsed drops this chip alone; the others still follow.
        if (const auto date = DateParsing::parse(*posted))
            out.append(JobFormatters::timeAgo(*date, now));
    }
    if (const auto salary = formatSalary(card))
        out.append(*salary);
    if (const auto sponsorship = sponsorshipChip(card))
        out.append(*sponsorship);
    return out;
}

QString ChatJobCard::fitLabel(const QVariantMap &card)
{
    const QVariant value = card.value(QStringLiteral("fitScore"));
    if (!value.isValid() || value.isNull())
        return {};
    const double rounded = std::round(value.toDouble());
    // The bound keeps the cast below within qint64, where an out-of-range double would be
    // undefined behaviour, and within the whole numbers a double holds exactly. NaN and infinity
    // fail the first test.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9e15)
        return {};
    return QStringLiteral("Fit ") + QString::number(qint64(rounded));
}

std::optional<QUrl> ChatJobCard::postingUrl(const QVariantMap &card)
{
    const auto address = text(card, "jobUrl");
    if (!address)
        return std::nullopt;
    // Strict mode makes a malformed address invalid instead of repairing it, so what is checked is
    // what the card supplied.
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || !LinkGate::isAllowed(url))
        return std::nullopt;
    return url;
}

void ChatJobCard::openJob() const
{
    const auto jobId = integer(m_card, "jobId");
    // The event is keyed by the id, so without a readable one the click has no effect.
    if (!jobId)
        return;
    QVariantMap info{{QStringLiteral("jobId"), *jobId}};
    if (const auto url = text(m_card, "jobUrl"))
        info.insert(QStringLiteral("jobUrl"), *url);
    emit AppEvents::shared().pelloraNavigateToJob(info);
}

bool ChatJobCard::openPosting() const
{
    const auto url = postingUrl(m_card);
    // False both when there is no permitted address and when the gate reports failure.
    return url && LinkGate::open(*url);
}
