/*
 * Walks stored messages once, in order, and turns the JSON content of each into timeline items.
 * hydrate() first adds a message's tool calls to a table from call id to tool name, then emits its
 * text, plan and tool results. The table is kept across messages because a result may sit in a
 * later message than its call; a call that comes after its result is not found. Item ids are built
 * from message ids and block positions, so the same input gives the same ids again.
 */
#include "chat/HistoryReplay.h"

#include "chat/AutoContext.h"

#include <QHash>
#include <QSet>

namespace {

using ToolNames = QHash<QString, QString>;

// A tool result after normalizing: the content is a list whether a string, an object or an array
// was stored. A missing id or status stays empty here and is dealt with in timelineItems().
struct ToolResult
{
    std::optional<QString> toolUseId;
    std::optional<QString> status;
    QList<JSONValue> content;
};

// Only results of these tools are searched for job cards; those of other tools give just their
// tool row.
const QSet<QString> &jobResultToolNames()
{
    static const QSet<QString> names{u"search_jobs"_qs, u"semantic_search_jobs"_qs, u"recommend_jobs_for_me"_qs,
                                     u"get_job"_qs};
    return names;
}

QString historyId(const QString &prefix, std::initializer_list<qint64> parts)
{
    QString id = prefix;
    for (const qint64 part : parts)
        id += u'_' + QString::number(part);
    return id;
}

// The value under the first of `keys` that the object has, whatever its kind.
std::optional<JSONValue> firstPresent(const JSONValue &object, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *key : keys)
        if (auto value = object[QString::fromUtf16(key)])
            return value;
    return std::nullopt;
}

// stringValue() trims and treats blank text as absent, so whatever comes back from here is
// non-empty.
std::optional<QString> textOf(const std::optional<JSONValue> &value)
{
    return value ? value->stringValue() : std::nullopt;
}

// Accepts a bare array or an object with a "blocks" array. Every other shape gives an empty list,
// so callers can loop without checking.
QList<JSONValue> blocksOf(const JSONValue &content)
{
    if (content.isObject()) {
        const auto blocks = content[u"blocks"_qs];
        return blocks && blocks->isArray() ? *blocks->arrayValue() : QList<JSONValue>();
    }
    return content.arrayValue().value_or(QList<JSONValue>());
}

// The first id key present decides, even if its value is unusable: {"toolUseId": 5, "id": "t1"}
// has no text id and is not recorded. A repeated id takes the latest name.
void recordToolUse(const JSONValue &source, ToolNames &names)
{
    const std::optional<QString> id = textOf(firstPresent(source, {u"toolUseId", u"tool_use_id", u"id"}));
    const std::optional<QString> name = textOf(source[u"name"_qs]);
    if (id && name)
        names.insert(*id, *name);
}

void collectToolUses(const JSONValue &content, ToolNames &names)
{
    for (const JSONValue &block : blocksOf(content)) {
        if (!block.isObject())
            continue;
        // A call may be nested under a key of its own or be the block itself, marked by its type.
        // Both forms are tried, and the block itself is recorded last, so it wins if the ids
        // match.
        const auto nested = firstPresent(block, {u"toolUse", u"tool_use"});
        if (nested && nested->isObject())
            recordToolUse(*nested, names);
        // An empty optional compares unequal to any text, so a missing type needs no test of its
        // own.
        if (textOf(block[u"type"_qs]) == u"tool_use")
            recordToolUse(block, names);
    }
}

