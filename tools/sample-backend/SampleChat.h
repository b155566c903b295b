#pragma once

#include "FakeBackend.h"
#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The sample backend's chat assistant. Every turn streams the whole event vocabulary at a
// reading pace: the session record, a status, a two-step plan, a tool call, the reply in
// small deltas, a job card and a company card, an action to confirm, a safety notice,
// token usage and the end. Turns are kept as stored sessions that can be listed, opened
// and deleted; each proposed action can be confirmed once (a second time answers 409).
//
// The action proposed follows the question: "I applied to job 1005" (or, from the
// co-pilot beside a job, "I applied to this job") proposes "update_application_status",
// "Add company 5 to my favorites" (or a company in view) proposes "favorite_company", and
// anything else saving the card's job for later. A confirmed action is handed to
// `onConfirmed`, so the job board can carry it out.
// Kept in this header so that every target that serves the sample data builds it without a
// source list of its own.
class SampleChat
{
public:
    // A confirmed action: its tool and its preview as proposed (snake_case keys).
    using ConfirmedAction = std::function<void(const QString &toolName, const QJsonObject &preview)>;

    // `stepDelayMs` paces the events of a turn (a reading pace by default).
    explicit SampleChat(int stepDelayMs = 60, ConfirmedAction onConfirmed = {})
        : m_stepDelayMs(stepDelayMs), m_onConfirmed(std::move(onConfirmed))
    {
    }

    // `withHistory` starts with stored chats to browse, reopen and delete.
    static void install(FakeBackend &backend, int stepDelayMs = 60, bool withHistory = false,
                        ConfirmedAction onConfirmed = {})
    {
        backend.onPrefix("*", prefix(), handler(stepDelayMs, withHistory, std::move(onConfirmed)));
    }
    static QString prefix() { return QStringLiteral("/api/chat/"); }
    // The answers under prefix(), for a caller that serves them through its own wrapper.
    static FakeBackend::Handler handler(int stepDelayMs, bool withHistory, ConfirmedAction onConfirmed = {})
    {
        auto chat = std::make_shared<SampleChat>(stepDelayMs, std::move(onConfirmed));
        if (withHistory)
            chat->seedHistory();
        return [chat](const RecordedRequest &request) { return chat->answer(request); };
    }

    FakeReply answer(const RecordedRequest &request)
    {
        const QString path = request.path;
        if (request.method == u"POST" && path == u"/api/chat/jobs/stream")
            return turn(request.jsonObject());
        if (request.method == u"GET" && path == u"/api/chat/sessions")
            return FakeReply::json(200, QJsonObject{{"sessions", summaries()}});
        if (path.startsWith(u"/api/chat/sessions/")) {
            bool ok = false;
            const qint64 id = path.mid(19).toLongLong(&ok);
            if (!ok || !m_sessions.contains(id))
                return notFound();
            if (request.method == u"GET")
                return FakeReply::json(200, detail(id));
            if (request.method == u"DELETE") {
                m_sessions.remove(id);
                return FakeReply::empty(204);
            }
        }
        if (request.method == u"POST" && path.startsWith(u"/api/chat/confirm/")) {
            const QString actionId = path.mid(18);
            if (m_confirmed.contains(actionId))
                return FakeReply::json(409, QJsonObject{{"error", "already_confirmed"}});
            if (!m_proposed.contains(actionId))
                return notFound();
            m_confirmed.insert(actionId);
            const Proposal &proposal = m_proposed[actionId];
            if (m_onConfirmed)
                m_onConfirmed(proposal.toolName, proposal.preview);
            return FakeReply::json(200, QJsonObject{{"success", true}});
        }
        return notFound();
    }

private:
    struct Session
    {
        QString title;
        QJsonArray messages;
        QString lastMessageAt;
    };

    struct Proposal
    {
        QString toolName;
        QJsonObject preview;
    };

