/*
 * Turns the window mode into its string and back; the match is case-sensitive, and unknown text
 * gives nullopt.
 */
#include "sidebar/AppMode.h"

namespace AppModes {

QString rawValue(AppMode mode)
{
    return mode == AppMode::Jobs ? QStringLiteral("jobs") : QStringLiteral("pellora");
}

std::optional<AppMode> fromRawValue(QStringView raw)
{
    if (raw == u"jobs")
        return AppMode::Jobs;
    if (raw == u"pellora")
        return AppMode::Pellora;
    return std::nullopt;
}

} // namespace AppModes
