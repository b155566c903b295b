/*
 * Runs the favourite-companies step with a store and a client whose requests end at a local
 * backend. The constructor registers the routes, then builds the store, then the step that uses
 * both. The route handlers read the public tables when a request comes in, so a test fills them
 * before the action that sends it. A held reply stays open until release, which lets a test look
 * at the step in mid-flight. The step's callbacks end in plain flags and counters.
 */
#pragma once

#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"
#include "net/ClientFixture.h"
#include "state/AppState.h"
#include "core/ManualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

// The favourite-companies step over a store and a client on the loopback backend. The
// backend answers the company list, the favourites, the search, the favourite writes, the
// bulk resolution and company requests from tables the test changes; a reply can be held
// behind a gate ("all", "favorites", "search", "favorite:<id>", "resolve", "request") and
// a write answered from a queue per company. Time is a manual clock.
struct FavoriteStepFixture
{
    FavoriteStepFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        auto &backend = client.backend;
        backend.on("GET", "/api/roleseek/companies", [this](const RecordedRequest &) {
            // The body says success whatever the status is, so setting companiesStatus to 500
            // makes a load that fails by its HTTP status alone.
            return gated(FakeReply::json(companiesStatus, QJsonObject{{"success", true}, {"companies", allCompanies}}),
                         "all");
        });
        backend.on("GET", "/api/roleseek/companies/favorites", [this](const RecordedRequest &request) {
            // Two kinds of call share this path and differ in the query string. Each has a status
            // of its own, so a test can fail one and let the other pass.
            const bool unfiltered = request.rawQuery.isEmpty();
            const int status = unfiltered ? unfilteredFavoritesStatus : favoritesStatus;
            return gated(FakeReply::json(status, QJsonObject{{"success", true}, {"companies", favoriteCompanies}}),
                         "favorites");
        });
        backend.on("GET", "/api/roleseek/companies/search", [this](const RecordedRequest &request) {
            const QString query = request.queryValue("q");
            // The query must match a table key exactly. An unknown one gets an empty list marked
            // "exact", not an error.
            const QJsonObject body = searchReplies.value(
                query, QJsonObject{{"success", true}, {"companies", QJsonArray{}}, {"resolution", resolution("exact")}});
            return gated(FakeReply::json(200, body), "search");
        });
        backend.onRegex("*", QRegularExpression("^/api/roleseek/companies/(\\d+)/favorite$"),
                        [this](const RecordedRequest &request) {
                            // The leading slash makes piece 0 empty. In
                            // /api/roleseek/companies/42/favorite, "companies" is piece 3 and 42
                            // is piece 4.
                            const QString id = request.path.section('/', 4, 4);
                            FakeReply reply = FakeReply::json(200, QJsonObject{{"success", true}});
                            // Queued answers are used up one per request to that company; once the
                            // queue is empty, writes succeed again. A single queued failure
                            // therefore hits only the next write.
                            if (!favoriteReplies[id].isEmpty())
                                reply = favoriteReplies[id].takeFirst();
                            return gated(reply, "favorite:" + id);
                        });
        backend.on("POST", "/api/roleseek/companies/resolve-bulk", [this](const RecordedRequest &) {
            return gated(resolveReply, "resolve");
        });
        backend.on("POST", "/api/roleseek/companies/request", [this](const RecordedRequest &request) {
            // The name in the body picks the queue, but the gate is shared, so requests for two
            // names cannot be held separately.
            const QString name = QJsonDocument::fromJson(request.body).object().value("company_name").toString();
            if (!requestReplies[name].isEmpty())
                return gated(requestReplies[name].takeFirst(), "request");
            return gated(FakeReply::json(200, QJsonObject{{"success", true}}), "request");
        });

        AppState::Dependencies storeDeps;
        storeDeps.userDefaults = defaults.get();
        storeDeps.apiClient = client.client.get();
        // The store, the client and the step share this clock, so advancing it moves them
        // together.
        storeDeps.clock = &clock;
        store = std::make_unique<AppState>(storeDeps);
        store->setOnboardingSessionId("session-1");

