/*
 * Wires an ApplyConfirmationCoordinator to a signed-in client, an AppState and a manual clock, and
 * supplies the JSON bodies and routes that tests serve to it. The constructor signs in first, then
 * builds the store, then the coordinator, which is handed raw pointers to the others. Tests
 * register replies on the fake backend, move the clock and read the outcome back as plain job ids.
 */
#pragma once

#include "net/ClientFixture.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "core/DateParsing.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// One apply-confirmation coordinator on a signed-in client of a fresh loopback backend,
// a manual clock (the client's too), its own defaults and its own store.
struct PromptsFixture
{
    using Prompt = ApplyConfirmationCoordinator::Prompt;

    PromptsFixture() : PromptsFixture(std::make_shared<UserDefaults>(QString())) {}

    // Several runs of the application share `persistent` (the nudge records and baseline).
    explicit PromptsFixture(std::shared_ptr<UserDefaults> persistent) : defaults(std::move(persistent))
    {
        // Ends the process, because without tokens the later checks of a test would fail for an
        // unrelated reason.
        if (!f.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false))
            qFatal("cannot sign in");
        AppState::Dependencies storeDependencies;
        // The store gets defaults separate from the coordinator's, so what it writes stays out of
        // the records that several runs share.
        storeDependencies.userDefaults = storeDefaults.get();
        store = std::make_unique<AppState>(storeDependencies);
        ApplyConfirmationCoordinator::Dependencies dependencies;
        dependencies.apiClient = f.client.get();
        dependencies.userDefaults = defaults.get();
        dependencies.appState = store.get();
        dependencies.clock = &clock;
        coordinator = std::make_unique<ApplyConfirmationCoordinator>(dependencies);
    }

    static QString detailPath(qint64 id) { return QStringLiteral("/api/roleseek/jobs/%1").arg(id); }
    static QString actionPath(qint64 id) { return detailPath(id) + QStringLiteral("/action"); }
    static QString jobsPath() { return QStringLiteral("/api/roleseek/jobs"); }

    // Counts back from the manual clock, not the system's: minutesAgo(5) is its now minus 300
    // seconds, and a negative argument gives a later time.
    QDateTime minutesAgo(int minutes) const { return clock.now().addSecs(-60 * minutes); }

    // A job as the detail reply carries it; an empty status leaves the key out.
    static QJsonObject detailJson(qint64 id, const QString &status, const QDateTime &statusUpdatedAt)
    {
        // The company is nested here, with an id derived from the job's (job 7 gets company 907),
        // while the feed form has a flat company_name.
        QJsonObject job{
            {"id", id},
            {"title", QStringLiteral("Role %1").arg(id)},
            {"location", "New York, NY"},
            {"job_function", "product"},
            {"match_score", 87},
            {"company", QJsonObject{{"id", 900 + id}, {"name", "Acme"}}},
            {"status_updated_at", DateParsing::formatTimestamp(statusUpdatedAt)},
            {"description_html", "<p>Build &amp; ship</p>"},
        };
        if (!status.isEmpty())
            job.insert("user_status", status);
        return job;
    }

    // A job as the feed lists it.
    static QJsonObject listingJson(qint64 id, const QString &status, const QDateTime &statusUpdatedAt)
    {
        // Unlike the detail form, user_status is written even when the string is empty.
        return QJsonObject{
            {"id", id},
            {"title", QStringLiteral("Role %1").arg(id)},
            {"company_name", "Acme"},
            {"user_status", status},
            {"status_updated_at", DateParsing::formatTimestamp(statusUpdatedAt)},
        };
    }

    void serveDetail(qint64 id, const QJsonObject &job)
    {
        f.backend.on("GET", detailPath(id), FakeReply::json(200, QJsonObject{{"success", true}, {"job", job}}));
    }

    void serveCheckLaterList(const QJsonArray &jobs)
    {
        f.backend.on("GET", jobsPath(), FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", jobs}}));
    }

    // Stores the baseline so that statuses set after `at` may be nudged.
    void setBaseline(const QDateTime &at)
    {
        // Stored as seconds in a double; dividing by 1000.0 keeps the milliseconds, so 1500 ms
        // becomes 1.5.
        defaults->setValue(ApplyConfirmationCoordinator::nudgeBaselineKey(), double(at.toMSecsSinceEpoch()) / 1000.0);
    }

    static Prompt makePrompt(qint64 jobId)
    {
        Prompt p;
        p.id = jobId;
        p.jobId = jobId;
        p.jobTitle = QStringLiteral("Role %1").arg(jobId);
        p.companyName = QStringLiteral("Acme");
        return p;
    }

    QList<qint64> queuedJobIds() const
    {
        QList<qint64> ids;
        for (const Prompt &p : coordinator->queuedPrompts())
            ids.append(p.jobId);
        return ids;
    }

    // Gives nullopt when no prompt is active, so one comparison covers both absence and id.
    std::optional<qint64> activeJobId() const
    {
        const auto &active = coordinator->activePrompt();
        return active ? std::optional(active->jobId) : std::nullopt;
    }

    // Declared before f, which takes its address during construction; destruction runs in reverse,
    // so the clock also goes last.
    ManualClock clock;
    ClientFixture f{false, {}, &clock};
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<UserDefaults> storeDefaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    // Declared last so that it is destroyed first, while the objects it was given pointers to
    // still exist.
    std::unique_ptr<ApplyConfirmationCoordinator> coordinator;
};
