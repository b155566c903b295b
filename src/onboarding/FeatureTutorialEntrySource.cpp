/*
 * Converts between the tour's entry sources and their reported words, with one switch serving both
 * directions.
 */
#include "onboarding/FeatureTutorialEntrySource.h"

namespace FeatureTutorialEntrySources {

QString rawValue(FeatureTutorialEntrySource source)
{
    switch (source) {
    case FeatureTutorialEntrySource::Onboarding:
        return QStringLiteral("onboarding");
    case FeatureTutorialEntrySource::WhatsNew:
        return QStringLiteral("whats_new");
    case FeatureTutorialEntrySource::Help:
        return QStringLiteral("help");
    case FeatureTutorialEntrySource::Settings:
        return QStringLiteral("settings");
    }
    // Reached only by a value outside the enumerators; it gives a null string.
    return {};
}

std::optional<FeatureTutorialEntrySource> fromRawValue(QStringView raw)
{
    // Each source must be listed here as well as in the switch, or its word could be written but
    // not read back. The comparison is case-sensitive, so "Help" is none.
    for (auto source : {FeatureTutorialEntrySource::Onboarding, FeatureTutorialEntrySource::WhatsNew,
                        FeatureTutorialEntrySource::Help, FeatureTutorialEntrySource::Settings}) {
        if (raw == rawValue(source))
            return source;
    }
    return std::nullopt;
}

} // namespace FeatureTutorialEntrySources
