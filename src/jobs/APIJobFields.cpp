/*
 * Fills the job fields that the listing card and the detail record inherit. decodeSharedFields is
 * the entry point for both: it settles the id first, then reads the rest and passes the same
 * reader on to three helpers for dates, status and match. The helpers read separate keys into
 * separate fields, so their order among themselves does not matter.
 */
#include "jobs/APIJobFields.h"

#include "core/HtmlEntities.h"

bool APIJobFields::decodeSharedFields(Json::ObjectReader &reader)
{
    // The id is checked before anything else is read, so a false return leaves the other fields at
    // their defaults and the caller must discard the object.
    id = reader.required<qint64>(u"id");
    if (!reader.ok())
        return false;

    // The fallback goes through the entity decoder as well, so the title is set on every
    // successful decode and needs no null check.
    title = decodePelloraHTMLEntities(reader.lenient<QString>(u"title").value_or(QStringLiteral("Untitled role")));
    // Unlike the title, a location that is not sent gets no placeholder and stays nullopt.
    if (auto text = reader.lenient<QString>(u"location"))
        location = decodePelloraHTMLEntities(*text);
    atsSource = reader.lenient<QString>(u"atsSource");
    jobFunction = reader.lenient<QString>(u"jobFunction");
    isStrategyOps = reader.lenient<bool>(u"isStrategyOps");
    isPartnership = reader.lenient<bool>(u"isPartnership");
    // The nested block has its own required id and name; when its fromJson returns nullopt, the
    // job goes on with no company.
    company = reader.lenient<APIJobDetailCompany>(u"company");
    seniorityLevel = reader.lenient<QString>(u"seniorityLevel");
    decodeDates(reader);
    decodeStatus(reader);
    decodeMatch(reader);
    return true;
}

void APIJobFields::decodeDates(Json::ObjectReader &reader)
{
    postedAt = reader.lenient<QString>(u"postedAt");
    firstSeenAt = reader.lenient<QString>(u"firstSeenAt");
    originalPostedAt = reader.lenient<QString>(u"originalPostedAt");
    repostedAt = reader.lenient<QString>(u"repostedAt");
    displayDate = reader.lenient<QString>(u"displayDate");
    displayDateKind = reader.lenient<QString>(u"displayDateKind");
    sourceDateMeta = reader.lenient<APISourceDateMetaBundle>(u"sourceDateMeta");
    sourceReference = reader.lenient<APISourceReference>(u"sourceReference");
}

void APIJobFields::decodeStatus(Json::ObjectReader &reader)
{
    sponsorshipStatus = reader.lenient<QString>(u"sponsorshipStatus");
    sponsorshipEvidence = reader.lenient<QString>(u"sponsorshipEvidence");
    sponsorshipClassifier = reader.lenient<QString>(u"sponsorshipClassifier");
    userStatus = reader.lenient<QString>(u"userStatus");
    applyStartedAt = reader.lenient<QString>(u"applyStartedAt");
    appliedConfirmedAt = reader.lenient<QString>(u"appliedConfirmedAt");
    statusUpdatedAt = reader.lenient<QString>(u"statusUpdatedAt");
}

void APIJobFields::decodeMatch(Json::ObjectReader &reader)
{
    matchScore = reader.lenient<qint64>(u"matchScore");
    matchReasons = reader.lenient<QStringList>(u"matchReasons");
    missingSkills = reader.lenient<QStringList>(u"missingSkills");
    matchLabel = reader.lenient<QString>(u"matchLabel");
    dimensionScores = reader.lenient<QList<DimensionScore>>(u"dimensionScores");
    matchExplanation = reader.lenient<QString>(u"matchExplanation");
}
