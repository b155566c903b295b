/*
 * Reads two flags from the resume reply; a missing or wrongly typed value leaves its flag false.
 */
#include "feed/ResumeSummaryPresence.h"

std::optional<ResumeSummaryPresence> ResumeSummaryPresence::fromJson(const QJsonObject &object)
{
    ResumeSummaryPresence presence;
    presence.success = object.value(QStringLiteral("success")).toBool(false);
    presence.hasResume = object.value(QStringLiteral("resume")).isObject();
    return presence;
}
