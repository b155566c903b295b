/*
 * Applies user actions and agent events to a conversation state in place. reduce() dispatches the
 * outer action and passes agent events on to reduceEvent(), which dispatches again. The timeline
 * grows at its end, while currentAssistantId names the bubble that text deltas extend and
 * pendingConfirmation holds the request waiting for an answer. A turn normally runs from Send
 * through StreamStart and its events to StreamEnd; each way of ending it closes open bubbles, so
 * none keeps showing as streaming. The reducer itself holds just the id generator, so the result
 * depends on the state, the action and the ids handed out.
 */
#include "chat/ChatReducer.h"

#include <QUuid>

namespace {

// Merges several lambdas into one callable by inheriting from them and exposing all their call
// operators. std::visit then picks one by the alternative's type, and an alternative that no
// lambda accepts fails to compile.
template<typename... F>
struct Overloaded : F...
{
    using F::operator()...;
};
template<typename... F>
Overloaded(F...) -> Overloaded<F...>;

using Items = QList<ChatTimelineItem>;

void closeBubble(ChatTimelineItem &item)
{
    // Other kinds of item give a null pointer and are left alone, so callers can pass any item.
    auto *bubble = std::get_if<ChatTimelineItem::AssistantMessage>(&item.kind);
    if (bubble && bubble->streaming)
        bubble->streaming = false;
}

// Only the first item with the id is looked at.
void closePriorAssistantBubble(Items &items, const std::optional<QString> &id)
{
    if (!id)
        return;
    for (ChatTimelineItem &item : items) {
        if (item.id == *id) {
            closeBubble(item);
            return;
        }
    }
}

void closeStreamingAssistantBubbles(Items &items)
{
    for (ChatTimelineItem &item : items)
        closeBubble(item);
}

// A run closed without its end event keeps no success, summary or latency.
void closeRunningToolRuns(Items &items)
{
    for (ChatTimelineItem &item : items) {
        if (auto *run = std::get_if<ChatTimelineItem::ToolRun>(&item.kind); run && run->running)
            run->running = false;
    }
}

// The last checklist after the last user message: the plan of the current turn.
std::optional<qsizetype> lastPlanChecklistIndex(const Items &items)
{
    // Stays -1 when there is no user message, which lets the second loop search down to item 0.
    qsizetype lastUser = -1;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].as<ChatTimelineItem::UserMessage>()) {
            lastUser = i;
            break;
        }
    }
    // Stopping at the user message keeps a plan from an earlier turn out of reach: with a plan at
    // 1 and a user message at 4, nothing is found until a new plan is added.
    for (qsizetype i = items.size() - 1; i > lastUser; --i) {
        if (items[i].as<ChatTimelineItem::PlanChecklist>())
            return i;
    }
    return std::nullopt;
}

void finalizeActivePlanChecklist(Items &items)
{
    const auto index = lastPlanChecklistIndex(items);
    if (!index)
        return;
    // This refers into the list, so the changes are made on a copy, and the reference must not be
    // used once kind is replaced below.
    const auto &old = *items[*index].as<ChatTimelineItem::PlanChecklist>();
    ChatTimelineItem::PlanChecklist finished = old;
    for (PlanStep &step : finished.steps) {
        // Steps with another status keep it; completing the plan does not rewrite how they ended.
        if (step.status == PlanStepStatus::Pending || step.status == PlanStepStatus::Started)
            step.status = PlanStepStatus::Completed;
    }
    // A plan with nothing open is not written back, so the item is not touched needlessly.
    if (!(finished == old))
        items[*index].kind = std::move(finished);
}

QString confirmFallback(ChatConfirmOutcome outcome)
{
    switch (outcome) {
    case ChatConfirmOutcome::Expired:
        return QStringLiteral("That confirmation expired. Ask me again.");
    case ChatConfirmOutcome::Consumed:
        return QStringLiteral("That action already ran.");
    case ChatConfirmOutcome::Success:
    // Success shares the general text to complete the switch; confirmResolved() returns before
    // asking for a text in that case.
    case ChatConfirmOutcome::Failed:
        break;
    }
    return QStringLiteral("Couldn't run that action. Try again.");
}

} // namespace

ChatReducer::ChatReducer() : m_nextId(&ChatReducer::defaultId) {}

// Lets the caller supply the ids, for example predictable ones. The generator is called with a
// prefix such as "u" or "tool" and must return distinct ids, because bubbles are found again by
// id.
ChatReducer::ChatReducer(IdGenerator nextId) : m_nextId(std::move(nextId)) {}

