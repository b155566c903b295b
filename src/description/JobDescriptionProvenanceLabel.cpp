/*
 * Decides whether a description was taken from the current employer listing and words its caption:
 * the fallback flag is tested first, then the provenance marker, and the resulting phrase gains
 * the capture day if there is a readable timestamp.
 */
#include "description/JobDescriptionProvenanceLabel.h"

#include "core/DateParsing.h"
#include "description/DescriptionText.h"

#include <QLocale>
#include <QTimeZone>

namespace JobDescriptionProvenanceLabel {

namespace {

bool isRecovery(const std::optional<QString> &provenance)
{
    // Case and surrounding white space are ignored; an absent marker is no recovery.
    return provenance && DescriptionText::trimWhitespace(*provenance).toLower() == u"current_source_recovery";
}

std::optional<QString> captionBase(bool isCurrentListingFallback, const std::optional<QString> &provenance)
{
    // The flag wins when both apply.
    if (isCurrentListingFallback)
        return u"Latest reliable description captured from the employer listing"_qs;
    if (isRecovery(provenance))
        return u"Recovered from the current employer listing"_qs;
    return std::nullopt;
}

} // namespace

bool isCurrentListingDescription(bool isCurrentListingFallback, const std::optional<QString> &provenance)
{
    return isCurrentListingFallback || isRecovery(provenance);
}

std::optional<QString> text(bool isCurrentListingFallback, const std::optional<QString> &provenance,
                            const std::optional<QString> &capturedAt)
{
    const auto base = captionBase(isCurrentListingFallback, provenance);
    // Without a base phrase the result is absent, even if a capture time is given.
    if (!base || !capturedAt)
        return base;
    const auto date = DateParsing::parse(*capturedAt);
    if (!date)
        return base;
    // The C locale names months in English, as the caption always is.
    const QString day = QLocale::c().toString(date->toTimeZone(QTimeZone::utc()), u"MMM d, yyyy"_qs);
    return *base + u" on "_qs + day;
}

} // namespace JobDescriptionProvenanceLabel
