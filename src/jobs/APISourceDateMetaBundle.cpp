/*
 * Decodes and hashes a pair of date details. No key is required, so fromJson returns a bundle even
 * for an empty object, with both sides absent.
 */
#include "jobs/APISourceDateMetaBundle.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

std::optional<APISourceDateMetaBundle> APISourceDateMetaBundle::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APISourceDateMetaBundle bundle;
    bundle.original = r.lenient<APISourceDateMeta>(u"original");
    bundle.repost = r.lenient<APISourceDateMeta>(u"repost");
    return bundle;
}

size_t qHash(const APISourceDateMetaBundle &bundle, size_t seed)
{
    return (FieldHasher(seed) << bundle.original << bundle.repost).result();
}
