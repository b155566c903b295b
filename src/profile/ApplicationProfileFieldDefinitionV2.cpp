/*
 * Decodes one field definition from a JSON object: one reader takes the keys in turn into a local
 * value, and its verdict at the end decides whether that value is handed out.
 */
#include "profile/ApplicationProfileFieldDefinitionV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileFieldDefinitionV2> ApplicationProfileFieldDefinitionV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileFieldDefinitionV2 out;
    out.key = r.required<QString>(u"key");
    out.category = r.required<QString>(u"category");
    out.label = r.required<QString>(u"label");
    out.inputType = r.required<QString>(u"inputType");
    out.sensitivity = r.required<QString>(u"sensitivity");
    out.requiredForOnboarding = r.required<bool>(u"requiredForOnboarding");
    out.storage = r.required<QString>(u"storage");
    out.helpText = r.optional<QString>(u"helpText");
    out.options = r.optional<QList<ApplicationProfileOptionV2>>(u"options");
    out.allowedUnansweredStates = r.optional<QList<QString>>(u"allowedUnansweredStates");
    // Asked after the last read, because until then the value may be only partly filled.
    if (!r.ok())
        return std::nullopt;
    return out;
}
