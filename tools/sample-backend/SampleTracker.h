/*
 * Answers tracker requests from an in-memory list of jobs, so a change made by one request shows
 * in later replies. The public entry point matches method and path, looks up the job, note or
 * reminder by id, and passes it to a builder that reads the list or a handler that changes it.
 * Stage changes are logged as events on the job, and the timeline is assembled on each read from
 * those events, the notes and the seeded values. Times are ISO text counted from one fixed
 * instant, and the due checks compare that text directly.
 */
#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <optional>

// The sample backend's application tracker: a dozen tracked jobs across the stages, with
// notes, reminders, an event log and a focus queue. Stage moves, notes and reminders change
// it for the life of the process. Kept in this header so that every target that serves the
// sample data builds it without a source list of its own.
class SampleTracker
{
public:
    SampleTracker()
    {
        // The three arrays are parallel and the loop reads index 0 to 11 of each, so a further job
        // needs an entry in all three and a higher bound. Index 3 gives job 2004.
        static const char *const titles[] = {"Senior Product Manager", "Staff Software Engineer", "Product Designer",
                                             "Data Scientist", "Growth Marketer", "Operations Lead",
                                             "Product Manager, Payments", "Financial Analyst", "Lead Designer",
                                             "Software Engineer", "Account Executive", "Data Analyst"};
        static const char *const companies[] = {"Northwind Labs", "Aperture Analytics", "Bluefin Robotics",
                                                "Cobalt Health", "Driftwood Games", "Ember Energy", "Tidal Payments",
                                                "Granite Bank", "Umbra Design", "Nimbus Cloud", "Harbor Telecom",
                                                "Glacier Data"};
        static const char *const stages[] = {"backlog", "applied", "backlog", "applied", "discarded", "in_progress",
                                             "applied", "backlog", "offers", "backlog", "discarded", "applied"};
        for (int i = 0; i < 12; ++i) {
            Tracked job;
            job.id = 2001 + i;
            job.title = QString::fromLatin1(titles[i]);
            job.company = QString::fromLatin1(companies[i]);
            job.companyId = i + 1;
            job.stage = QString::fromLatin1(stages[i]);
            // Kept apart from the current stage because the timeline reports the seeded move even
            // after the job has moved on.
            job.seededStage = job.stage;
            // Each job is 26 hours older than the one before: 2001 gets 2025-12-30T22:00:00Z, 2002
            // gets 2025-12-29T20:00:00Z.
            job.updatedAt = stamp(-(i + 1) * 26 * 3600);
            m_jobs.append(job);
        }
        // The counter starts at 500, so the notes become 501 and 502 and the reminders 503 to 505.
        // The first one created by a request is 506.
        m_jobs[0].notes.append({++m_nextId, QStringLiteral("Referral from Sam; follow up after the onsite."), stamp(-50 * 3600)});
        m_jobs[1].notes.append({++m_nextId, QStringLiteral("Recruiter screen went well."), stamp(-30 * 3600)});
        // The reminders cover the cases the due checks tell apart: three hours ahead is due, five
        // hours past is overdue, four days ahead is neither. The last has no title, so detail()
        // leaves that key out.
        m_jobs[0].reminders.append({++m_nextId, QStringLiteral("Email the hiring manager"), stamp(3 * 3600), QStringLiteral("pending")});
        m_jobs[1].reminders.append({++m_nextId, QStringLiteral("Send thank-you note"), stamp(-5 * 3600), QStringLiteral("pending")});
        m_jobs[3].reminders.append({++m_nextId, QString(), stamp(4 * 86400), QStringLiteral("pending")});
    }

