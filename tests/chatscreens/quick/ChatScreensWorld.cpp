/*
 * Turns calls from QML test scripts into real chat objects and scripted backend answers, and keeps
 * logs of what those objects did. Everything made here talks to the client of the current fixture
 * and, where it needs time, reads the one manual clock. A reset drops the objects and builds a new
 * fixture, so routes must be scripted again and screens made anew after it. The links to the
 * application-wide event hub and link opener are set up once and last as long as the world.
 */
#include "ChatScreensWorld.h"

#include "FakeChatStream.h"
#include "chat/AgentVocabulary.h"
#include "chat/ChatConversation.h"
#include "chat/ChatSessionDeleteUndoCoordinator.h"
#include "chat/ChatSessionsViewModel.h"
#include "chat/CoPilotController.h"
#include "chat/LiveChatService.h"
#include "chatscreens/ChatDeletePressGuard.h"
#include "chatscreens/ChatHistoryMoment.h"
#include "chatscreens/ChatScreen.h"
#include "chatscreens/UndoCountdownRing.h"
#include "core/AppEvents.h"
#include "core/ApplicationInfo.h"
#include "core/DateParsing.h"
#include "core/LinkGate.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// A missing key and a JavaScript null both give nullopt, while an empty string stays a value.
std::optional<QString> optionalText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Zero stays a value and does not mean none; text that is not a number also reads as 0.
std::optional<qint64> optionalInteger(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

// Builds one timeline item from a script's map. It starts as a user message and is replaced when
// the kind is known, so a misspelt kind shows up as a user message and not as an error.
ChatTimelineItem item(const QVariantMap &fields)
{
    const QString kind = fields.value("kind").toString();
    ChatTimelineItem out{fields.value("id").toString(), ChatTimelineItem::UserMessage{fields.value("text").toString()}};
    if (kind == u"assistantMessage") {
        out.kind = ChatTimelineItem::AssistantMessage{fields.value("text").toString(), fields.value("streaming").toBool(),
                                                      fields.value("animateText").toBool(), {}};
    } else if (kind == u"toolRun") {
        // Three outcomes are kept apart: true, false, and no value when the key is missing or
        // null, as for a tool still running.
        const QVariant succeeded = fields.value("succeeded");
        out.kind = ChatTimelineItem::ToolRun{
            fields.value("toolId", out.id).toString(), fields.value("name").toString(), fields.value("running").toBool(),
            succeeded.isValid() && !succeeded.isNull() ? std::optional<bool>(succeeded.toBool()) : std::nullopt,
            optionalText(fields, "summary"), optionalInteger(fields, "latencyMs")};
    } else if (kind == u"planChecklist") {
        QList<PlanStep> steps;
        // A status the vocabulary does not know becomes Pending, so a step is never dropped from
        // the list.
        for (const QVariant &step : fields.value("steps").toList()) {
            const QVariantMap map = step.toMap();
            steps.append({map.value("text").toString(),
                          AgentVocabulary::planStepStatus(map.value("status").toString()).value_or(PlanStepStatus::Pending)});
        }
        out.kind = ChatTimelineItem::PlanChecklist{steps};
    } else if (kind == u"error") {
        out.kind = ChatTimelineItem::Error{
            AgentVocabulary::agentErrorCode(fields.value("code").toString()).value_or(AgentErrorCode::Unknown),
            fields.value("message").toString()};
    } else if (kind == u"jobCard" || kind == u"companyCard") {
        // Through the wire decoder, as the stream would deliver it.
        const QJsonObject card = QJsonObject::fromVariantMap(fields.value("card").toMap());
        if (kind == u"jobCard")
            out.kind = *JobCardEvent::fromJson(card);
        else
            out.kind = *CompanyCardEvent::fromJson(card);
    }
    return out;
}

} // namespace

// The reset comes first because it creates the fixture, which nearly all the other methods
// dereference.
ChatScreensWorld::ChatScreensWorld(QObject *parent) : QObject(parent)
{
    reset();
    // This opener serves the whole application. Returning true reports the link as opened, so the
    // caller sees success while the address is only logged.
    LinkGate::setOpener([this](const QUrl &url) {
        m_openedUrls.append(url.toString());
        emit openedUrlsChanged();
        return true;
    });
    // Passing this as the context ends the connection when the world is destroyed, which matters
    // because the event hub is shared and can outlive it.
    connect(&AppEvents::shared(), &AppEvents::pelloraNavigateToJob, this, [this](const QVariantMap &info) {
        m_navigations.append(QVariantMap{{"kind", "job"}, {"info", info}});
        emit navigationsChanged();
    });
    connect(&AppEvents::shared(), &AppEvents::pelloraNavigateToCompany, this, [this](const QVariantMap &info) {
        m_navigations.append(QVariantMap{{"kind", "company"}, {"info", info}});
        emit navigationsChanged();
    });
    // Makes one logging slot for each event. The name is captured by value, since the slot runs
    // long after the call that made it has returned.
    const auto record = [this](const QString &name) {
        return [this, name](const QVariantMap &info) {
            m_appEvents.append(QVariantMap{{"name", name}, {"info", info}});
            emit appEventsChanged();
        };
    };
    connect(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange, this, record("jobStatus"));
    connect(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed, this, record("actionConfirmed"));
    connect(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange, this, record("companyFavorite"));
}

