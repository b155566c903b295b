/*
 * Maps one tracked job between JSON and a struct, and works out which domain its logo is asked
 * for. Reading collects the members through one reader and gives a record only if that reader is
 * still ok at the end. Writing uses the same keys, so a member added to one direction has to be
 * added to the other. The logo methods work from the company members alone and keep no result, so
 * they follow later changes to those members.
 */
#include "tracker/TrackerJob.h"

#include "jobs/CompanyFavicon.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

// A domain from the service wins over a guess. Otherwise the name is lowercased, stripped of
// spaces and ampersands, and given ".com": "Smith & Co" becomes "smith & co", then "smith&co",
// then "smithco.com". Other punctuation stays in the result.
QString TrackerJob::logoDomain() const
{
    // Tests presence, not content: a domain that is present but empty is returned as it is,
    // without falling back to the name.
    if (companyDomain)
        return *companyDomain;
    return companyName.toLower().remove(u' ').remove(u'&') + QStringLiteral(".com");
}

// The result is optional, so callers need a path for a job with no logo; the list controller's
// jobRow() turns it into an empty string.
std::optional<QUrl> TrackerJob::companyLogoURL() const
{
    // The domain is percent-encoded, so a company name cannot add query items of its own.
    return CompanyFavicon::url(logoDomain());
}

// The id, title, companyName, companyId and jobUrl must be there; the defaults in the struct, such
// as id 0, never stand in for them in a returned record.
std::optional<TrackerJob> TrackerJob::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerJob out;
    out.id = r.required<qint64>(u"id");
    out.externalId = r.optional<QString>(u"externalId");
    out.title = r.required<QString>(u"title");
    out.companyName = r.required<QString>(u"companyName");
    out.companyId = r.required<qint64>(u"companyId");
    out.companyDomain = r.optional<QString>(u"companyDomain");
    out.location = r.optional<QString>(u"location");
    out.jobUrl = r.required<QString>(u"jobUrl");
    out.atsSource = r.optional<QString>(u"atsSource");
    out.postedAt = r.optional<QString>(u"postedAt");
    out.firstSeenAt = r.optional<QString>(u"firstSeenAt");
    out.jobFunction = r.optional<QString>(u"jobFunction");
    // Flags stay optional so that "not reported" can be told from false. Code that needs a plain
    // bool chooses the default itself, as with value_or(false).
    out.isPM = r.optional<bool>(u"isPM");
    out.isStrategyOps = r.optional<bool>(u"isStrategyOps");
    out.isPartnership = r.optional<bool>(u"isPartnership");
    out.sponsorshipStatus = r.optional<QString>(u"sponsorshipStatus");
    out.sponsorshipEvidence = r.optional<QString>(u"sponsorshipEvidence");
    out.userStatus = r.optional<QString>(u"userStatus");
    out.trackerStage = r.optional<QString>(u"trackerStage");
    out.autoApplyStatus = r.optional<QString>(u"autoApplyStatus");
    out.autoApplyUpdatedAt = r.optional<QString>(u"autoApplyUpdatedAt");
    out.applyStartedAt = r.optional<QString>(u"applyStartedAt");
    out.appliedConfirmedAt = r.optional<QString>(u"appliedConfirmedAt");
    out.statusUpdatedAt = r.optional<QString>(u"statusUpdatedAt");
    out.nextFollowUpAt = r.optional<QString>(u"nextFollowUpAt");
    out.hasDueReminder = r.optional<bool>(u"hasDueReminder");
    out.isStale = r.optional<bool>(u"isStale");
    out.discardReason = r.optional<QString>(u"discardReason");
    out.statusSource = r.optional<QString>(u"statusSource");
    out.lastNotePreview = r.optional<QString>(u"lastNotePreview");
    out.availability = r.optional<TrackerAvailability>(u"availability");
    // One check after the last read covers all the members, so the half-filled record never leaves
    // this method.
    return r.ok() ? std::optional(out) : std::nullopt;
}

// Keys must match those in fromJson() letter for letter, or a record written here would not read
// back the same.
QJsonObject TrackerJob::toJson() const
{
    // The required members are written whatever they hold, zero and empty text included, because
    // fromJson() refuses a record without them.
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("companyName"), companyName},
                  {QStringLiteral("companyId"), companyId},
                  {QStringLiteral("jobUrl"), jobUrl}};
    WireJson::putIfPresent(o, QStringLiteral("externalId"), externalId);
    WireJson::putIfPresent(o, QStringLiteral("companyDomain"), companyDomain);
    WireJson::putIfPresent(o, QStringLiteral("location"), location);
    WireJson::putIfPresent(o, QStringLiteral("atsSource"), atsSource);
    WireJson::putIfPresent(o, QStringLiteral("postedAt"), postedAt);
    WireJson::putIfPresent(o, QStringLiteral("firstSeenAt"), firstSeenAt);
    WireJson::putIfPresent(o, QStringLiteral("jobFunction"), jobFunction);
    WireJson::putIfPresent(o, QStringLiteral("isPM"), isPM);
    WireJson::putIfPresent(o, QStringLiteral("isStrategyOps"), isStrategyOps);
    WireJson::putIfPresent(o, QStringLiteral("isPartnership"), isPartnership);
    WireJson::putIfPresent(o, QStringLiteral("sponsorshipStatus"), sponsorshipStatus);
    WireJson::putIfPresent(o, QStringLiteral("sponsorshipEvidence"), sponsorshipEvidence);
    WireJson::putIfPresent(o, QStringLiteral("userStatus"), userStatus);
    WireJson::putIfPresent(o, QStringLiteral("trackerStage"), trackerStage);
    WireJson::putIfPresent(o, QStringLiteral("autoApplyStatus"), autoApplyStatus);
    WireJson::putIfPresent(o, QStringLiteral("autoApplyUpdatedAt"), autoApplyUpdatedAt);
    WireJson::putIfPresent(o, QStringLiteral("applyStartedAt"), applyStartedAt);
    WireJson::putIfPresent(o, QStringLiteral("appliedConfirmedAt"), appliedConfirmedAt);
    WireJson::putIfPresent(o, QStringLiteral("statusUpdatedAt"), statusUpdatedAt);
    WireJson::putIfPresent(o, QStringLiteral("nextFollowUpAt"), nextFollowUpAt);
    WireJson::putIfPresent(o, QStringLiteral("hasDueReminder"), hasDueReminder);
    WireJson::putIfPresent(o, QStringLiteral("isStale"), isStale);
    WireJson::putIfPresent(o, QStringLiteral("discardReason"), discardReason);
    WireJson::putIfPresent(o, QStringLiteral("statusSource"), statusSource);
    WireJson::putIfPresent(o, QStringLiteral("lastNotePreview"), lastNotePreview);
    WireJson::putIfPresent(o, QStringLiteral("availability"), availability);
    return o;
}