    // Returns nothing for a request outside the tracker, which leaves the reply to the caller. A
    // path under the tracker prefix always gets a reply, a 404 if no route or id fits.
    std::optional<FakeReply> answer(const RecordedRequest &request)
    {
        static const QRegularExpression jobPath(QStringLiteral("^/api/roleseek/tracker/jobs/(\\d+)/(detail|timeline|stage|note|reminders)$"));
        static const QRegularExpression notePath(QStringLiteral("^/api/roleseek/tracker/notes/(\\d+)$"));
        static const QRegularExpression reminderPath(QStringLiteral("^/api/roleseek/tracker/reminders/(\\d+)$"));
        static const QRegularExpression actionPath(QStringLiteral("^/api/roleseek/jobs/(\\d+)/action$"));
        const QString &path = request.path;
        if (request.method == u"POST") {
            // This path lies outside the tracker prefix, so it has to be tried first. An untracked
            // id, such as 7, falls through to the prefix test and returns nothing, not a 404.
            if (const auto m = actionPath.match(path); m.hasMatch()) {
                if (Tracked *job = find(m.captured(1).toLongLong()))
                    return followJobAction(*job, request.jsonObject().value("action").toString());
            }
        }
        if (!path.startsWith(QStringLiteral("/api/roleseek/tracker/")))
            return std::nullopt;
        if (request.method == u"GET" && path == u"/api/roleseek/tracker/jobs")
            return FakeReply::json(200, jobsPage(request));
        if (request.method == u"GET" && path == u"/api/roleseek/tracker/summary")
            return FakeReply::json(200, summary());
        if (request.method == u"GET" && path == u"/api/roleseek/tracker/focus")
            return FakeReply::json(200, focus());
        // The pattern admits only five leaf words, and jobAnswer() relies on that. Digits too
        // large for a qint64 convert to 0, an id no job has.
        if (const auto m = jobPath.match(path); m.hasMatch()) {
            Tracked *job = find(m.captured(1).toLongLong());
            return job ? jobAnswer(*job, m.captured(2), request) : missing();
        }
        if (const auto m = notePath.match(path); m.hasMatch())
            return noteAnswer(m.captured(1).toLongLong(), request);
        if (const auto m = reminderPath.match(path); m.hasMatch())
            return reminderAnswer(m.captured(1).toLongLong(), request);
        return missing();
    }

private:
    struct Note
    {
        qint64 id;
        QString text;
        QString createdAt;
    };
    // Only a pending reminder counts in the due checks. One marked done or cancelled stays in the
    // list, so detail() still shows it.
    struct Reminder
    {
        qint64 id;
        QString title;
        // Compared as text with stamp(), so it sorts by time only in the same form, such as
        // 2026-01-01T03:00:00Z. Empty text sorts before every stamp.
        QString dueAt;
        QString status;
    };
    // A logged change, kept in the order it happened. A stage_change fills both ends; a
    // reminder_created leaves them empty.
    struct Event
    {
        QString kind;
        QString from;
        QString to;
        QString at;
    };
    struct Tracked
    {
        qint64 id = 0;
        QString title;
        QString company;
        int companyId = 0;
        QString stage;
        QString seededStage;
        QString updatedAt;
        QList<Note> notes;
        QList<Reminder> reminders;
        QList<Event> events;
    };