    // The id after `pattern` in the question, else in the whole message (the co-pilot's
    // preamble names the job or company in view); 0 when neither has one.
    static qint64 idNamed(const QString &pattern, const QString &question, const QString &message)
    {
        const QRegularExpression named(pattern, QRegularExpression::CaseInsensitiveOption);
        for (const QString &text : {question, message}) {
            if (const QRegularExpressionMatch match = named.match(text); match.hasMatch())
                return match.captured(1).toLongLong();
        }
        return 0;
    }

    static Proposal proposalFor(const QString &question, const QString &message)
    {
        const QString asked = question.toLower();
        const qint64 jobId = idNamed(QStringLiteral("\\bjob (?:id )?(\\d+)"), question, message);
        if (asked.contains(QStringLiteral("applied")) && jobId > 0) {
            return {QStringLiteral("update_application_status"),
                    {{"human_summary", QStringLiteral("Mark job %1 as applied").arg(jobId)},
                     {"job_id", jobId},
                     {"action", "applied"}}};
        }
        const qint64 companyId = idNamed(QStringLiteral("\\bcompany (?:id )?(\\d+)"), question, message);
        if ((asked.contains(QStringLiteral("favorite")) || asked.contains(QStringLiteral("favourite"))) && companyId > 0) {
            return {QStringLiteral("favorite_company"),
                    {{"human_summary", QStringLiteral("Add company %1 to your favorites").arg(companyId)},
                     {"company_id", companyId},
                     {"is_favorite", true}}};
        }
        return {QStringLiteral("set_job_status"),
                {{"human_summary", "Save Senior Product Manager at Northwind Labs for later"},
                 {"job_id", 90412},
                 {"action", "check_later"}}};
    }

