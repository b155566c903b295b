/*
 * Decodes the schema reply in two stages: the reader takes the three lists as raw arrays, then
 * each array is decoded element by element.
 */
#include "profile/ApplicationProfileSchemaV2Response.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileSchemaV2Response> ApplicationProfileSchemaV2Response::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileSchemaV2Response out;
    out.success = r.required<bool>(u"success");
    out.schemaVersion = r.required<QString>(u"schemaVersion");
    const auto categories = r.required<QJsonArray>(u"categories");
    const auto fields = r.required<QJsonArray>(u"fields");
    const auto educationFields = r.required<QJsonArray>(u"educationFields");
    out.educationRequired = r.optional<bool>(u"educationRequired").value_or(false);
    // These calls get the arrays but not the reader, so a dropped element leaves the verdict of
    // ok() as it was. If a read failed, the decoded lists are thrown away below.
    out.categories = Json::decodeLenientList<ApplicationProfileCategoryV2>(categories);
    out.fields = Json::decodeLenientList<ApplicationProfileFieldDefinitionV2>(fields);
    out.educationFields = Json::decodeLenientList<ApplicationEducationFieldV2>(educationFields);
    if (!r.ok())
        return std::nullopt;
    return out;
}