QString ChatReducer::defaultId(const QString &prefix)
{
    // Gives the prefix, a hyphen and a random UUID in capitals without braces.
    return prefix + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void ChatReducer::append(ChatConversationState &state, const QString &prefix, ChatTimelineItem::Kind kind) const
{
    state.items.append(ChatTimelineItem{m_nextId(prefix), std::move(kind)});
}

void ChatReducer::reduce(ChatConversationState &state, const ChatAction &action) const
{
    std::visit(Overloaded{
                   [&](const ChatAction::Send &send) {
                       // What the last turn left open is closed before the new message is added,
                       // so no older bubble or tool row seems to belong to the new turn.
                       closeStreamingAssistantBubbles(state.items);
                       closeRunningToolRuns(state.items);
                       append(state, QStringLiteral("u"), ChatTimelineItem::UserMessage{send.text});
                       // A new message abandons the waiting request. A ConfirmResolved for it that
                       // arrives later finds nothing pending and is ignored.
                       state.pendingConfirmation.reset();
                       state.currentToolName.reset();
                       state.currentAssistantId.reset();
                   },
                   [&](const AgentEvent &event) { reduceEvent(state, event); },
                   [&](const ChatAction::Meta &meta) { state.sessionId = meta.sessionId; },
                   [&](const ChatAction::StreamError &error) { streamError(state, error.code, error.message); },
                   [&](const ChatAction::ConfirmResolved &resolved) { confirmResolved(state, resolved); },
                   [&](const ChatAction::LoadSession &load) {
                       // Starting from the initial state drops the old session's pending request,
                       // tool name and bubble id, which would otherwise point at items that are
                       // gone.
                       state = ChatConversationState::initial();
                       state.sessionId = load.sessionId;
                       state.items = load.items;
                   },
                   [&](const ChatAction::StreamStart &) {
                       state.isStreaming = true;
                       // With no current bubble, the first delta of this stream opens a new one
                       // instead of extending old text.
                       state.currentAssistantId.reset();
                   },
                   [&](const ChatAction::StreamEnd &) {
                       // The pending request is deliberately absent from this cleanup: it outlives
                       // the stream, so it can still be answered afterwards.
                       state.isStreaming = false;
                       state.currentToolName.reset();
                       state.currentAssistantId.reset();
                       closeStreamingAssistantBubbles(state.items);
                       closeRunningToolRuns(state.items);
                   },
                   [&](const ChatAction::Clear &) { state = ChatConversationState::initial(); },
               },
               action.value);
}

void ChatReducer::streamError(ChatConversationState &state, AgentErrorCode code, const QString &message) const
{
    // The same cleanup as at the end of a stream, then an error row. A StreamEnd that follows
    // finds everything closed and changes nothing more. The pending request survives here too.
    state.isStreaming = false;
    state.currentToolName.reset();
    state.currentAssistantId.reset();
    closeStreamingAssistantBubbles(state.items);
    closeRunningToolRuns(state.items);
    append(state, QStringLiteral("err"), ChatTimelineItem::Error{code, message});
}

void ChatReducer::confirmResolved(ChatConversationState &state, const ChatAction::ConfirmResolved &resolved) const
{
    // The answer must match the waiting request. This also drops a second answer to the same
    // request, since the first one cleared it.
    if (!state.pendingConfirmation || state.pendingConfirmation->actionId != resolved.actionId)
        return;
    state.pendingConfirmation.reset();
    if (resolved.outcome == ChatConfirmOutcome::Success) {
        // The Done event leaves the plan open while a request is pending, so a successful answer
        // is what completes it.
        finalizeActivePlanChecklist(state.items);
        return;
    }
    // Every outcome but success adds an error row, with the given message if there is one. The
    // plan's steps stay as they were.
    append(state, QStringLiteral("err"),
           ChatTimelineItem::Error{AgentErrorCode::Unknown, resolved.message.value_or(confirmFallback(resolved.outcome))});
}

void ChatReducer::reduceEvent(ChatConversationState &state, const AgentEvent &event) const
{
    // Cards, plans and tool rows end the bubble the deltas were writing into.
    const auto endCurrentBubble = [&] {
        // The bubble is closed before the id is cleared, because the id is how it is found. Text
        // that follows then goes into a new bubble below the card or tool row, which keeps the
        // timeline in order of arrival.
        closePriorAssistantBubble(state.items, state.currentAssistantId);
        state.currentAssistantId.reset();
    };
    std::visit(Overloaded{
                   [&](const AgentEvent::Status &) {},
                   [&](const AgentEvent::ToolStart &start) {
                       endCurrentBubble();
                       state.currentToolName = start.name;
                       // Added as running, with the result fields empty until the end event fills
                       // them.
                       append(state, QStringLiteral("tool"),
                              ChatTimelineItem::ToolRun{start.toolId, start.name, true, {}, {}, {}});
                   },
                   [&](const ToolEndEvent &end) {
                       for (ChatTimelineItem &item : state.items) {
                           auto *run = std::get_if<ChatTimelineItem::ToolRun>(&item.kind);
                           // Requiring a running row means a finished run with the same id is not
                           // overwritten. If two with that id are running, the earlier one is
                           // ended.
                           if (run && run->running && run->toolId == end.toolId) {
                               // The new value is built from run before the assignment replaces
                               // the object run points to. After that run must not be used, and
                               // the loop stops.
                               item.kind = ChatTimelineItem::ToolRun{run->toolId, run->name, false, end.ok,
                                                                     end.summary, end.latencyMs};
                               break;
                           }
                       }
                       // Happens even when no row matched, so text after a tool always starts a
                       // new bubble.
                       endCurrentBubble();
                       state.currentToolName.reset();
                   },
                   [&](const AgentEvent::Delta &delta) {
                       // An empty piece must not open a bubble, which would show as an empty
                       // message.
                       if (delta.text.isEmpty())
                           return;
                       if (state.currentAssistantId) {
                           for (ChatTimelineItem &item : state.items) {
                               if (item.id != *state.currentAssistantId)
                                   continue;
                               // "Hel" and then "lo" end up as "Hello" in one bubble; with a
                               // ToolStart between them they become two.
                               if (auto *bubble = std::get_if<ChatTimelineItem::AssistantMessage>(&item.kind)) {
                                   bubble->text += delta.text;
                                   bubble->animateText = true;
                                   return;
                               }
                               // The id was found on an item that is not an assistant message, so
                               // the search ends and a new bubble is made.
                               break;
                           }
                       }
                       // The id is kept in the state as well as on the item, so the next delta
                       // finds this bubble. That is why append(), which does not return the id, is
                       // not used here.
                       const QString id = m_nextId(QStringLiteral("a"));
                       state.currentAssistantId = id;
                       state.items.append(ChatTimelineItem{id, ChatTimelineItem::AssistantMessage{delta.text, true, true, {}}});
                   },
                   [&](const JobCardEvent &card) {
                       endCurrentBubble();
                       append(state, QStringLiteral("jc"), card);
                   },
                   [&](const CompanyCardEvent &card) {
                       endCurrentBubble();
                       append(state, QStringLiteral("cc"), card);
                   },
                   [&](const RequiresConfirmationEvent &request) {
                       // A newer request replaces one still waiting, and the old one can then no
                       // longer be resolved. The current bubble stays open, so later text still
                       // joins it.
                       state.pendingConfirmation = PendingConfirmation::from(request);
                   },
                   [&](const UsageEvent &) {},
                   [&](const AgentEvent::SafetyNotice &) {},
                   [&](const AgentEvent::Error &error) { streamError(state, error.code, error.message); },
                   [&](const AgentEvent::Plan &plan) {
                       endCurrentBubble();
                       // Each step starts as pending and moves on through PlanStepUpdate events. A
                       // second plan in the same turn becomes the one that is updated, because the
                       // last checklist is looked up.
                       ChatTimelineItem::PlanChecklist checklist;
                       for (const QString &text : plan.steps)
                           checklist.steps.append(PlanStep{text, PlanStepStatus::Pending});
                       append(state, QStringLiteral("plan"), std::move(checklist));
                   },
                   [&](const AgentEvent::PlanStepUpdate &update) {
                       // An update with no plan in the current turn is dropped, not applied to an
                       // older one.
                       const auto index = lastPlanChecklistIndex(state.items);
                       if (!index)
                           return;
                       auto &checklist = std::get<ChatTimelineItem::PlanChecklist>(state.items[*index].kind);
                       // Indexes count from zero: a plan of three steps takes 0 to 2 and ignores
                       // anything else.
                       if (update.index < 0 || update.index >= checklist.steps.size())
                           return;
                       PlanStep &step = checklist.steps[qsizetype(update.index)];
                       if (step.status != update.status)
                           step.status = update.status;
                   },
                   [&](const DoneEvent &done) {
                       for (ChatTimelineItem &item : state.items) {
                           auto *bubble = std::get_if<ChatTimelineItem::AssistantMessage>(&item.kind);
                           // Citations go to bubbles still streaming. One closed earlier by a tool
                           // or card keeps the list it had, so with text before and after a tool
                           // the later bubble gets them.
                           if (bubble && bubble->streaming) {
                               bubble->streaming = false;
                               bubble->citedJobIds = done.citedJobIds.value_or(QList<qint64>());
                           }
                       }
                       const bool unfinished = done.stopReason == u"error" || done.stopReason == u"max_iterations";
                       // Open steps are completed when the run ended normally and nothing waits
                       // for the user. After "max_iterations", a plan with one of three steps done
                       // keeps the other two open.
                       if (!unfinished && !state.pendingConfirmation)
                           finalizeActivePlanChecklist(state.items);
                       // isStreaming is left as it is here; StreamEnd or an error turns it off.
                       state.currentToolName.reset();
                       state.currentAssistantId.reset();
                   },
               },
               event.value);
}