    // Ten minutes from now, or a minute ago when the question asks for an expired one, so
    // that both faces of the confirmation bar can be seen.
    static QString expiresAt(const QString &question)
    {
        const int seconds = question.contains(QStringLiteral("expired"), Qt::CaseInsensitive) ? -60 : 600;
        return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate);
    }

    static FakeReply notFound() { return FakeReply::json(404, QJsonObject{{"success", false}, {"error", "Not found"}}); }

    static QByteArray frame(const QString &event, const QJsonObject &payload)
    {
        return "event: " + event.toUtf8() + "\ndata: " + QJsonDocument(payload).toJson(QJsonDocument::Compact)
            + "\n\n";
    }

    FakeReply turn(const QJsonObject &body)
    {
        const QString message = body.value("message").toString();
        // A preamble stands before the message with a blank line between them.
        const QString question = message.section(QStringLiteral("\n\n"), -1).trimmed();
        const bool isNew = !body.contains("session_id");
        const qint64 sessionId = isNew ? ++m_lastSessionId : body.value("session_id").toInteger();
        // A question that asks for a refusal gets one, so that error rows can be seen.
        if (question.contains(QStringLiteral("refuse"), Qt::CaseInsensitive)) {
            return FakeReply::chunks(200,
                                     {frame("meta", {{"session_id", sessionId}, {"is_new_session", isNew}}),
                                      frame("error", {{"code", "denied_by_guard"},
                                                      {"message", "I can't help with that request."}}),
                                      frame("done", {{"stop_reason", "error"}})},
                                     m_stepDelayMs, "text/event-stream");
        }
        Session &session = m_sessions[sessionId];
        if (session.title.isEmpty())
            session.title = question.left(40);
        const QString actionId = QStringLiteral("act_sample_%1").arg(++m_lastAction);
        const Proposal proposal = proposalFor(question, message);
        m_proposed.insert(actionId, proposal);
        // Markdown as the agent writes it: a heading, a list, a link to a job, a code span
        // and a block, and a closing notice line.
        const QString reply = QStringLiteral(
            "### Two roles that fit\n"
            "Here are two roles that match what you asked for:\n\n"
            "1. **Senior Product Manager** at Northwind Labs [job:90412], New York, *sponsors visas*\n"
            "2. **Product Manager, Payments** at Tidal Payments, remote-friendly\n\n"
            "> Northwind has filed H-1B petitions for PMs in each of the last three years.\n\n"
            "Filter I used: `sponsorship = yes`\n\n"
            "```\nlocation: New York, NY\nlevel: senior\n```\n\n"
            "_Matches are based on your saved preferences._");
        // Stamped now, as a real service does, so a chat just started reads as just now.
        session.lastMessageAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        session.messages.append(QJsonObject{{"id", ++m_lastMessage}, {"role", "user"}, {"content", question},
                                            {"created_at", session.lastMessageAt}});
        session.messages.append(QJsonObject{{"id", ++m_lastMessage}, {"role", "assistant"},
                                            {"content", storedReply(reply)},
                                            {"cited_job_ids", QJsonArray{90412, 90518}},
                                            {"created_at", session.lastMessageAt}});

        QList<QByteArray> frames{
            frame("meta", {{"session_id", sessionId}, {"is_new_session", isNew}}),
            frame("status", {{"phase", "thinking"}}),
            frame("plan", {{"steps", QJsonArray{"Search matching roles", "Check sponsorship"}}}),
            frame("plan_step", {{"index", 0}, {"status", "started"}}),
            frame("tool_start", {{"tool_id", "tool_1"}, {"name", "search_jobs"}}),
            frame("tool_end", {{"tool_id", "tool_1"},
                               {"name", "search_jobs"},
                               {"ok", true},
                               {"summary", "Found 2 roles"},
                               {"latency_ms", 420},
                               {"citation_ids", QJsonArray{90412, 90518}}}),
            frame("plan_step", {{"index", 0}, {"status", "completed"}}),
            frame("plan_step", {{"index", 1}, {"status", "started"}}),
        };
        for (const QString &word : reply.split(u' '))
            frames.append(frame("delta", {{"text", word + u' '}}));
        frames += {
            frame("job_card", {{"job_id", 90412},
                               {"title", "Senior Product Manager"},
                               {"company", "Northwind Labs"},
                               {"posted_at", "2026-12-10T14:00:00Z"},
                               {"region", "New York, NY"},
                               {"salary_min_cents", 16500000},
                               {"salary_max_cents", 19500000},
                               {"salary_currency", "USD"},
                               {"salary_period", "year"},
                               {"sponsorship_status", "yes"},
                               {"job_url", "https://jobs.example.com/northwind/90412"},
                               {"fit_score", 86.0},
                               {"badges", QJsonArray{"Sponsors visas", "Hybrid"}}}),
            frame("company_card", {{"company_id", 1},
                                   {"name", "Northwind Labs"},
                                   {"domain", "northwind.example.com"},
                                   {"industry", "Developer tools"},
                                   {"company_stage", "growth"},
                                   {"funding_stage", "Series C"},
                                   {"open_role_count", 14}}),
            frame("requires_confirmation",
                  {{"tool_id", "tool_2"},
                   {"tool_name", proposal.toolName},
                   {"action_id", actionId},
                   {"expires_at", expiresAt(question)},
                   {"preview", proposal.preview}}),
            frame("plan_step", {{"index", 1}, {"status", "completed"}}),
            frame("safety_notice", {{"code", "contact_info_redacted"}, {"message", "A phone number was removed."}}),
            frame("usage", {{"input_tokens", 1830}, {"output_tokens", 212}, {"cache_read", 1200}, {"cache_write", 0}}),
            frame("done", {{"stop_reason", "end_turn"}, {"iterations", 2}, {"cited_job_ids", QJsonArray{90412, 90518}}}),
        };
        return FakeReply::chunks(200, frames, m_stepDelayMs, "text/event-stream");
    }

    // A reply as the server stores it: its text, the plan it followed, and the tool call
    // with the jobs it found, so that reopening the chat shows the same cards.
    static QJsonObject storedReply(const QString &text)
    {
        const QJsonArray jobs{
            QJsonObject{{"job_id", 90412}, {"title", "Senior Product Manager"}, {"company", "Northwind Labs"},
                        {"region", "New York, NY"}, {"sponsorship_status", "sponsors"}, {"fit_score", 0.86}},
            QJsonObject{{"job_id", 90518}, {"title", "Product Manager, Payments"}, {"company_name", "Tidal Payments"},
                        {"regions", QJsonArray{"Remote", "Austin, TX", "Denver, CO"}}}};
        return QJsonObject{
            {"text", text},
            {"plan", QJsonObject{{"steps", QJsonArray{"Search matching roles", "Check sponsorship"}}}},
            {"blocks", QJsonArray{QJsonObject{{"type", "tool_use"}, {"id", "tool_1"}, {"name", "search_jobs"}},
                                  QJsonObject{{"type", "tool_result"},
                                              {"tool_use_id", "tool_1"},
                                              {"status", "success"},
                                              {"content", QJsonObject{{"summary", "Found 2 roles"},
                                                                      {"data", QJsonObject{{"jobs", jobs}}}}}}}}};
    }

    // Two earlier chats: one with a Markdown reply naming a job and a company, one started
    // from the co-pilot beside a job, whose title the server cut from the context preamble.
    void seedHistory()
    {
        const QString markdown = QStringLiteral(
            "### Visa-friendly PM roles\n\nThese two fit **New York** and *remote*:\n"
            "- [job:90412] at (company 1), sponsors visas\n- [job:90518], remote-friendly\n\n"
            "See the [sponsorship guide](https://www.example.com/guide) or `filter: sponsors`.\n"
            "_(Pellora safety: verify salary and visa details with the employer.)_");
        Session &first = m_sessions[++m_lastSessionId];
        first.title = QStringLiteral("Visa-friendly PM roles in NYC");
        first.lastMessageAt = QStringLiteral("2026-12-12T09:30:00Z");
        first.messages = {QJsonObject{{"id", ++m_lastMessage}, {"role", "user"},
                                      {"content", "Which PM roles in NYC sponsor visas?"}},
                          QJsonObject{{"id", ++m_lastMessage}, {"role", "assistant"}, {"content", storedReply(markdown)},
                                      {"cited_job_ids", QJsonArray{90412, 90518}}}};
        const QString preamble = QStringLiteral(
            "[Auto-context: the user is viewing job id 90412 in their feed. When they refer to \"this job\", "
            "\"this role\", or \"it\", call get_job with that id.]");
        Session &second = m_sessions[++m_lastSessionId];
        second.title = preamble.left(60);
        second.lastMessageAt = QStringLiteral("2026-12-13T16:05:00Z");
        second.messages = {QJsonObject{{"id", ++m_lastMessage}, {"role", "user"},
                                       {"content", preamble + QStringLiteral("\n\nDoes this role allow remote work?")}},
                           QJsonObject{{"id", ++m_lastMessage}, {"role", "assistant"},
                                       {"content", "It is hybrid: three days a week in the New York office."}}};
    }

    QJsonArray summaries() const
    {
        QJsonArray out;
        for (auto it = m_sessions.constEnd(); it != m_sessions.constBegin();) {
            --it;
            out.append(QJsonObject{{"id", it.key()},
                                   {"title", it->title},
                                   {"summary", QStringLiteral("%1 messages").arg(it->messages.size())},
                                   {"last_message_at", it->lastMessageAt}});
        }
        return out;
    }

    QJsonObject detail(qint64 id) const
    {
        const Session &session = m_sessions[id];
        return QJsonObject{{"session", QJsonObject{{"id", id}, {"title", session.title}}},
                           {"messages", session.messages}};
    }

    int m_stepDelayMs;
    ConfirmedAction m_onConfirmed;
    QMap<qint64, Session> m_sessions;
    QHash<QString, Proposal> m_proposed;
    QSet<QString> m_confirmed;
    qint64 m_lastSessionId = 5000;
    qint64 m_lastMessage = 0;
    int m_lastAction = 0;
};
