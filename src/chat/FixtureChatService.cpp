/*
 * Turns one JSON document into a script of stream items, a session list and a table of stored
 * messages, then serves all three from memory. named() reads the file and gives its bytes to
 * parse(); the constructor moves the parsed parts into const members, so later calls see the same
 * data. stream() passes a copy of the script to the coroutine replay(), which yields it item by
 * item while watching the cancellation token. The other calls answer from the members or with a
 * fixed result.
 */
#include "chat/FixtureChatService.h"

#include "core/Clock.h"
#include "core/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An array whose every element is an object; nothing for anything else.
std::optional<QList<QJsonObject>> objectsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> objects;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        objects.append(element.toObject());
    }
    return objects;
}

// A string "type" wins over "event", even when it is empty. A "type" of another kind falls through
// to "event", and with neither the decoder gets a null name.
QString fixtureEventName(const QJsonObject &event)
{
    if (event.value(u"type").isString())
        return event.value(u"type").toString();
    if (event.value(u"event").isString())
        return event.value(u"event").toString();
    return {};
}

QByteArray encoded(const QJsonValue &value)
{
    // A bare value is wrapped in an array to reach the encoder, then unwrapped.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Compact output has no padding or final newline, so exactly one bracket byte sits at each
    // end: [{"a":1}] becomes {"a":1}.
    return wrapped.sliced(1, wrapped.size() - 2);
}

} // namespace

// A null clock selects the shared one, so replay() can use m_clock unchecked. The clock is not
// owned: one passed in must outlive the service and any replay still running.
FixtureChatService::FixtureChatService(QList<ChatStreamItem> script, QList<ChatSessionSummary> sessions,
                                       QHash<qint64, QList<ChatPersistedMessage>> detailsById,
                                       std::chrono::milliseconds stepDelay, Clock *clock)
    : m_script(std::move(script)), m_sessions(std::move(sessions)), m_detailsById(std::move(detailsById)),
      m_stepDelay(stepDelay), m_clock(clock ? clock : &Clock::shared())
{
}

std::shared_ptr<FixtureChatService> FixtureChatService::named(const QString &name, const QString &directory,
                                                              std::chrono::milliseconds stepDelay, Clock *clock)
{
    QFile file(directory + u'/' + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto parsed = parse(file.readAll());
    if (!parsed)
        return nullptr;
    return std::make_shared<FixtureChatService>(std::move(parsed->script), std::move(parsed->sessions),
                                                std::move(parsed->detailsById), stepDelay, clock);
}

std::optional<FixtureChatService::Parsed> FixtureChatService::parse(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed text gives a null document, so this one test rejects both syntax errors and an
    // array at the root.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    Parsed parsed;

    // The meta item goes in before the events so that it leads the script. Without a readable
    // "session_id" there is none, and "is_new_session" has no effect.
    if (const auto sessionId = Json::fromValue<qint64>(root.value(u"session_id"))) {
        const bool isNew = root.value(u"is_new_session").isBool() && root.value(u"is_new_session").toBool();
        parsed.script.append(ChatStreamItem{ChatStreamItem::Meta{*sessionId, isNew}});
    }
    // A value that is not an array, or an array with a single non-object in it, counts as no
    // events at all. Only an object that fails to decode rejects the file.
    for (const QJsonObject &object : objectsOf(root.value(u"events")).value_or(QList<QJsonObject>())) {
        auto event = AgentEvent::decode(fixtureEventName(object), encoded(object));
        if (!event)
            return std::nullopt;
        parsed.script.append(ChatStreamItem::event(std::move(*event)));
    }
    if (root.contains(u"sessions")) {
        parsed.sessions = Json::decodeValue<QList<ChatSessionSummary>>(root.value(u"sessions"))
                              .value_or(QList<ChatSessionSummary>());
    }
    for (const QJsonObject &detail : objectsOf(root.value(u"session_detail")).value_or(QList<QJsonObject>())) {
        const auto id = Json::fromValue<qint64>(detail.value(u"id"));
        if (!id || !detail.contains(u"messages"))
            return std::nullopt;
        auto messages = Json::decodeValue<QList<ChatPersistedMessage>>(detail.value(u"messages"));
        if (!messages)
            return std::nullopt;
        // When an id is repeated, the later entry replaces the earlier one.
        parsed.detailsById.insert(*id, std::move(*messages));
    }
    return parsed;
}

QCoro::AsyncGenerator<ChatStreamStep> FixtureChatService::stream(QString, std::optional<qint64>,
                                                                 std::optional<QString>, QString,
                                                                 CancellationToken cancel)
{
    // replay() is static and takes its arguments by value, so the running generator holds its own
    // script and never touches this object.
    return replay(m_script, m_stepDelay, m_clock, std::move(cancel));
}

QCoro::AsyncGenerator<ChatStreamStep> FixtureChatService::replay(QList<ChatStreamItem> script,
                                                                 std::chrono::milliseconds stepDelay, Clock *clock,
                                                                 CancellationToken cancel)
{
    for (const ChatStreamItem &item : std::as_const(script)) {
        if (cancel.isCancelled())
            co_return;
        if (stepDelay.count() > 0) {
            auto pause = clock->sleep(stepDelay, cancel);
            co_await pause;
        }
        // Cancellation may arrive during the pause, so the token is tested again before the item
        // goes out.
        if (cancel.isCancelled())
            co_return;
        ChatStreamStep step = item;
        co_yield step;
    }
}

QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> FixtureChatService::listSessions() { co_return m_sessions; }

QCoro::Task<Result<ChatSessionDetail, APIError>> FixtureChatService::sessionDetail(qint64 id)
{
    // An unknown id is not an error: it gets this title and an empty message list. The first
    // summary with the id settles the title, and one without a title keeps the default.
    QString title = QStringLiteral("Fixture session");
    for (const ChatSessionSummary &summary : m_sessions) {
        if (summary.id == id) {
            if (summary.title)
                title = *summary.title;
            break;
        }
    }
    co_return ChatSessionDetail{ChatSessionDetail::SessionInfo{id, title}, m_detailsById.value(id)};
}

QCoro::Task<Outcome<APIError>> FixtureChatService::deleteSession(qint64) { co_return Done{}; }

QCoro::Task<Result<ChatConfirmOutcome, APIError>> FixtureChatService::confirm(QString)
{
    co_return ChatConfirmOutcome::Success;
}