std::optional<QString> extractText(const JSONValue &content)
{
    if (content.isString())
        return content.stringValue();
    QList<JSONValue> elements;
    if (content.isObject()) {
        // An object's own text takes precedence, and its blocks are then not read.
        if (auto text = textOf(content[u"text"_qs]))
            return text;
        const auto blocks = content[u"blocks"_qs];
        if (!blocks || !blocks->isArray())
            return std::nullopt;
        elements = *blocks->arrayValue();
    } else if (content.isArray()) {
        elements = *content.arrayValue();
    } else {
        return std::nullopt;
    }
    QStringList pieces;
    for (const JSONValue &element : elements) {
        if (element.isObject()) {
            // Blocks typed as tool calls or results are passed over, so their text does not end up
            // in a chat bubble; hydrate() handles results separately.
            const std::optional<QString> type = textOf(element[u"type"_qs]);
            if (type == u"tool_use" || type == u"tool_result")
                continue;
            if (auto text = textOf(element[u"text"_qs]))
                pieces.append(*text);
        } else if (auto text = element.stringValue()) {
            pieces.append(*text);
        }
    }
    // Each piece is already trimmed and gets its own line: ["Hi ", {"text": "there"}] gives "Hi",
    // a line break and "there". With no pieces the result is empty and no bubble is made.
    const QString joined = pieces.join(u'\n').trimmed();
    return joined.isEmpty() ? std::nullopt : std::optional(joined);
}

// Takes an array of steps or an object with a "steps" array. Plain strings become completed steps,
// and objects without a usable text, label or title are dropped.
QList<PlanStep> normalizePlanSteps(const JSONValue &candidate)
{
    QList<JSONValue> elements;
    if (candidate.isObject()) {
        const auto steps = candidate[u"steps"_qs];
        if (!steps || !steps->isArray())
            return {};
        elements = *steps->arrayValue();
    } else if (candidate.isArray()) {
        elements = *candidate.arrayValue();
    }
    QList<PlanStep> steps;
    for (const JSONValue &element : elements) {
        if (element.isString()) {
            if (auto text = element.stringValue())
                steps.append({*text, PlanStepStatus::Completed});
        } else if (element.isObject()) {
            std::optional<QString> text = textOf(element[u"text"_qs]);
            if (!text)
                text = textOf(element[u"label"_qs]);
            if (!text)
                text = textOf(element[u"title"_qs]);
            if (!text)
                continue;
            // Any status but "skipped", or none, counts as completed: {"label": "Search",
            // "status": "pending"} becomes a completed step "Search".
            const bool skipped = textOf(element[u"status"_qs]) == u"skipped";
            steps.append({*text, skipped ? PlanStepStatus::Skipped : PlanStepStatus::Completed});
        }
    }
    return steps;
}

// Gathers possible plans in order of preference: the content's own "plan" and "checklist", then
// for each block the block itself if its type says so, and its two members. The first that yields
// a step is used whole; plans are never merged.
QList<PlanStep> extractPlanSteps(const JSONValue &content)
{
    QList<JSONValue> candidates;
    const auto addMember = [&](const JSONValue &object, const QString &key) {
        if (auto member = object[key])
            candidates.append(*member);
    };
    if (content.isObject()) {
        addMember(content, u"plan"_qs);
        addMember(content, u"checklist"_qs);
    }
    for (const JSONValue &block : blocksOf(content)) {
        if (!block.isObject())
            continue;
        const std::optional<QString> type = textOf(block[u"type"_qs]);
        if (type == u"plan" || type == u"plan_checklist")
            candidates.append(block);
        addMember(block, u"plan"_qs);
        addMember(block, u"checklist"_qs);
    }
    for (const JSONValue &candidate : candidates) {
        QList<PlanStep> steps = normalizePlanSteps(candidate);
        if (!steps.isEmpty())
            return steps;
    }
    return {};
}

