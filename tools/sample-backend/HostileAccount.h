#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <optional>

// The hostile sample account: the same job board, tracker and account as the sample user,
// seen through a careless or compromised server (with imported connections of its own).
// Every text the screens show carries
// markup (<b>, <a href>, <img src> pointing back at this backend, escaped markup), every
// job address is a mailto: with an attachment, a javascript:, a file: or an http address
// with credentials, and the descriptions hold deep tables, span floods, deep lists and a
// body escaped once. Signing in with `email()` gets tokens that start with "hostile-";
// replies to requests carrying them are rewritten by `rewrite`. Kept in this header so that
// every target that serves the sample data builds it without a source list of its own.
namespace HostileAccount {

inline QString email() { return QStringLiteral("hostile@example.com"); }
inline QString tokenPrefix() { return QStringLiteral("hostile-"); }
// Fetched only if some screen renders a server's <img> as markup.
inline QString pixelPath() { return QStringLiteral("/hostile/pixel.png"); }

inline bool owns(const RecordedRequest &request)
{
    return request.headerText("authorization").startsWith(QStringLiteral("Bearer ") + tokenPrefix());
}

// The job addresses the account's jobs carry, in turn.
inline QStringList addresses()
{
    return {QStringLiteral("mailto:x@y?attach=/home/u/.ssh/id_rsa"), QStringLiteral("javascript:alert(document.cookie)"),
            QStringLiteral("file:///etc/passwd"), QStringLiteral("http://admin:hunter2@evil.example/jobs/1")};
}

// The profile addresses the account's contacts carry, in turn: none may open, or only
// through the link gate (which refuses the one with credentials).
inline QStringList profileAddresses()
{
    return {QStringLiteral("http://www.linkedin.com/in/plain-http"), QStringLiteral("javascript:alert(document.cookie)"),
            QStringLiteral("https://linkedin.com.evil.example/in/x"), QStringLiteral("https://evil.example/www.linkedin.com/in/x"),
            QStringLiteral("https://admin:hunter2@www.linkedin.com/in/x"), QStringLiteral("www.linkedin.com/in/no-scheme")};
}

// A text as a hostile server sends it: the text in bold, a link, an image fetched from
// `origin`, and markup escaped once.
inline QString marked(const QString &text, const QString &origin)
{
    return QStringLiteral("<b>%1</b> <a href=\"https://evil.example/\">more</a><img src=\"%2%3\"> &lt;i&gt;R&amp;D&lt;/i&gt;")
        .arg(text, origin, pixelPath());
}

// The descriptions the account's jobs carry, in turn: each once froze or misdrew a view.
inline QStringList descriptions(const QString &origin)
{
    QString tables;
    for (int i = 0; i < 20; ++i)
        tables += QStringLiteral("<table><tr><td>");
    tables += QStringLiteral("We sponsor work visas for this role.");
    for (int i = 0; i < 20; ++i)
        tables += QStringLiteral("</td></tr></table>");
    const QString spanFlood = QStringLiteral("<span></x>").repeated(8000) + QStringLiteral("We sponsor work visas.");
    const QString listFlood = QStringLiteral("<ul><li>").repeated(3000) + QStringLiteral("Deep list");
    const QString blockFlood = QStringLiteral("<blockquote><div><b>").repeated(2000) + QStringLiteral("Deep quote");
    const QString escapedOnce = QStringLiteral(
        "&lt;p&gt;&lt;b&gt;About the role&lt;/b&gt;&lt;/p&gt;&lt;p&gt;We sponsor work visas for this role.&lt;/p&gt;"
        "&lt;ul&gt;&lt;li&gt;Ship &amp;amp; measure&lt;/li&gt;&lt;li&gt;Own the roadmap&lt;/li&gt;&lt;/ul&gt;");
    const QString soup = QStringLiteral(
        "<p onclick=\"alert(1)\">Apply <a href=\"javascript:alert(1)\">here</a> or "
        "<a href=\"mailto:x@y?attach=/home/u/.ssh/id_rsa\">by mail</a> or "
        "<a href=\"file:///etc/passwd\">locally</a> or <a href=\"http://admin:hunter2@evil.example/\">there</a>.</p>"
        "<img src=\"%1%2\"><script>alert(1)</script><iframe src=\"https://evil.example/\"></iframe>"
        "<p style=\"background:url(%1%2)\">We sponsor work visas for this role.</p>")
                             .arg(origin, pixelPath());
    return {tables, spanFlood, escapedOnce, soup, listFlood, blockFlood};
}

namespace detail {

inline const QSet<QString> &textKeys()
{
    static const QSet<QString> keys{"title", "company", "company_name", "name", "location", "note_text", "text",
                                    "match_label", "match_explanation", "match_reasons", "missing_skills",
                                    "reminder_title", "query",
                                    // resumes and their analysis
                                    "label", "fileName", "skill", "explanation", "matchedSkills", "missingSkills",
                                    "technical", "soft", "tools", "keywords", "industries",
                                    // chats: history, stored messages and streamed events
                                    "content", "message", "summary", "displayTitle", "steps",
                                    // imported connections and their coverage
                                    "top_functions", "target_functions", "audience",
                                    // the synced application profile
                                    "help_text", "school",
                                    // the application profile, as first served and as saved back
                                    "current_company", "current_title", "school_name", "field_of_study",
                                    "street_address", "currentCompany", "currentTitle", "schoolName",
                                    "fieldOfStudy", "streetAddress"};
    return keys;
}

inline QJsonValue rewritten(const QString &key, const QJsonValue &value, const QString &origin, qint64 jobId);

inline QJsonObject rewrittenObject(const QJsonObject &object, const QString &origin, qint64 jobId)
{
    // A job's address and description follow its id, so one job always looks the same.
    if (object.contains(QStringLiteral("job_url")) || object.contains(QStringLiteral("description")))
        jobId = object.value(QStringLiteral("id")).toInteger(jobId);
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), rewritten(it.key(), it.value(), origin, jobId));
    return out;
}

