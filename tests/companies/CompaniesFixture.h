/*
 * Puts a companies view model in front of a fake HTTP backend, so that a test sets reply tables,
 * drives the model, and reads back its rows and the requests it sent. The route handlers capture
 * `this` and read the tables when a request arrives, so a table changed after construction shows
 * up in the next reply. Each routed reply passes one gate check, which lets a test hold it back
 * and release it later. The list model and the dependencies handed out for a detail pane share one
 * client, one filter state and one clock.
 */
#pragma once

#include "companyscreens/CompaniesViewModel.h"
#include "companyscreens/CompanyDetailBrowseViewModel.h"
#include "analytics/InternalDiagnosticsService.h"
#include "core/ManualClock.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

// A companies view model over a loopback backend that answers the two company lists, the
// search and the favourite writes from tables the test changes; time is a manual clock.
struct CompaniesFixture
{
    CompaniesFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        client.backend.on("GET", "/api/roleseek/companies", [this](const RecordedRequest &) {
            return gated(FakeReply::json(200, QJsonObject{{"success", true}, {"companies", allCompanies}}), "all");
        });
        client.backend.on("GET", "/api/roleseek/companies/favorites", [this](const RecordedRequest &) {
            return gated(FakeReply::json(200, QJsonObject{{"success", true}, {"companies", favoriteCompanies}}), "favorites");
        });
        client.backend.on("GET", "/api/roleseek/companies/search", [this](const RecordedRequest &request) {
            const QString query = request.queryValue("q");
            searchQueries.append(query);
            // A query with no scripted reply succeeds with no companies and the kind "exact", so a
            // test scripts just the queries it cares about.
            QJsonObject body = searchReplies.value(query, QJsonObject{{"success", true}, {"companies", QJsonArray{}},
                                                                        {"resolution", resolution("exact")}});
            // The gate carries the query, so "search:ac" can be held while "search:acm" is
            // answered, which makes replies arrive out of order.
            return gated(FakeReply::json(200, body), "search:" + query);
        });
        client.backend.onRegex("*", QRegularExpression("^/api/roleseek/companies/(\\d+)/favorite$"),
                               [this](const RecordedRequest &) {
                                   return gated(FakeReply::json(200, favoriteReply), "favorite");
                               });
        CompaniesViewModel::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.browseFilters = &browse;
        deps.preferences = [] { return JobPreferences(); };
        deps.diagnostics = &diagnostics;
        deps.clock = &clock;
        deps.recordCompanyStarred = [this] { ++starredRecords; };
        deps.personalBoost = [this](qint64 id) { return boosts.value(id, 0.0); };
        model = std::make_unique<CompaniesViewModel>(std::move(deps));
    }

    // What a company's detail pane needs, over the same client, filters and clock as the list.
    CompanyDetailBrowseViewModel::Dependencies detailDependencies()
    {
        CompanyDetailBrowseViewModel::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.browseFilters = &browse;
        deps.preferences = [] { return JobPreferences(); };
        deps.clock = &clock;
        // Stars set in a detail pane are not counted; `starredRecords` follows the list model
        // alone.
        deps.recordCompanyStarred = [] {};
        return deps;
    }

    // The gate is looked up when the reply is built, so its name must be in `heldGates` before the
    // request arrives.
    FakeReply gated(const FakeReply &reply, const QString &gate) const
    {
        return heldGates.contains(gate) ? reply.heldUntil(gate) : reply;
    }

    static QJsonObject company(qint64 id, const QString &name, qint64 jobs, bool favorite = false)
    {
        return {{"id", id}, {"name", name}, {"total_job_count", jobs}, {"is_favorite", favorite}};
    }

    static QJsonObject resolution(const QString &kind)
    {
        return {{"kind", kind}, {"engine", "deterministic_sql"}, {"strategy", kind == "missing" ? "none" : "name"}};
    }

    // Waits for the load to finish. A test that holds the list's gate has to start the load itself
    // and release the gate before waiting.
    void load(CompanyListMode mode = CompanyListMode::All)
    {
        Pending<void> done(model->loadCompanies(mode));
        done.result();
    }

    // Types `text` one keystroke at a time, `gapMs` apart on the manual clock.
    void type(const QString &text, int gapMs)
    {
        // type("ac", 30) sets "a", advances 30 ms, sets "ac" and advances 30 ms again, so the gap
        // has also passed after the last key.
        for (int i = 1; i <= text.size(); ++i) {
            model->setSearchText(text.left(i));
            clock.advance(std::chrono::milliseconds(gapMs));
        }
    }

    // Lets both debounces of the search pipeline run out: the local pass, then the server's.
    void pauseTyping()
    {
        clock.advance(std::chrono::milliseconds(50));
        clock.advance(std::chrono::milliseconds(100));
    }

    // Counts by path ending, which takes in writes whose reply is still held and leaves out the
    // list path ending in "/favorites".
    int favoriteWriteCount() const
    {
        int count = 0;
        for (const RecordedRequest &request : client.backend.requests())
            if (request.path.endsWith("/favorite"))
                ++count;
        return count;
    }

    QStringList visibleNames(CompanyListMode mode) const
    {
        QStringList names;
        for (const CompanyListItem &row : model->visibleCompanies(mode))
            names << row.name;
        return names;
    }

    // Declared before the members that take its address, since members are built in declaration
    // order.
    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    BrowseFilterState browse{[] { return JobPreferences(); }};
    InternalDiagnosticsService diagnostics{&clock};
    QJsonArray allCompanies;
    // The recency boost of each company; none for the others.
    QHash<qint64, double> boosts;
    QJsonArray favoriteCompanies;
    QHash<QString, QJsonObject> searchReplies;
    QJsonObject favoriteReply{{"success", true}};
    // Names in use are "all", "favorites", "favorite" and "search:" followed by the query.
    QSet<QString> heldGates;
    QStringList searchQueries;
    int starredRecords = 0;
    // Declared last so that it is destroyed first, while the clock, client and filters it was
    // given pointers to still exist.
    std::unique_ptr<CompaniesViewModel> model;
};