// Brings every shape to a list of elements that later readers can treat alike. The string "done"
// becomes [{"text": "done"}], and the object {"jobs": []} becomes [{"json": {"jobs": []}}].
// Numbers, booleans and null give an empty list.
QList<JSONValue> normalizeContent(const std::optional<JSONValue> &content)
{
    if (!content)
        return {};
    const auto textObject = [](const QString &text) {
        return JSONValue::object({{u"text"_qs, JSONValue::string(text)}});
    };
    if (content->isString()) {
        const auto text = content->stringValue();
        return text ? QList<JSONValue>{textObject(*text)} : QList<JSONValue>();
    }
    if (content->isObject())
        return {JSONValue::object({{u"json"_qs, *content}})};
    if (content->isArray()) {
        QList<JSONValue> out;
        const JSONValue::Array elements = *content->arrayValue();
        for (const JSONValue &element : elements) {
            const auto text = element.isString() ? element.stringValue() : std::nullopt;
            // A blank string has no stringValue() and stays a bare string, which later readers
            // skip because it is not an object.
            out.append(text ? textObject(*text) : element);
        }
        return out;
    }
    return {};
}

ToolResult readToolResult(const JSONValue &source)
{
    // Unlike recordToolUse(), this does not accept a plain "id" as the call id.
    return {textOf(firstPresent(source, {u"toolUseId", u"tool_use_id"})), textOf(source[u"status"_qs]),
            normalizeContent(source[u"content"_qs])};
}

std::optional<ToolResult> normalizeToolResult(const JSONValue &block)
{
    if (!block.isObject() || block.objectValue()->isEmpty())
        return std::nullopt;
    // The key alone marks the block as a result. If its value is not an object, an empty one
    // stands in, so the timeline still gets a row, without status or summary.
    if (const auto nested = firstPresent(block, {u"toolResult", u"tool_result"}))
        return readToolResult(nested->isObject() ? *nested : JSONValue::object({}));
    if (textOf(block[u"type"_qs]) == u"tool_result")
        return readToolResult(block);
    return std::nullopt;
}

// The first element with usable text wins, and within one element "summary" comes before "error".
// JSON held inside a "text" string is not parsed here, unlike in toolPayloads().
std::optional<QString> extractSummary(const ToolResult &result)
{
    for (const JSONValue &element : result.content) {
        if (!element.isObject())
            continue;
        JSONValue target = element;
        // A "json" member replaces the element as the place to look. If it is not an object the
        // element is skipped, even if it has a summary beside it.
        if (const auto json = element[u"json"_qs]) {
            if (!json->isObject())
                continue;
            target = *json;
        }
        for (const QString &key : {u"summary"_qs, u"error"_qs}) {
            const auto value = target[key];
            if (value && value->isString())
                if (auto text = value->stringValue())
                    return text;
        }
    }
    return std::nullopt;
}

// One element can give two payloads, its "json" value and its parsed "text", so the same job may
// turn up twice; extractJobCards() removes the repeats.
QList<JSONValue> toolPayloads(const ToolResult &result)
{
    QList<JSONValue> payloads;
    for (const JSONValue &element : result.content) {
        if (!element.isObject() || element.objectValue()->isEmpty())
            continue;
        if (const auto json = element[u"json"_qs])
            payloads.append(*json);
        const auto text = textOf(element[u"text"_qs]);
        // The text is already trimmed, so its first character tells whether it can be an object or
        // array. Prose never reaches the parser, and broken JSON adds nothing.
        if (text && (text->startsWith(u'{') || text->startsWith(u'[')))
            if (auto parsed = JSONValue::parse(text->toUtf8()))
                payloads.append(*parsed);
    }
    return payloads;
}

std::optional<QString> regionLabel(const JSONValue &object)
{
    if (!object.isObject())
        return std::nullopt;
    if (auto text = textOf(object[u"region"_qs]))
        return text;
    if (auto text = textOf(object[u"location"_qs]))
        return text;
    if (auto text = textOf(firstPresent(object, {u"locationText", u"location_text"})))
        return text;
    for (const QString &key : {u"regions"_qs, u"locations"_qs}) {
        const auto value = object[key];
        const std::optional<QStringList> names = value ? value->stringArrayValue() : std::nullopt;
        if (!names)
            continue;
        // At most two names are shown and the rest counted: three names A, B and C give "A, B +1
        // more". stringArrayValue() never returns an empty list, so the label has at least one
        // name.
        QString label = names->mid(0, 2).join(u", "_qs);
        if (names->size() >= 3)
            label += u" +"_qs + QString::number(names->size() - 2) + u" more"_qs;
        return label;
    }
    return std::nullopt;
}