ChatScreensWorld::~ChatScreensWorld()
{
    // The opener captured this world, so it must be taken out before the world is gone.
    LinkGate::setOpener({});
}

QString ChatScreensWorld::supportMailbox() { return ApplicationInfo::supportMailbox(); }

// Any surface other than "copilot" gives the Pellora one. The conversation starts without a
// session id and has a service of its own, though all services share the fixture's client.
QObject *ChatScreensWorld::makeScreen(const QString &surface)
{
    const ChatSurface kind = surface == u"copilot" ? ChatSurface::Copilot : ChatSurface::Pellora;
    m_conversations.push_back(std::make_unique<ChatConversation>(
        std::make_shared<LiveChatService>(*m_fixture->client), ChatReducer(), std::nullopt, kind, &m_clock));
    // The screen is given a reference to the conversation. That stays valid as more are added,
    // because the vector holds pointers and only these move when it grows.
    m_screens.push_back(std::make_unique<ChatScreen>(*m_conversations.back(), m_clock));
    // The world owns it, not the script's collector.
    QQmlEngine::setObjectOwnership(m_screens.back().get(), QQmlEngine::CppOwnership);
    return m_screens.back().get();
}

// Takes ownership of a new model and hands it back with its own type, so that the caller can go on
// setting it up. Without the ownership call, QML could collect an object without a parent that it
// got from an invokable method, and the world would then delete it again.
template <typename T>
static T *keptByWorld(std::vector<std::unique_ptr<QObject>> &models, T *object)
{
    models.emplace_back(object);
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QObject *ChatScreensWorld::makeSessions()
{
    return keptByWorld(m_models, new ChatSessionsViewModel(std::make_shared<LiveChatService>(*m_fixture->client)));
}

// The coordinator reads the world's clock, so a script ends the undo window with advanceClock()
// and need not wait.
QObject *ChatScreensWorld::makeDeleteUndo()
{
    return keptByWorld(m_models, new ChatSessionDeleteUndoCoordinator(
                                     std::make_shared<LiveChatService>(*m_fixture->client), &m_clock));
}

void ChatScreensWorld::replySessions(const QVariantList &rows)
{
    m_fixture->backend.on("GET", QStringLiteral("/api/chat/sessions"),
                          FakeReply::json(200, QJsonObject{{"sessions", QJsonArray::fromVariantList(rows)}}));
}

// The pattern is anchored at both ends and wants digits: /api/chat/sessions/7 matches, but the
// bare list path or a longer path does not.
void ChatScreensWorld::acceptDeletes()
{
    m_fixture->backend.onRegex("DELETE", QRegularExpression(QStringLiteral("^/api/chat/sessions/\\d+$")),
                               FakeReply::empty(204));
}

// QML numbers arrive as doubles. A negative one means no job, while 0 is passed on as job 0.
QObject *ChatScreensWorld::makeCoPilot(double jobId)
{
    auto *controller = keptByWorld(
        m_models, new CoPilotController(std::make_shared<LiveChatService>(*m_fixture->client),
                                        [](qint64) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }));
    const std::optional<qint64> job = jobId >= 0 ? std::optional<qint64>(qint64(jobId)) : std::nullopt;
    // The job is captured by value, so the controller gets the same answer each time it asks,
    // after this call has returned too.
    controller->bind([job] { return job; });
    return controller;
}

// Accepts any of the three types: a cast that does not fit gives null and is skipped. An object of
// another type, or null, is left alone without a message.
void ChatScreensWorld::useManualClock(QObject *ring)
{
    if (auto *countdown = qobject_cast<UndoCountdownRing *>(ring))
        countdown->setClock(m_clock);
    if (auto *moment = qobject_cast<ChatHistoryMoment *>(ring))
        moment->setClock(m_clock);
    if (auto *guard = qobject_cast<ChatDeletePressGuard *>(ring))
        guard->setClock(m_clock);
}

void ChatScreensWorld::reset()
{
    // Screens refer to their conversations, so they have to go before them, and all of them go
    // before the fixture whose client their services use.
    m_screens.clear();
    // Models first: they may hold the conversations' service.
    m_models.clear();
    m_conversations.clear();
    // The new backend starts without routes or recorded requests. The clock is kept, so time
    // advanced before a reset stays advanced.
    m_fixture = std::make_unique<ClientFixture>(false, nullptr, &m_clock);
    m_fixture->client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    m_openedUrls.clear();
    m_navigations.clear();
    m_appEvents.clear();
    // Sent even when the lists were already empty; bindings simply read them again.
    emit openedUrlsChanged();
    emit navigationsChanged();
    emit appEventsChanged();
}

