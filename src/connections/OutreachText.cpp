/*
 * Turns the results of outreach actions into short display texts, each computed from its arguments
 * alone. Missing or blank parts are dropped through TrimmedText before the rest is joined, so no
 * separator is left hanging.
 */
#include "connections/OutreachText.h"

#include "connections/ConnectionInfoFormatter.h"
#include "connections/TrimmedText.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace OutreachText {

QString friendlyVendorError(const std::optional<QString> &message, const QString &fallback)
{
    if (!message || message->isEmpty())
        return fallback;
    static const QStringList vendorWords{QStringLiteral("job outreach request failed"), QStringLiteral("request id"),
                                         QStringLiteral("request failed"),  QStringLiteral("hunter"),
                                         QStringLiteral("leadmagic"),       QStringLiteral("liner")};
    // One match anywhere replaces the whole message: "Request failed (500)" gives the fallback,
    // while "No email found" is returned unchanged.
    for (const QString &word : vendorWords)
        if (message->contains(word, Qt::CaseInsensitive))
            return fallback;
    return *message;
}

QString emailMetadataLine(const std::optional<QString> &verificationStatus, std::optional<double> confidence)
{
    QStringList parts;
    if (const auto status = TrimmedText::nonEmpty(verificationStatus))
        parts.append(*status);
    if (confidence && std::isfinite(*confidence)) {
        // The range is tested before the cast, because converting an out-of-range double to an
        // integer is undefined behaviour. A confidence of 87.5 reads as 88%.
        const double rounded = std::round(*confidence);
        // A 64-bit integer holds every whole number below 2^63; beyond it nothing is shown.
        if (rounded >= -9.2e18 && rounded <= 9.2e18)
            parts.append(QString::number(qint64(rounded)) + QStringLiteral("% confidence"));
    }
    return parts.join(QStringLiteral(" · "));
}

// An absent usable does not equal false, so an unknown result is not risky by itself; acceptAll
// makes it risky whatever usable says.
bool isRiskyEmail(std::optional<bool> usable, bool acceptAll) { return usable == false || acceptAll; }

std::optional<QString> alumniEvidence(const std::optional<QString> &rawAnswer)
{
    if (!rawAnswer)
        return std::nullopt;
    // Empty lines are skipped before the first line is dropped, so a leading line break does not
    // count as the answer line. "Yes" followed by "Same school" leaves "Same school".
    QStringList lines = rawAnswer->split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    lines.removeFirst();
    return TrimmedText::nonEmpty(ConnectionInfoFormatter::cleanText(lines.join(u' ')));
}

// The first state that matches wins, so the order of the tests ranks them. allowLimitedDraft
// stands in for a missing resume or profile, but not for a missing job description or brief.
QString draftDetail(const DraftReadiness &r)
{
    if (r.drafting)
        return QStringLiteral("Drafting with job, profile, and contact research");
    if (r.hasDraft)
        return QStringLiteral("Ready");
    if (!r.hasJobDescription)
        return QStringLiteral("Waiting for job");
    if (!r.hasBrief)
        return QStringLiteral("Waiting for contact research");
    if (r.hasResumeOrProfile || r.allowLimitedDraft)
        return QStringLiteral("Ready to draft");
    return QStringLiteral("Waiting for profile");
}

QString readinessSubtitle(const std::optional<QString> &title, const std::optional<QString> &company,
                          const QString &companyName)
{
    QStringList parts;
    for (const std::optional<QString> &candidate : {title, company ? company : std::optional(companyName)})
        if (const auto text = TrimmedText::nonEmpty(candidate))
            parts.append(*text);
    return parts.join(QStringLiteral(" · "));
}

} // namespace OutreachText
