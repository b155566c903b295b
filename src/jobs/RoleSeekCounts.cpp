/*
 * Decodes the folder counts; with no required field, an empty object succeeds and leaves all five
 * empty.
 */
#include "jobs/RoleSeekCounts.h"

#include "net/APIResponses.h"

std::optional<RoleSeekCounts> RoleSeekCounts::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    RoleSeekCounts counts;
    // The key "new" is a C++ keyword, hence the different member name.
    counts.newJobs = r.optional<qint64>(u"new");
    counts.checkLater = r.optional<qint64>(u"checkLater");
    counts.applying = r.optional<qint64>(u"applying");
    counts.appliedConfirmed = r.optional<qint64>(u"appliedConfirmed");
    counts.notInterested = r.optional<qint64>(u"notInterested");
    if (!r.ok())
        return std::nullopt;
    return counts;
}
