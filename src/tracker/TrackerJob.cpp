#include "tracker/TrackerJob.h"

#include "jobs/CompanyFavicon.h"
#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

QString TrackerJob::logoDomain() const
{
    if (companyDomain)
        return *companyDomain;
    return companyName.toLower().remove(u' ').remove(u'&') + QStringLiteral(".com");
}

std::optional<QUrl> TrackerJob::companyLogoURL() const
{
    // The domain is percent-encoded, so a company name cannot add query items of its own.
    return CompanyFavicon::url(logoDomain());
}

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
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerJob::toJson() const
{
    using TrackerJsonFields::put;
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("companyName"), companyName},
                  {QStringLiteral("companyId"), companyId},
                  {QStringLiteral("jobUrl"), jobUrl}};
    put(o, QStringLiteral("externalId"), externalId);
    put(o, QStringLiteral("companyDomain"), companyDomain);
    put(o, QStringLiteral("location"), location);
    put(o, QStringLiteral("atsSource"), atsSource);
    put(o, QStringLiteral("postedAt"), postedAt);
    put(o, QStringLiteral("firstSeenAt"), firstSeenAt);
    put(o, QStringLiteral("jobFunction"), jobFunction);
    put(o, QStringLiteral("isPM"), isPM);
    put(o, QStringLiteral("isStrategyOps"), isStrategyOps);
    put(o, QStringLiteral("isPartnership"), isPartnership);
    put(o, QStringLiteral("sponsorshipStatus"), sponsorshipStatus);
    put(o, QStringLiteral("sponsorshipEvidence"), sponsorshipEvidence);
    put(o, QStringLiteral("userStatus"), userStatus);
    put(o, QStringLiteral("trackerStage"), trackerStage);
    put(o, QStringLiteral("autoApplyStatus"), autoApplyStatus);
    put(o, QStringLiteral("autoApplyUpdatedAt"), autoApplyUpdatedAt);
    put(o, QStringLiteral("applyStartedAt"), applyStartedAt);
    put(o, QStringLiteral("appliedConfirmedAt"), appliedConfirmedAt);
    put(o, QStringLiteral("statusUpdatedAt"), statusUpdatedAt);
    put(o, QStringLiteral("nextFollowUpAt"), nextFollowUpAt);
    put(o, QStringLiteral("hasDueReminder"), hasDueReminder);
    put(o, QStringLiteral("isStale"), isStale);
    put(o, QStringLiteral("discardReason"), discardReason);
    put(o, QStringLiteral("statusSource"), statusSource);
    put(o, QStringLiteral("lastNotePreview"), lastNotePreview);
    put(o, QStringLiteral("availability"), availability);
    return o;
}
