/*
 * Turns one named JSON payload into a typed AgentEvent, or into nothing when it cannot be used.
 * decode() parses the payload, settles on a name, looks the name up in a table of decoders and
 * runs the one it finds on the object. Small events are read field by field here, while larger
 * records bring their own fromJson() and are wrapped by recordEvent(). An empty result does not
 * say whether the name was unknown or the content malformed.
 */
#include "chat/AgentEvent.h"

#include "chat/ChatWire.h"

#include <QHash>
#include <QJsonDocument>

namespace {

// Each instantiation has the signature of Decoder, so a record type with a static fromJson() needs
// only a table entry.
template<typename Record>
std::optional<AgentEvent> recordEvent(const QJsonObject &object)
{
    auto decoded = Record::fromJson(object);
    if (!decoded)
        return std::nullopt;
    return AgentEvent{std::move(*decoded)};
}

std::optional<AgentEvent> statusEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    // A phase outside the vocabulary drops the whole event.
    const auto phase = AgentVocabulary::agentPhase(r.required<QString>(u"phase"));
    if (!phase)
        return std::nullopt;
    return ChatWire::ifRead(r, AgentEvent{AgentEvent::Status{*phase}});
}

std::optional<AgentEvent> toolStartEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    AgentEvent::ToolStart start{r.required<QString>(u"toolId"), r.required<QString>(u"name")};
    return ChatWire::ifRead(r, AgentEvent{std::move(start)});
}

std::optional<AgentEvent> deltaEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    // The argument is built before the body of ifRead() runs, so the field has been read by then.
    return ChatWire::ifRead(r, AgentEvent{AgentEvent::Delta{r.required<QString>(u"text")}});
}

std::optional<AgentEvent> planEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    return ChatWire::ifRead(r, AgentEvent{AgentEvent::Plan{r.required<QList<QString>>(u"steps")}});
}

std::optional<AgentEvent> planStepEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    // The index is not compared with any plan here, since only this one object is visible.
    const qint64 index = r.required<qint64>(u"index");
    const auto stepStatus = AgentVocabulary::planStepStatus(r.required<QString>(u"status"));
    if (!stepStatus)
        return std::nullopt;
    return ChatWire::ifRead(r, AgentEvent{AgentEvent::PlanStepUpdate{index, *stepStatus}});
}

std::optional<AgentEvent> safetyNoticeEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    const QString code = r.required<QString>(u"code");
    const QString message = r.required<QString>(u"message");
    const auto notice = AgentVocabulary::safetyNoticeCode(code);
    // An unknown code drops the notice, unlike in errorEvent().
    if (!r.ok() || !notice)
        return std::nullopt;
    return AgentEvent{AgentEvent::SafetyNotice{*notice, message}};
}

std::optional<AgentEvent> errorEvent(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    const QString code = r.required<QString>(u"code");
    const QString message = r.required<QString>(u"message");
    // An unknown code becomes `Unknown` instead of dropping the event, so the message still
    // reaches the user of this result.
    const AgentErrorCode known = AgentVocabulary::agentErrorCode(code).value_or(AgentErrorCode::Unknown);
    return ChatWire::ifRead(r, AgentEvent{AgentEvent::Error{known, message}});
}

// The payload's own "type", when it is a text that is not empty.
std::optional<QString> typeProbe(const QJsonObject &object)
{
    // An unusable "type" does not refuse the payload: decode() then goes by the event name.
    auto r = ChatWire::reader(object);
    const auto type = r.optional<QString>(u"type");
    if (!r.ok() || !type || type->isEmpty())
        return std::nullopt;
    return type;
}

using Decoder = std::optional<AgentEvent> (*)(const QJsonObject &);

Decoder decoderNamed(const QString &name)
{
    // Built once, on the first call. Names match exactly, case included, and a new kind of event
    // must be added here to be decoded.
    static const QHash<QString, Decoder> decoders{
        {QStringLiteral("status"), &statusEvent},
        {QStringLiteral("tool_start"), &toolStartEvent},
        {QStringLiteral("tool_end"), &recordEvent<ToolEndEvent>},
        {QStringLiteral("delta"), &deltaEvent},
        {QStringLiteral("job_card"), &recordEvent<JobCardEvent>},
        {QStringLiteral("company_card"), &recordEvent<CompanyCardEvent>},
        {QStringLiteral("requires_confirmation"), &recordEvent<RequiresConfirmationEvent>},
        {QStringLiteral("usage"), &recordEvent<UsageEvent>},
        {QStringLiteral("safety_notice"), &safetyNoticeEvent},
        {QStringLiteral("error"), &errorEvent},
        {QStringLiteral("plan"), &planEvent},
        {QStringLiteral("plan_step"), &planStepEvent},
        {QStringLiteral("done"), &recordEvent<DoneEvent>},
    };
    return decoders.value(name, nullptr);
}

} // namespace

std::optional<AgentEvent> AgentEvent::decode(const QString &eventName, const QByteArray &payload)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    const bool isObject = parseError.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject object = isObject ? document.object() : QJsonObject();

    QString name;
    // The payload's type wins over the event name: {"type":"delta","text":"Hi"} under "message" is
    // a delta. A type that is not in the table gives nothing, even if the event name is.
    if (auto type = isObject ? typeProbe(object) : std::nullopt) {
        name = *type;
    } else {
        // These two names stand for no kind of event in the table, so without a type there is
        // nothing to decode.
        if (eventName == u"message" || eventName == u"meta")
            return std::nullopt;
        name = eventName;
    }
    const Decoder decoder = decoderNamed(name);
    // A payload that is not an object, such as an array or broken JSON, stops here even under a
    // known name.
    if (!decoder || !isObject)
        return std::nullopt;
    return decoder(object);
}