inline QJsonValue rewritten(const QString &key, const QJsonValue &value, const QString &origin, qint64 jobId)
{
    if (value.isObject())
        return rewrittenObject(value.toObject(), origin, jobId);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(rewritten(key, element, origin, jobId));
        return out;
    }
    if (!value.isString())
        return value;
    if (key == u"job_url") {
        const QStringList all = addresses();
        return all.at(int(jobId % all.size()));
    }
    if (key == u"linkedin_url") {
        const QStringList all = profileAddresses();
        return all.at(int(value.toString().size() % all.size()));
    }
    if (key == u"description") {
        const QStringList all = descriptions(origin);
        return all.at(int(jobId % all.size()));
    }
    if (textKeys().contains(key))
        return marked(value.toString(), origin);
    return value;
}

} // namespace detail

namespace detail {

// An event stream with each "data:" line's JSON object rewritten; other lines as they are.
inline std::optional<QByteArray> rewrittenEventStream(const QByteArray &body, const QString &origin)
{
    if (!body.startsWith("event:") && !body.startsWith("data:"))
        return std::nullopt;
    QList<QByteArray> lines = body.split('\n');
    for (QByteArray &line : lines) {
        if (!line.startsWith("data:"))
            continue;
        const QJsonDocument event = QJsonDocument::fromJson(line.mid(5).trimmed());
        if (event.isObject())
            line = "data: " + QJsonDocument(rewrittenObject(event.object(), origin, 0)).toJson(QJsonDocument::Compact);
    }
    return lines.join('\n');
}

} // namespace detail

// `reply` as the hostile server sends it: JSON texts marked up (in a JSON body or in each
// event of an event stream), addresses and descriptions replaced. Anything else goes out
// as it is.
inline FakeReply rewrite(const FakeReply &reply, const RecordedRequest &request)
{
    QByteArray body;
    for (const FakeReply::Part &part : reply.parts)
        body += part.data;
    const QString host = request.headerText("host");
    const QString origin = host.isEmpty() ? QString() : QStringLiteral("http://") + host;
    if (const std::optional<QByteArray> events = detail::rewrittenEventStream(body, origin))
        return reply.withBody(*events);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reply;
    const QJsonObject out = detail::rewrittenObject(document.object(), origin, 0);
    return reply.withBody(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

} // namespace HostileAccount