    // A fixed "now", as the job board uses, so every run shows the same data.
    static QString stamp(qint64 secondsFromNow)
    {
        // The base is 2026-01-01T00:00:00Z, so stamp(3 * 3600) gives 2026-01-01T03:00:00Z. The
        // results are UTC text of one width, which lets the due checks compare strings in place of
        // dates.
        return QDateTime::fromSecsSinceEpoch(1'767'225'600 + secondsFromNow, Qt::UTC).toString(Qt::ISODate);
    }
    static QJsonObject ok(QJsonObject extra = {})
    {
        extra.insert(QStringLiteral("success"), true);
        return extra;
    }
    static FakeReply missing()
    {
        return FakeReply::json(404, QJsonObject{{"success", false}, {"error", "Not found"}});
    }
    // Folds in_progress into backlog for the stage filter and for the stages named in events. The
    // job itself keeps in_progress, and jobJson() and summary() show it.
    static QString normalized(const QString &stage) { return stage == u"in_progress" ? QStringLiteral("backlog") : stage; }

    // Gives a pointer into m_jobs, so handlers change the stored job and not a copy. It stays
    // valid because the list does not grow after the constructor.
    Tracked *find(qint64 id)
    {
        for (Tracked &job : m_jobs) {
            if (job.id == id)
                return &job;
        }
        return nullptr;
    }

    // An overdue reminder counts as well as one up to a day ahead. Job 2004 starts with one four
    // days ahead and gives false.
    static bool hasDueReminder(const Tracked &job)
    {
        for (const Reminder &r : job.reminders) {
            if (r.status == u"pending" && r.dueAt <= stamp(86400))
                return true;
        }
        return false;
    }

    // The one job shape that the list and the detail reply share; the timeline takes its
    // availability from here too. An applied job with an even id is stale: at the start 2002, 2004
    // and 2012, but not 2007.
    QJsonObject jobJson(const Tracked &job) const
    {
        QJsonObject out{{"id", job.id},
                        {"title", job.title},
                        {"company_name", job.company},
                        {"company_id", job.companyId},
                        {"location", "New York, NY"},
                        {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(job.id)},
                        {"posted_at", stamp(-20 * 86400)},
                        {"tracker_stage", job.stage},
                        {"user_status", job.stage == u"applied" ? "applied_confirmed" : "check_later"},
                        {"status_updated_at", job.updatedAt},
                        {"has_due_reminder", hasDueReminder(job)},
                        {"is_stale", job.stage == u"applied" && job.id % 2 == 0},
                        {"availability", QJsonObject{{"state", job.id == 2004 ? "no_longer_available" : "active"},
                                                     {"observed_at", stamp(-86400)},
                                                     {"precision", "date"}}}};
        // Notes are appended, so the last is the newest. The key is absent for a job without
        // notes.
        if (!job.notes.isEmpty())
            out.insert("last_note_preview", job.notes.last().text.left(60));
        return out;
    }

    // An empty stage or "all" turns the stage filter off, and a job must pass both filters. At the
    // start "backlog" gives five jobs: four stored as backlog, and 2006, which is in_progress. The
    // total is taken after filtering.
    QJsonObject jobsPage(const RecordedRequest &request) const
    {
        const QString stage = request.queryValue("stage");
        const QString search = request.queryValue("search").toLower();
        QJsonArray jobs;
        for (const Tracked &job : m_jobs) {
            if (stage != u"all" && !stage.isEmpty() && normalized(job.stage) != stage)
                continue;
            if (!search.isEmpty() && !job.title.toLower().contains(search) && !job.company.toLower().contains(search))
                continue;
            jobs.append(jobJson(job));
        }
        return ok({{"jobs", jobs}, {"total", jobs.size()}, {"has_more", false}});
    }

    // Counts by stored stage, without the folding the list filter does, so at the start backlog is
    // 4 and in_progress is 1.
    QJsonObject summary() const
    {
        QHash<QString, int> stages;
        int due = 0;
        int overdue = 0;
        for (const Tracked &job : m_jobs) {
            ++stages[job.stage];
            for (const Reminder &r : job.reminders) {
                if (r.status != u"pending")
                    continue;
                // The overdue test comes first, so a reminder is counted once at most. At the
                // start 504 is overdue, 503 is due and 505 is in neither count.
                if (r.dueAt < stamp(0))
                    ++overdue;
                else if (r.dueAt < stamp(86400))
                    ++due;
            }
        }
        return ok({{"summary", QJsonObject{{"stages", QJsonObject{{"backlog", stages.value("backlog")},
                                                                   {"in_progress", stages.value("in_progress")},
                                                                   {"applied", stages.value("applied")},
                                                                   {"offers", stages.value("offers")},
                                                                   {"discarded", stages.value("discarded")},
                                                                   {"total_tracked", m_jobs.size()}}},
                                           {"reminders", QJsonObject{{"pending", 0}, {"due", due}, {"overdue", overdue}}},
                                           {"stale", QJsonObject{{"in_progress", 0}, {"backlog", 1}}},
                                           {"auto_apply_action_required", 0}}}});
    }

    // Items follow job order and are not sorted by priority. One job can add several: at the start
    // 2002 adds its overdue reminder, then a stale item.
    QJsonObject focus() const
    {
        QJsonArray items;
        for (const Tracked &job : m_jobs) {
            const QJsonObject reduced{{"id", job.id}, {"title", job.title}, {"company_name", job.company},
                                      {"tracker_stage", job.stage}};
            for (const Reminder &r : job.reminders) {
                if (r.status != u"pending" || r.dueAt >= stamp(86400))
                    continue;
                const bool overdue = r.dueAt < stamp(0);
                items.append(QJsonObject{{"type", overdue ? "reminder_overdue" : "reminder_due"},
                                         {"priority", overdue ? 1 : 2},
                                         {"reason", overdue ? "Reminder overdue" : "Reminder due today"},
                                         {"timestamp", r.dueAt},
                                         {"job", reduced},
                                         {"reminder", QJsonObject{{"id", r.id}, {"title", r.title}, {"due_at", r.dueAt}}}});
            }
            // The same rule as is_stale in jobJson(); the two must change together for the list
            // and the queue to agree.
            if (job.stage == u"applied" && job.id % 2 == 0)
                items.append(QJsonObject{{"type", "stale"}, {"priority", 3}, {"reason", "No update in 14 days"},
                                         {"job", reduced}});
        }
        return ok({{"items", items}, {"total", items.size()}});
    }

    QJsonObject detail(const Tracked &job) const
    {
        QJsonArray notes;
        for (const Note &n : job.notes)
            notes.append(QJsonObject{{"id", n.id}, {"note_text", n.text}, {"created_at", n.createdAt}});
        QJsonArray reminders;
        for (const Reminder &r : job.reminders) {
            QJsonObject reminder{{"id", r.id}, {"due_at", r.dueAt}, {"status", r.status}};
            if (!r.title.isEmpty())
                reminder.insert("title", r.title);
            reminders.append(reminder);
        }
        return ok({{"job", jobJson(job)}, {"notes", notes}, {"reminders", reminders}});
    }

    // Events come in groups, not sorted by time: the saved entry, the seeded stage, the notes,
    // then the logged events. Note entries are built from the notes themselves, so deleting a note
    // takes its entry away.
    QJsonObject timeline(const Tracked &job) const
    {
        QJsonArray events{QJsonObject{{"id", QStringLiteral("%1-saved").arg(job.id)}, {"source", "user"},
                                      {"event_kind", "status_change"}, {"from_value", "new"},
                                      {"to_value", "check_later"}, {"created_at", stamp(-10 * 86400)}}};
        // The move to the stage the job was seeded in; later moves are events of their own.
        if (job.seededStage != u"backlog" && job.seededStage != u"in_progress")
            events.append(QJsonObject{{"id", QStringLiteral("%1-stage").arg(job.id)}, {"source", "user"},
                                      {"event_kind", "stage_change"}, {"from_value", "backlog"},
                                      {"to_value", normalized(job.seededStage)}, {"created_at", job.updatedAt}});
        for (const Note &n : job.notes)
            events.append(QJsonObject{{"id", QStringLiteral("note-%1").arg(n.id)}, {"event_kind", "note_created"},
                                      {"created_at", n.createdAt}});
        // The index makes the id, as in 2001-e0. It stays the same between reads because events
        // are only appended.
        for (int i = 0; i < job.events.size(); ++i) {
            const Event &e = job.events.at(i);
            events.append(QJsonObject{{"id", QStringLiteral("%1-e%2").arg(job.id).arg(i)}, {"event_kind", e.kind},
                                      {"from_value", e.from}, {"to_value", e.to}, {"created_at", e.at}});
        }
        const QJsonArray display{QJsonObject{{"kind", "posted"}, {"label", "Posted"}, {"date", stamp(-20 * 86400).left(10)},
                                             {"precision", "date"}},
                                 QJsonObject{{"kind", "check_later"}, {"timestamp", stamp(-10 * 86400)},
                                             {"precision", "minute"}}};
        return ok({{"job_id", job.id},
                   {"availability", jobJson(job).value("availability")},
                   {"display_timeline", display},
                   {"events", events}});
    }

    // A tracked job's status set elsewhere (the command palette, the assistant) moves it to
    // the stage that status stands for, as on the service.
    FakeReply followJobAction(Tracked &job, const QString &action)
    {
        static const QHash<QString, QPair<QString, QString>> moves{
            {"check_later", {"backlog", "check_later"}}, {"apply_now", {"backlog", "check_later"}},
            {"confirm_applied", {"applied", "applied_confirmed"}}, {"not_interested", {"discarded", "not_interested"}}};
        const auto move = moves.constFind(action);
        // An unknown or absent action ends here, before the job is touched.
        if (move == moves.constEnd())
            return FakeReply::json(400, QJsonObject{{"success", false}, {"error", "Unknown action"}});
        // Comparing the folded stage means check_later leaves an in_progress job where it is, and
        // repeating an action logs nothing new. The reply is 200 either way.
        if (normalized(job.stage) != move->first) {
            job.events.append({QStringLiteral("stage_change"), normalized(job.stage), move->first, stamp(0)});
            job.stage = move->first;
        }
        return FakeReply::json(200, ok({{"status", move->second}, {"status_updated_at", stamp(0)}}));
    }

    FakeReply jobAnswer(Tracked &job, const QString &leaf, const RecordedRequest &request)
    {
        const QJsonObject body = request.jsonObject();
        if (leaf == u"detail")
            return FakeReply::json(200, detail(job));
        if (leaf == u"timeline")
            return FakeReply::json(200, timeline(job));
        if (leaf == u"stage") {
            const QString stage = body.value("stage").toString();
            // The event reads the old stage, so it must be logged before the assignment. Unlike
            // followJobAction(), this logs an event even when the stage stays the same.
            job.events.append({QStringLiteral("stage_change"), normalized(job.stage), stage, stamp(0)});
            job.stage = stage;
            return FakeReply::json(200, ok({{"tracker_stage", stage}}));
        }
        if (leaf == u"note") {
            // Raising the counter here means m_nextId still holds the new note's id when the reply
            // reads it.
            job.notes.append({++m_nextId, body.value("noteText").toString(), stamp(0)});
            return FakeReply::json(200, ok({{"note", QJsonObject{{"id", m_nextId}, {"note_text", job.notes.last().text}}}}));
        }
        // Only the reminders leaf gets this far. A leaf added to the path pattern needs its own
        // branch above, or it would create a reminder.
        job.reminders.append({++m_nextId, body.value("title").toString(), body.value("dueAt").toString(), QStringLiteral("pending")});
        job.events.append({QStringLiteral("reminder_created"), QString(), QString(), stamp(0)});
        return FakeReply::json(200, ok({{"reminder", QJsonObject{{"id", m_nextId}, {"status", "pending"}}}}));
    }

    // DELETE removes the note; with any other method its text is replaced by noteText from the
    // body. Ids are unique across jobs, so the search can stop at the first match.
    FakeReply noteAnswer(qint64 id, const RecordedRequest &request)
    {
        for (Tracked &job : m_jobs) {
            for (qsizetype i = 0; i < job.notes.size(); ++i) {
                if (job.notes.at(i).id != id)
                    continue;
                if (request.method == u"DELETE") {
                    job.notes.removeAt(i);
                    return FakeReply::json(200, ok());
                }
                job.notes[i].text = request.jsonObject().value("noteText").toString();
                return FakeReply::json(200, ok({{"note", QJsonObject{{"id", id}, {"note_text", job.notes.at(i).text}}}}));
            }
        }
        return missing();
    }

    // The done and cancel actions change the status, snooze only the due time. Any other action
    // changes nothing and still gets a 200 with the current status. None of them logs an event.
    FakeReply reminderAnswer(qint64 id, const RecordedRequest &request)
    {
        const QJsonObject body = request.jsonObject();
        const QString action = body.value("action").toString();
        for (Tracked &job : m_jobs) {
            for (Reminder &r : job.reminders) {
                if (r.id != id)
                    continue;
                if (action == u"done")
                    r.status = QStringLiteral("done");
                else if (action == u"cancel")
                    r.status = QStringLiteral("cancelled");
                else if (action == u"snooze")
                    r.dueAt = body.value("snoozedUntil").toString();
                return FakeReply::json(200, ok({{"reminder", QJsonObject{{"id", id}, {"status", r.status}}}}));
            }
        }
        return missing();
    }

    QList<Tracked> m_jobs;
    // The last id given out, shared by notes and reminders. It only goes up, so the id of a
    // deleted note is not used again.
    qint64 m_nextId = 500;
};