// A card needs a whole-number id, a title and a company; without any one of them there is no card.
// The other fields may stay empty.
std::optional<JobCardEvent> coerceJobCard(const std::optional<JSONValue> &value)
{
    if (!value || !value->isObject())
        return std::nullopt;
    const JSONValue &object = *value;
    const auto idValue = firstPresent(object, {u"jobId", u"job_id", u"id"});
    const std::optional<qint64> jobId = idValue ? idValue->intValue() : std::nullopt;
    std::optional<QString> title = textOf(object[u"title"_qs]);
    if (!title)
        title = textOf(firstPresent(object, {u"jobTitle", u"job_title"}));
    std::optional<QString> company = textOf(object[u"company"_qs]);
    if (!company)
        company = textOf(firstPresent(object, {u"companyName", u"company_name"}));
    // The company may also be an object with a "name". This is tried last, so a flat company name
    // beside it takes precedence.
    if (!company) {
        const auto nested = object[u"company"_qs];
        if (nested && nested->isObject())
            company = textOf((*nested)[u"name"_qs]);
    }
    if (!jobId || !title || !company)
        return std::nullopt;
    JobCardEvent card;
    card.jobId = *jobId;
    card.title = *title;
    card.company = *company;
    card.postedAt = textOf(firstPresent(object, {u"postedAt", u"posted_at"}));
    card.region = regionLabel(object);
    card.sponsorshipStatus = textOf(firstPresent(object, {u"sponsorshipStatus", u"sponsorship_status"}));
    card.jobUrl = textOf(firstPresent(object, {u"jobUrl", u"job_url"}));
    card.descriptionPreview = textOf(firstPresent(object, {u"descriptionPreview", u"description_preview"}));
    // A number, or a string read whole (untrimmed) as one.
    if (const auto fit = firstPresent(object, {u"fitScore", u"fit_score"}))
        card.fitScore = fit->numberValue();
    return card;
}

// Removes one "data" wrapper, if there is one. A wrapper inside that is left in place.
JSONValue dataOrSelf(const JSONValue &value)
{
    if (value.isObject() && !value.objectValue()->isEmpty())
        if (auto data = value[u"data"_qs])
            return *data;
    return value;
}

// An array is read as a list of jobs. Otherwise "jobs", "results" and a single "job" are all read,
// in that order, and may each add cards. Entries that do not make a card are skipped without
// affecting the rest.
void appendJobs(QList<JobCardEvent> &cards, const JSONValue &value)
{
    const JSONValue target = dataOrSelf(value);
    if (target.isArray()) {
        const JSONValue::Array elements = *target.arrayValue();
        for (const JSONValue &element : elements)
            if (auto card = coerceJobCard(element))
                cards.append(*card);
        return;
    }
    for (const QString &key : {u"jobs"_qs, u"results"_qs}) {
        const auto list = target[key];
        if (!list || !list->isArray())
            continue;
        const JSONValue::Array elements = *list->arrayValue();
        for (const JSONValue &element : elements)
            if (auto card = coerceJobCard(element))
                cards.append(*card);
    }
    if (auto card = coerceJobCard(target[u"job"_qs]))
        cards.append(*card);
}

// Keeps the first card for each job id and the order of the cards. A later card for the same job
// is dropped even if it has more fields filled in.
QList<JobCardEvent> dedupe(const QList<JobCardEvent> &cards)
{
    QSet<qint64> seen;
    QList<JobCardEvent> out;
    for (const JobCardEvent &card : cards) {
        if (seen.contains(card.jobId))
            continue;
        seen.insert(card.jobId);
        out.append(card);
    }
    return out;
}

