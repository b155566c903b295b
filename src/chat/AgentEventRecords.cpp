/*
 * Turns the JSON payloads of the larger agent events into typed records. Every fromJson takes the
 * same path: open a reader over the object, pull the fields through it, then hand reader and
 * record to ChatWire::ifRead, which gives back the record or nothing. No field is checked on its
 * own, so the verdict falls once, at the end, and a half-filled record does not leave its
 * function. ConfirmationPreview is the one record read as part of another.
 */
#include "chat/AgentEventRecords.h"

#include "chat/ChatWire.h"

std::optional<JobCardEvent> JobCardEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    JobCardEvent card;
    card.jobId = r.required<qint64>(u"jobId");
    card.title = r.required<QString>(u"title");
    card.company = r.required<QString>(u"company");
    card.postedAt = r.optional<QString>(u"postedAt");
    card.region = r.optional<QString>(u"region");
    // The two bounds are read independently and not compared, so a card may carry a minimum
    // without a maximum or a currency without either; whoever shows a salary must handle each
    // combination.
    card.salaryMinCents = r.optional<qint64>(u"salaryMinCents");
    card.salaryMaxCents = r.optional<qint64>(u"salaryMaxCents");
    card.salaryCurrency = r.optional<QString>(u"salaryCurrency");
    card.salaryPeriod = r.optional<QString>(u"salaryPeriod");
    card.sponsorshipStatus = r.optional<QString>(u"sponsorshipStatus");
    card.jobUrl = r.optional<QString>(u"jobUrl");
    card.descriptionPreview = r.optional<QString>(u"descriptionPreview");
    card.fitScore = r.optional<double>(u"fitScore");
    // In Qt 6 QList<QString> and the field's QStringList are the same type, so the assignment
    // converts nothing.
    card.badges = r.optional<QList<QString>>(u"badges");
    return ChatWire::ifRead(r, std::move(card));
}

std::optional<CompanyCardEvent> CompanyCardEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    CompanyCardEvent card;
    card.companyId = r.required<qint64>(u"companyId");
    card.name = r.required<QString>(u"name");
    card.domain = r.optional<QString>(u"domain");
    card.industry = r.optional<QString>(u"industry");
    card.companyStage = r.optional<QString>(u"companyStage");
    card.fundingStage = r.optional<QString>(u"fundingStage");
    card.openRoleCount = r.optional<qint64>(u"openRoleCount");
    return ChatWire::ifRead(r, std::move(card));
}

std::optional<ToolEndEvent> ToolEndEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ToolEndEvent end;
    end.toolId = r.required<QString>(u"toolId");
    end.name = r.required<QString>(u"name");
    // Required, so a tool end without a verdict is refused instead of passing as the field's
    // default of false.
    end.ok = r.required<bool>(u"ok");
    end.summary = r.required<QString>(u"summary");
    end.latencyMs = r.optional<qint64>(u"latencyMs");
    end.citationIds = r.optional<QList<qint64>>(u"citationIds");
    return ChatWire::ifRead(r, std::move(end));
}

std::optional<UsageEvent> UsageEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    UsageEvent usage;
    // All four counts are optional: an empty object still gives a UsageEvent, with nothing in it.
    usage.inputTokens = r.optional<qint64>(u"inputTokens");
    usage.outputTokens = r.optional<qint64>(u"outputTokens");
    usage.cacheRead = r.optional<qint64>(u"cacheRead");
    usage.cacheWrite = r.optional<qint64>(u"cacheWrite");
    return ChatWire::ifRead(r, usage);
}

std::optional<DoneEvent> DoneEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    DoneEvent done;
    // Kept as plain text and not looked up in a word list, so a reason this client does not know
    // still ends the turn.
    done.stopReason = r.optional<QString>(u"stopReason");
    done.iterations = r.optional<qint64>(u"iterations");
    done.citedJobIds = r.optional<QList<qint64>>(u"citedJobIds");
    return ChatWire::ifRead(r, std::move(done));
}

std::optional<ConfirmationPreview> ConfirmationPreview::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ConfirmationPreview preview;
    preview.humanSummary = r.required<QString>(u"humanSummary");
    // Either id may be absent even when the summary reads well; code acting on a confirmed preview
    // must test the one it needs.
    preview.jobId = r.optional<qint64>(u"jobId");
    preview.action = r.optional<QString>(u"action");
    preview.companyId = r.optional<qint64>(u"companyId");
    preview.isFavorite = r.optional<bool>(u"isFavorite");
    return ChatWire::ifRead(r, std::move(preview));
}

std::optional<RequiresConfirmationEvent> RequiresConfirmationEvent::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    RequiresConfirmationEvent request;
    request.toolId = r.required<QString>(u"toolId");
    request.toolName = r.required<QString>(u"toolName");
    request.actionId = r.required<QString>(u"actionId");
    request.expiresAt = r.required<QString>(u"expiresAt");
    // The preview is required too: a request that cannot show the user what is being confirmed
    // gives no event.
    request.preview = r.required<ConfirmationPreview>(u"preview");
    return ChatWire::ifRead(r, std::move(request));
}