        FavoriteCompaniesStepViewModel::Dependencies deps;
        deps.store = store.get();
        deps.api = client.client.get();
        deps.clock = &clock;
        deps.preferences = [] { return JobPreferences(); };
        // The flag lives in the fixture, so a test can set it before appear to start with a
        // selection that is already initialised.
        deps.selectionInitialized = [this] { return selectionInitialized; };
        deps.markSelectionInitialized = [this] { selectionInitialized = true; };
        deps.setStepBusy = [this](bool busy) { stepBusy = busy; };
        deps.onAuthoritativeFavoritesLoaded = [this] { ++authoritativeLoads; };
        deps.onFavoriteIntentChanged = [this] { ++intentChanges; };
        deps.onNext = [this] { ++nexts; };
        step = std::make_unique<FavoriteCompaniesStepViewModel>(std::move(deps));
    }

    FakeReply gated(const FakeReply &reply, const QString &gate) const
    {
        // The gate is looked up when the request arrives, so adding its name later does not hold a
        // reply already given.
        return heldGates.contains(gate) ? reply.heldUntil(gate) : reply;
    }
    void release(const QString &gate)
    {
        // The name goes first, so requests that arrive after the release are answered directly and
        // are not held again.
        heldGates.remove(gate);
        client.backend.releaseGate(gate);
    }

    static QJsonObject company(qint64 id, const QString &name, qint64 jobs = 1, std::optional<bool> favorite = {})
    {
        QJsonObject object{{"id", id}, {"name", name}, {"total_job_count", jobs}};
        // Without a value the key is left out, which is not the same answer as is_favorite set to
        // false.
        if (favorite)
            object.insert("is_favorite", *favorite);
        return object;
    }
    static QJsonObject resolution(const QString &kind)
    {
        return {{"kind", kind}, {"engine", "deterministic_sql"}, {"strategy", kind == "missing" ? "none" : "name"}};
    }
    static QJsonObject bulkRow(int index, const QString &input, const QString &kind, std::optional<qint64> companyId = {},
                               const QString &companyName = {})
    {
        QJsonObject row{{"input_index", index}, {"input", input}, {"kind", kind}, {"strategy", "name"}};
        // A row without an id carries no company object, so the step has to cope with the missing
        // key.
        if (companyId)
            row.insert("company", QJsonObject{{"id", *companyId}, {"name", companyName}});
        return row;
    }
    void answerResolution(const QJsonArray &rows)
    {
        resolveReply = FakeReply::json(200, QJsonObject{{"success", true}, {"results", rows}});
    }

    // Shows the step and waits for its first load.
    void appear()
    {
        step->appear();
        settle();
    }
    void settle()
    {
        // Release held gates before calling this: while a favourite write is held it stays in
        // flight, and the wait cannot succeed. A search has no condition of its own here.
        spinUntil([this] { return !step->isLoading() && step->favoriteWritesInFlight().isEmpty()
                                  && !step->isCommittingBulk() && !step->isResolvingBulk(); });
    }

    // Pastes `text`, reviews it and waits for the rows.
    void review(const QString &text)
    {
        // The mode and the text have to be in place before the primary action, which then starts
        // resolving the paste. Only that is awaited; a commit needs settle.
        step->setPickerMode(FavoriteCompaniesStepViewModel::PickerMode::Paste);
        step->setPastedCompanies(text);
        step->performPrimaryAction();
        spinUntil([this] { return !step->isResolvingBulk(); });
    }

    QList<qint64> selectedIds() const
    {
        QList<qint64> ids;
        for (const CompanyListItem &company : store->onboardingSelectedCompanies())
            ids << company.id;
        return ids;
    }
    // "METHOD path[?query]" of every request, in the order they reached the backend.
    QStringList requestLog() const
    {
        QStringList log;
        // The target keeps the query string, so filtered and unfiltered favourites calls appear as
        // different entries.
        for (const RecordedRequest &request : client.backend.requests())
            log << request.method + ' ' + QString::fromUtf8(request.target);
        return log;
    }
    int count(const QString &method, const QString &path) const { return client.backend.requestCount(method, path); }

    // Order matters: members are built from top to bottom and destroyed in reverse. The client
    // takes the clock's address, the store points to the client and the defaults, and the step
    // points to the store, so the step is last.
    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    QJsonArray allCompanies;
    QJsonArray favoriteCompanies;
    int companiesStatus = 200;
    int favoritesStatus = 200;
    int unfilteredFavoritesStatus = 200;
    QHash<QString, QJsonObject> searchReplies;
    QHash<QString, QList<FakeReply>> favoriteReplies;
    QHash<QString, QList<FakeReply>> requestReplies;
    FakeReply resolveReply = FakeReply::json(200, QJsonObject{{"success", true}, {"results", QJsonArray{}}});
    QSet<QString> heldGates;
    bool selectionInitialized = false;
    bool stepBusy = false;
    int authoritativeLoads = 0;
    int intentChanges = 0;
    int nexts = 0;
    std::unique_ptr<FavoriteCompaniesStepViewModel> step;
};
