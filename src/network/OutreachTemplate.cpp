/*
 * Converts between the template enum and its server word; the switch in rawValue holds the words,
 * and fromRawValue searches through it.
 */
#include "network/OutreachTemplate.h"

namespace OutreachTemplates {

std::optional<OutreachTemplate> fromRawValue(const QString &raw)
{
    // A new enumerator belongs in this list too: left out, its word would read as none.
    for (const OutreachTemplate value : {OutreachTemplate::Friend, OutreachTemplate::Stranger, OutreachTemplate::HiringManager}) {
        if (raw == rawValue(value))
            return value;
    }
    return std::nullopt;
}

QString rawValue(OutreachTemplate value)
{
    switch (value) {
    case OutreachTemplate::Friend:
        return QStringLiteral("friend");
    case OutreachTemplate::Stranger:
        return QStringLiteral("stranger");
    case OutreachTemplate::HiringManager:
        return QStringLiteral("hiring_manager");
    }
    return {};
}

} // namespace OutreachTemplates