QList<JobCardEvent> extractJobCards(const ToolResult &result, const QString &toolName)
{
    QList<JobCardEvent> cards;
    for (const JSONValue &payload : toolPayloads(result)) {
        appendJobs(cards, payload);
        // For this tool the payload may be the job itself. Other tools do not get this reading, so
        // a bare object with an id, title and company makes no card for them.
        if (toolName == u"get_job")
            if (auto card = coerceJobCard(dataOrSelf(payload)))
                cards.append(*card);
    }
    return dedupe(cards);
}

QList<ChatTimelineItem> timelineItems(const ChatPersistedMessage &message, const ToolResult &result, qint64 index,
                                      const ToolNames &names)
{
    // The name stored with the message comes first, then the one recorded for the call id.
    QString name = u"unknown"_qs;
    if (message.toolName)
        name = *message.toolName;
    else if (result.toolUseId && names.contains(*result.toolUseId))
        name = names.value(*result.toolUseId);
    // A status that is neither "error" nor "success", or is missing, leaves the outcome unknown
    // instead of counting as a failure.
    std::optional<bool> succeeded;
    if (result.status == u"error")
        succeeded = false;
    else if (result.status == u"success")
        succeeded = true;
    // Without a call id one is made from the position: message 7, block 0 gives "tool-use_7_0".
    const QString toolId = result.toolUseId.value_or(historyId(u"tool-use"_qs, {message.id, index}));

    QList<ChatTimelineItem> items;
    items.append({historyId(u"tool"_qs, {message.id, index}),
                  ChatTimelineItem::ToolRun{toolId, name, false, succeeded, extractSummary(result), std::nullopt}});
    // An empty optional is not equal to false, so a result with an unknown outcome still goes on
    // to the job cards.
    if (succeeded == false || !jobResultToolNames().contains(name))
        return items;
    const QList<JobCardEvent> cards = extractJobCards(result, name);
    for (qsizetype position = 0; position < cards.size(); ++position)
        items.append({historyId(u"jc"_qs, {message.id, index, cards[position].jobId, qint64(position)}), cards[position]});
    return items;
}

} // namespace

namespace HistoryReplay {

QList<ChatTimelineItem> hydrate(const QList<ChatPersistedMessage> &messages)
{
    ToolNames names;
    QList<ChatTimelineItem> items;
    for (const ChatPersistedMessage &message : messages) {
        // Missing content becomes JSON null, for which every reader below finds nothing.
        const JSONValue content = message.content.value_or(JSONValue::null());
        // This must run before the results are read, so that a call and its result in the same
        // message are matched.
        collectToolUses(content, names);
        if (message.role == u"user") {
            if (auto text = extractText(content))
                items.append({historyId(u"u"_qs, {message.id}), ChatTimelineItem::UserMessage{AutoContext::stripPreamble(*text)}});
        }
        if (message.role == u"assistant") {
            // The plan is added before the text, so the checklist stands above the assistant's
            // bubble.
            const QList<PlanStep> steps = extractPlanSteps(content);
            if (!steps.isEmpty())
                items.append({historyId(u"plan"_qs, {message.id}), ChatTimelineItem::PlanChecklist{steps}});
            if (auto text = extractText(content))
                items.append({historyId(u"a"_qs, {message.id}),
                              ChatTimelineItem::AssistantMessage{*text, false, false, message.citedJobIds.value_or(QList<qint64>())}});
        }
        // Results are read whatever the role of the message. The index counts all blocks, not just
        // results, so an id keeps pointing to the block's place in the content.
        const QList<JSONValue> blocks = blocksOf(content);
        for (qsizetype index = 0; index < blocks.size(); ++index)
            if (auto result = normalizeToolResult(blocks[index]))
                items.append(timelineItems(message, *result, index, names));
    }
    return items;
}

} // namespace HistoryReplay