// Each entry becomes one event-stream frame, in list order, with its data map written as JSON. The
// route answers the POST that starts a turn.
void ChatScreensWorld::replyStream(const QVariantList &frames, int delayMs, bool keepOpen)
{
    QList<QByteArray> pieces;
    for (const QVariant &frame : frames) {
        const QVariantMap map = frame.toMap();
        pieces.append(FakeChatStream::frame(map.value("event").toString(),
                                            QJsonObject::fromVariantMap(map.value("data").toMap())));
    }
    FakeReply reply = FakeChatStream::reply(pieces, delayMs);
    m_fixture->backend.on("POST", QStringLiteral("/api/chat/jobs/stream"), keepOpen ? reply.keepingOpen() : reply);
}

// The body agrees with the status: 200 says success true, while 409, for example, says false. The
// route matches by prefix because the action's id follows in the path.
void ChatScreensWorld::replyConfirm(int status, const QString &gate)
{
    FakeReply reply = FakeReply::json(status, QJsonObject{{"success", status == 200}});
    m_fixture->backend.onPrefix("POST", QStringLiteral("/api/chat/confirm/"),
                                gate.isEmpty() ? reply : reply.heldUntil(gate));
}

void ChatScreensWorld::release(const QString &gate)
{
    m_fixture->backend.releaseGate(gate);
}

// Counts by prefix, so "/api/chat/sessions" takes in both list requests and those for a single
// session.
int ChatScreensWorld::requestCount(const QString &method, const QString &pathPrefix) const
{
    int count = 0;
    for (const RecordedRequest &request : m_fixture->backend.requests())
        count += request.method == method && request.path.startsWith(pathPrefix) ? 1 : 0;
    return count;
}

int ChatScreensWorld::totalRequests() const
{
    return int(m_fixture->backend.requests().size());
}

bool ChatScreensWorld::waitForRequests(int count, int timeoutMs)
{
    return m_fixture->backend.waitForRequestCount(count, timeoutMs);
}

// Replaces the whole state and merges nothing: a field left out goes back to its default, so a
// script passes all it wants to keep. An object that is not a chat screen, or a screen without a
// conversation, is ignored.
void ChatScreensWorld::setState(QObject *screen, const QVariantMap &fields)
{
    auto *chat = qobject_cast<ChatScreen *>(screen);
    if (!chat || !chat->conversation())
        return;
    ChatConversationState state;
    state.sessionId = optionalInteger(fields, "sessionId");
    state.isStreaming = fields.value("isStreaming").toBool();
    state.currentToolName = optionalText(fields, "currentToolName");
    for (const QVariant &entry : fields.value("items").toList())
        state.items.append(item(entry.toMap()));
    // The key's presence decides, not its content: even an empty map puts up a confirmation, with
    // empty texts.
    if (fields.contains("pending")) {
        const QVariantMap pending = fields.value("pending").toMap();
        // No value means that the action is not about a favourite, which differs from false, a
        // favourite being removed.
        const QVariant isFavorite = pending.value("isFavorite");
        state.pendingConfirmation = PendingConfirmation{
            pending.value("actionId").toString(), pending.value("toolName").toString(),
            pending.value("expiresAt").toString(),
            ConfirmationPreview{pending.value("summary").toString(), optionalInteger(pending, "jobId"),
                                optionalText(pending, "action"), optionalInteger(pending, "companyId"),
                                isFavorite.isValid() && !isFavorite.isNull() ? std::optional(isFavorite.toBool())
                                                                             : std::nullopt}};
    }
    chat->conversation()->setState(std::move(state));
}

// Fractions of a second work down to whole milliseconds, the rest being cut off: 1.5 advances 1500
// ms, 0.0004 nothing.
void ChatScreensWorld::advanceClock(double seconds)
{
    m_clock.advance(std::chrono::milliseconds(qint64(seconds * 1000)));
}

// A negative value gives a moment already past, such as an expiresAt for a confirmation that has
// run out.
QString ChatScreensWorld::isoFromNow(double seconds) const
{
    return DateParsing::formatTimestamp(m_clock.now().addMSecs(qint64(seconds * 1000)));
}

QVariantMap ChatScreensWorld::accessibleNode(QQuickItem *item) const
{
    // Qt's controls fill in their roles and names only while a reader runs: one runs while
    // the node is read.
    const bool readerRan = QAccessible::isActive();
    QAccessible::setActive(true);
    // A null item, or one without an accessible node, gives an empty map, and a script can tell
    // this from a node with an empty name.
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QVariantMap read = node ? QVariantMap{{QStringLiteral("role"), int(node->role())},
                                                {QStringLiteral("name"), node->text(QAccessible::Name)}}
                                  : QVariantMap{};
    // Restored only after role and name have been copied out, and to its earlier value, so a
    // reader that was already on stays on.
    QAccessible::setActive(readerRan);
    return read;
}

// The clipboard belongs to the application, not to the world: reset() leaves it as it is, so a
// test that checks a copy should first set a known text.
QString ChatScreensWorld::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void ChatScreensWorld::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
