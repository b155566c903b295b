/*
 * Simulates a job board in memory: the constructor generates jobs from a seed, and answer()
 * matches a request's method and path to the handler that replies from them. Listing handlers
 * share folder() for filtering and sorting, then cut out a page and turn it into JSON. Job
 * actions, favorites, new focuses and confirmed chat actions change the members directly, so later
 * replies show them. Companies are positions in a list counted from 0 inside, but their ids in
 * requests and replies count from 1. For a path it does not know, answer() returns nothing and
 * leaves the reply to the caller.
 */
#include "SampleJobBoard.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// A company's position is its identity: position 0 is id 1 and logo 1. Reordering the list changes
// ids, favorites and industries together, and the constructor looks up two of these names, which
// must stay present.
const QStringList companyNames{
    "Northwind Labs", "Aperture Analytics", "Bluefin Robotics", "Cobalt Health", "Driftwood Games", "Ember Energy",
    "Fathom Maps", "Granite Bank", "Helix Bio", "Ironclad Security", "Juniper Retail", "Kestrel Aero", "Lumen Media",
    "Meridian Logistics", "Nimbus Cloud", "Orchid Foods", "Pinnacle Insurance", "Quarry Materials", "Riverstone Legal",
    "Summit Education", "Tidal Payments", "Umbra Design", "Vantage Motors", "Willow Care", "Xylo Music",
    "Yarrow Farms", "Zephyr Travel", "Atlas Freight", "Beacon Devices", "Cinder Studio", "Delta Quantum",
    "Evergreen Homes", "Foundry AI", "Glacier Data", "Harbor Telecom", "Indigo Fashion"};
// The industry slug of each company above, in the same order.
const QStringList industries{
    "enterprise-saas", "data-analytics", "robotics", "healthtech", "gaming", "climate-cleantech",
    "enterprise-saas", "fintech", "biotech-pharma", "cybersecurity", "retail", "aerospace", "media-entertainment",
    "logistics-supply-chain", "cloud-infrastructure", "food-agriculture", "insurance", "construction", "legaltech",
    "edtech", "fintech", "devtools", "automotive", "healthtech", "media-entertainment",
    "food-agriculture", "travel-hospitality", "logistics-supply-chain", "hardware-semiconductors", "media-entertainment", "ai-ml",
    "proptech", "ai-ml", "data-analytics", "telecom", "ecommerce"};
// Runs parallel to the titles below: one drawn index picks both, so "design" goes with "Product
// Designer". Both lists need the same length and order.
const QStringList functions{"product", "engineering", "design", "data", "marketing", "sales", "finance", "operations"};
const QStringList titles{"Product Manager", "Software Engineer", "Product Designer", "Data Scientist",
                         "Growth Marketer", "Account Executive", "Financial Analyst", "Operations Lead"};
// The empty entry gives a title without a level, such as plain "Data Scientist".
const QStringList levels{"Associate", "Senior", "Staff", "Lead", ""};
const QStringList arrangements{"remote", "hybrid", "in_person"};
const QStringList sponsorships{"yes", "no", "unknown"};
// Repeated entries act as weights: four of the seven are empty, so about 4 in 7 generated jobs
// start out as new. An empty status is what the replies count and filter as "new".
const QStringList statuses{"", "", "", "", "check_later", "applied_confirmed", "not_interested"};

// Inserting last means a success key already in the object is overwritten with true, so failures
// are built without this helper.
QJsonObject ok(QJsonObject extra = {})
{
    extra.insert("success", true);
    return extra;
}

} // namespace

// The same seed gives the same jobs on every run, because each random value comes from one
// generator in a fixed order. Adding, dropping or moving a draw, or resizing a list drawn from,
// changes the jobs that follow.
SampleJobBoard::SampleJobBoard(quint32 seed, Favorites favorites) : m_companies(companyNames)
{
    QRandomGenerator random(seed);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC); // a fixed "now"
    // Creates 360 jobs with consecutive ids. The two fixed jobs added after the loop have ids far
    // above this range, so ids stay unique.
    for (qint64 id = 1001; id <= 1360; ++id) {
        const int kind = int(random.bounded(functions.size()));
        const QString level = levels.at(int(random.bounded(levels.size())));
        // About one job in six is an internship. The level has been drawn by then even though an
        // intern title ignores it, so each job uses the same number of draws.
        const bool intern = random.bounded(6) == 0;
        // Braces evaluate their members from left to right, which keeps the order of the draws
        // defined. The posting time falls within the 30 days before the fixed start, and the score
        // lies between 40 and 98 because the upper bound is excluded. For an empty level,
        // trimmed() removes the leading space.
        m_jobs.append(Job{id, int(random.bounded(m_companies.size())),
                          intern ? titles.at(kind) + " Intern" : (level + ' ' + titles.at(kind)).trimmed(),
                          functions.at(kind), intern ? "internship" : "full_time",
                          arrangements.at(int(random.bounded(arrangements.size()))),
                          sponsorships.at(int(random.bounded(sponsorships.size()))),
                          statuses.at(int(random.bounded(statuses.size()))),
                          start.addSecs(-qint64(random.bounded(30 * 24 * 3600))).toString(Qt::ISODate),
                          int(random.bounded(40, 99))});
    }
    // The two jobs the sample chat assistant finds and cites, so that its cards open a job
    // the board knows and its proposed save files that job under Check Later.
    m_jobs.append(Job{90412, int(companyNames.indexOf("Northwind Labs")), "Senior Product Manager", "product",
                      "full_time", "hybrid", "yes", "", start.addDays(-20).toString(Qt::ISODate), 86});
    // Like the job before it, this one has an empty status and so starts in the new folder.
    m_jobs.append(Job{90518, int(companyNames.indexOf("Tidal Payments")), "Product Manager, Payments", "product",
                      "full_time", "remote", "unknown", "", start.addDays(-21).toString(Qt::ISODate), 79});
    // These are positions, not ids: 0 is Northwind Labs with id 1, and 21 is Umbra Design with id
    // 22.
    if (favorites == Favorites::Sample)
        m_favorites = {0, 3, 8, 14, 21};
    // With the rules in focusJobs(), the first focus selects "product" jobs and the second "data"
    // jobs.
    m_focuses = {QJsonObject{{"id", 1}, {"name", "Payments products"}, {"query", "product roles in payments"},
                             {"enabled", true}, {"display_order", 0}, {"revision", 1}, {"status", "ready"}},
                 QJsonObject{{"id", 2}, {"name", "Climate data"}, {"query", "data science at climate companies"},
                             {"enabled", true}, {"display_order", 1}, {"revision", 1}, {"status", "ready"}}};
}

// Counts the company's jobs afresh on each call, whatever their status, so a job marked as not
// interested is still in the totals. The origin is put before the logo path; with an empty origin
// the URL stays relative.
QJsonObject SampleJobBoard::companyJson(int index, const QString &origin) const
{
    static const QStringList series{"Seed", "Series A", "Series B", "Series C", "Public"};
    QJsonObject functionCounts;
    int total = 0;
    for (const Job &job : m_jobs) {
        if (job.company != index)
            continue;
        ++total;
        functionCounts.insert(job.function, functionCounts.value(job.function).toInt() + 1);
    }
    // The domain is the name in lower case without spaces: "Northwind Labs" gives
    // northwindlabs.com.
    QString domain = m_companies.at(index).toLower();
    domain.remove(u' ');
    QJsonObject json{{"id", index + 1}, {"name", m_companies.at(index)}, {"domain", domain + ".com"},
                     {"logo_url", origin + QStringLiteral("/logos/%1.svg").arg(index + 1)},
                     {"is_favorite", m_favorites.contains(index)}, {"total_job_count", total},
                     {"function_counts", functionCounts}, {"industry", industries.value(index, "other")}};
    // Every third company, at positions 2, 5, 8 and so on, has no funding fields at all. Position
    // 3 gets "Series C" and a valuation of 480.
    if (index % 3 != 2) {
        json.insert("funding_series", series.at(index % series.size()));
        json.insert("valuation_millions", 120.0 * (index + 1));
    }
    return json;
}

// Gives the short form used in lists; jobDetailJson() builds on it. Here "company" is the plain
// name, and the logo path is relative.
QJsonObject SampleJobBoard::jobJson(const Job &job) const
{
    QJsonObject json{{"id", job.id}, {"title", job.title}, {"company", m_companies.at(job.company)},
                     {"company_name", m_companies.at(job.company)},
                     {"company_id", job.company + 1}, {"location", "New York, NY"}, {"job_function", job.function},
                     {"job_modality", job.modality}, {"work_arrangement", job.arrangement},
                     {"sponsorship_status", job.sponsorship}, {"posted_at", job.postedAt},
                     {"first_seen_at", job.postedAt}, {"match_score", job.score},
                     {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(job.id)},
                     {"company_logo_url", QStringLiteral("/logos/%1.svg").arg(job.company + 1)}};
    // A new job carries no user_status key, rather than an empty one.
    if (!job.status.isEmpty())
        json.insert("user_status", job.status);
    return json;
}

QJsonObject SampleJobBoard::jobDetailJson(const Job &job) const
{
    // Starts from the list form, so a field added there appears in the detail too. The insert of
    // "company" below replaces the plain name with an object.
    QJsonObject json = jobJson(job);
    const QString company = m_companies.at(job.company);
    // The detail names its company in a block of its own.
    QString domain = company.toLower();
    domain.remove(u' ');
    json.insert("company", QJsonObject{{"id", job.company + 1}, {"name", company}, {"domain", domain + ".com"},
                                       {"logo_url", QStringLiteral("/logos/%1.svg").arg(job.company + 1)}});
    // This default stands for the "unknown" case. The same sentence ends the description and, for
    // a yes or no, is repeated as the evidence.
    QString sponsorshipSentence = QStringLiteral("Sponsorship is not discussed in this posting.");
    if (job.sponsorship == u"yes")
        sponsorshipSentence = QStringLiteral("We sponsor work visas for this role.");
    else if (job.sponsorship == u"no")
        sponsorshipSentence = QStringLiteral("We are unable to sponsor work visas for this role.");
    // Passing the three strings in one arg() call replaces the markers in a single pass, so a
    // percent sign in a title would not be taken for a marker.
    json.insert("description", QStringLiteral("%1 is hiring a %2 in New York.\n\nYou will work with a small team "
                                              "on products used by thousands of customers every day.\n\n%3")
                                   .arg(company, job.title, sponsorshipSentence));
    // A posting that does not discuss sponsorship has no evidence to quote, so the key is left
    // out.
    if (job.sponsorship != u"unknown")
        json.insert("sponsorship_evidence", sponsorshipSentence);
    // The bounds are inclusive: 75 is a strong match, 74 and 55 are good ones, 54 is partial.
    json.insert("match_label", job.score >= 75 ? "Strong match" : job.score >= 55 ? "Good match" : "Partial match");
    json.insert("match_explanation", QStringLiteral("Your experience lines up with most of what %1 asks for.").arg(company));
    json.insert("match_reasons", QJsonArray{"Relevant domain experience", "Cross-functional collaboration"});
    json.insert("missing_skills", QJsonArray{"SQL"});
    // Experience is derived from the stored score, so 86 gives 74, and qMax keeps it from going
    // below 0. The location score is the same for each job.
    json.insert("dimension_scores",
                QJsonArray{QJsonObject{{"dimension", "Required Skills Match"}, {"score", job.score}, {"weight", 0.5}},
                           QJsonObject{{"dimension", "Experience Level"}, {"score", qMax(0, job.score - 12)}, {"weight", 0.3}},
                           QJsonObject{{"dimension", "Location"}, {"score", 90}, {"weight", 0.2}}});
    return json;
}

// Returns pointers into m_jobs after applying the request's filters together; paging is left to
// the callers. The pointers hold only while m_jobs is not resized, which is why they are used at
// once and not stored.
QList<const SampleJobBoard::Job *> SampleJobBoard::folder(const RecordedRequest &request) const
{
    const QString status = request.queryValue("status");
    const QString search = request.queryValue("search").toLower();
    // A company id that is not a number converts to 0, which no company has, so the result is
    // empty rather than unfiltered.
    const QString company = request.queryValue("companyId");
    const bool favorites = request.queryValue("favoriteCompaniesOnly") == u"true";
    QList<const Job *> out;
    for (const Job &job : m_jobs) {
        // Stored empty statuses are compared under the name "new". A status parameter that is
        // present but empty therefore matches no job, while an absent one does not filter.
        const QString jobStatus = job.status.isEmpty() ? QStringLiteral("new") : job.status;
        if ((!status.isNull() && status != jobStatus) || (!search.isEmpty() && !job.title.toLower().contains(search))
            || (!company.isNull() && company.toInt() != job.company + 1)
            || (favorites && !m_favorites.contains(job.company)))
            continue;
        out.append(&job);
    }
    // Both orders are descending, and the stable sort keeps equal jobs in their stored order, so
    // consecutive pages agree with each other. Posting times can be compared as text because they
    // are UTC strings in one ISO format.
    if (request.queryValue("sort") == u"match")
        std::stable_sort(out.begin(), out.end(), [](const Job *a, const Job *b) { return a->score > b->score; });
    else
        std::stable_sort(out.begin(), out.end(), [](const Job *a, const Job *b) { return a->postedAt > b->postedAt; });
    return out;
}

QJsonArray SampleJobBoard::focusList() const
{
    QJsonArray list;
    for (const QJsonObject &focus : m_focuses)
        list.append(focus);
    return list;
}

// A focus matches the new jobs whose role its description names ("product", "data" …);
// a description naming none matches every third job. A selected focus whose name says
// "offline" fails the whole focus layer, as when matching is paused on the service.
FakeReply SampleJobBoard::focusJobs(const RecordedRequest &request) const
{
    // Collects the roles of the selected focuses first and then scans the jobs once, so a job that
    // fits several focuses is listed once.
    QStringList roles;
    bool matchesAny = false;
    for (const QString &id : request.queryValue("focusIds").split(u',', Qt::SkipEmptyParts)) {
        for (const QJsonObject &focus : m_focuses) {
            // An id without a focus is skipped. Text that is not a number converts to 0, and focus
            // ids start at 1.
            if (focus.value("id").toInteger() != id.toLongLong())
                continue;
            if (focus.value("name").toString().contains(u"offline", Qt::CaseInsensitive))
                return FakeReply::json(503, QJsonObject{{"success", false}, {"message", "Search Focus matching is paused"}});
            // Roles are found as substrings, so "production" also counts as "product". A
            // description may name several roles and then selects the jobs of each.
            const QString query = focus.value("query").toString().toLower();
            bool named = false;
            for (const char *role : {"product", "data", "engineering", "design", "sales", "marketing", "operations"}) {
                if (query.contains(QLatin1String(role))) {
                    roles.append(QLatin1String(role));
                    named = true;
                }
            }
            // One focus that names no role is enough to switch on the every-third-job rule for the
            // whole request.
            matchesAny = matchesAny || !named;
        }
    }
    QList<const Job *> matched;
    // The request's own filters and sorting apply before the focus match, so the result is limited
    // to new jobs when the request asks for that status. Under the every-third rule job 1002
    // matches and 1001 does not.
    for (const Job *job : folder(request))
        if (roles.contains(job->function) || (matchesAny && job->id % 3 == 0))
            matched.append(job);
    // A missing or unreadable limit converts to 0 and is raised to 1, so such a request gets a
    // single job.
    const int limit = std::clamp(request.queryValue("limit").toInt(), 1, 100);
    const int offset = std::max(0, request.queryValue("offset").toInt());
    QJsonArray page;
    for (const Job *job : matched.mid(offset, limit))
        page.append(jobJson(*job));
    // The total covers all matches, not the page. With 45 matches and a limit of 20, offset 20
    // reports more (40 < 45) and offset 40 does not (60 < 45 is false).
    return FakeReply::json(200, ok({{"jobs", page},
                                    {"pagination", QJsonObject{{"total", matched.size()}, {"limit", limit},
                                                               {"offset", offset},
                                                               {"hasMore", offset + limit < matched.size()}}}}));
}

// A created focus is listed from then on; the service prepares it before it is ready.
FakeReply SampleJobBoard::createFocus(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    const QString name = body.value("name").toString().trimmed();
    const QString query = body.value("query").toString().trimmed();
    // The refusal is sent with HTTP status 200, so a client has to read the success field to
    // notice it. Text made of spaces counts as empty after trimming.
    if (name.isEmpty() || query.isEmpty())
        return FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Name and description are required."}});
    // The new id is one above the highest in use: with ids 1 and 2 it is 3, and with no focuses it
    // would be 1.
    qint64 id = 0;
    for (const QJsonObject &focus : std::as_const(m_focuses))
        id = std::max(id, focus.value("id").toInteger());
    // The display order is the list's size before the append, which places the focus at the end.
    // focusJobs() does not look at the status, so a pending focus already matches jobs.
    const QJsonObject focus{{"id", id + 1}, {"name", name}, {"query", query}, {"enabled", true},
                            {"display_order", m_focuses.size()}, {"revision", 1}, {"status", "pending"}};
    m_focuses.append(focus);
    return FakeReply::json(200, ok({{"focus", focus}}));
}

FakeReply SampleJobBoard::jobs(const RecordedRequest &request) const
{
    // The mere presence of focusIds selects the focus reply, whose paging data sits in a
    // "pagination" object instead of "total" and "has_more". An empty value names no focus and
    // gives an empty page.
    if (!request.queryValue("focusIds").isNull())
        return focusJobs(request);
    const QList<const Job *> all = folder(request);
    // The limit is held between 1 and 250, a higher ceiling than for focuses. An offset past the
    // end gives an empty page with the true total.
    const int limit = std::clamp(request.queryValue("limit").toInt(), 1, 250);
    const int offset = std::max(0, request.queryValue("offset").toInt());
    QJsonArray page;
    for (const Job *job : all.mid(offset, limit))
        page.append(jobJson(*job));
    return FakeReply::json(200, ok({{"jobs", page}, {"total", all.size()}, {"has_more", offset + limit < all.size()}}));
}

// Uses the same filters as jobs(), so its total agrees with an unfocused listing for the same
// query. Limit and offset play no part.
FakeReply SampleJobBoard::count(const RecordedRequest &request) const
{
    return FakeReply::json(200, ok({{"total", folder(request).size()}}));
}

FakeReply SampleJobBoard::counts() const
{
    // Tallies the whole board without the request's filters. A status no job has is missing from
    // the hash, and value() then reports it as 0.
    QHash<QString, int> tally;
    for (const Job &job : m_jobs)
        ++tally[job.status.isEmpty() ? QStringLiteral("new") : job.status];
    return FakeReply::json(200, ok({{"counts", QJsonObject{{"new", tally.value("new")},
                                                           {"check_later", tally.value("check_later")},
                                                           {"applied_confirmed", tally.value("applied_confirmed")},
                                                           {"not_interested", tally.value("not_interested")}}},
                                    {"pipeline_migration_notice_pending", !m_pipelineNoticeAcknowledged}}));
}

namespace {

// Takes the host the client itself used, so absolute logo URLs lead back to this backend. Without
// a host header the result is empty and the URLs stay relative.
QString originOf(const RecordedRequest &request)
{
    const QString host = QString::fromLatin1(request.header("host"));
    return host.isEmpty() ? QString() : QStringLiteral("http://") + host;
}

} // namespace

FakeReply SampleJobBoard::companies(const RecordedRequest &request, bool favoritesOnly) const
{
    QJsonArray list;
    // Walking the positions instead of the favorites set keeps the replies in company order.
    for (int i = 0; i < m_companies.size(); ++i) {
        if (!favoritesOnly || m_favorites.contains(i))
            list.append(companyJson(i, originOf(request)));
    }
    return FakeReply::json(200, ok({{"count", list.size()}, {"companies", list}}));
}

// Names that contain the query (an exact resolution); else names whose first word is one
// letter off (corrected); else none, with names sharing the first letter as similar ones
// and an offer to request the company.
SampleJobBoard::CompanyMatch SampleJobBoard::matchCompanies(const QString &typed) const
{
    // An empty query is contained in every name, so it matches all companies as "exact".
    const QString query = typed.trimmed().toLower();
    CompanyMatch match{QStringLiteral("missing"), {}, {}};
    // The text may occur anywhere in the name: "bio" finds Helix Bio. A hit here ends the search
    // before any spelling correction.
    for (int i = 0; i < m_companies.size(); ++i) {
        if (m_companies.at(i).toLower().contains(query))
            match.matches.append(i);
    }
    if (!match.matches.isEmpty()) {
        match.kind = QStringLiteral("exact");
        return match;
    }
    for (int i = 0; i < m_companies.size(); ++i) {
        // The whole query is compared with the name's first word, so a misspelled query of two
        // words is hardly ever corrected.
        const QString word = m_companies.at(i).toLower().section(u' ', 0, 0);
        // Adds the difference in length to the letters that differ at the same position. "nimbos"
        // differs from "nimbus" once and is corrected. "nmbus" counts 1 for length and 4 for
        // shifted letters, so Nimbus Cloud is merely listed as similar.
        int differences = qAbs(int(word.size()) - int(query.size()));
        for (int c = 0; c < std::min(word.size(), query.size()); ++c)
            differences += word.at(c) != query.at(c) ? 1 : 0;
        if (differences == 1)
            match.matches.append(i);
        else if (!query.isEmpty() && word.startsWith(query.at(0)))
            match.similar.append(i);
    }
    // The similar names stay filled in for a corrected match too; each caller decides whether to
    // send them.
    if (!match.matches.isEmpty())
        match.kind = QStringLiteral("corrected");
    return match;
}

FakeReply SampleJobBoard::companySearch(const RecordedRequest &request) const
{
    // Keeps the user's capitals, since this text is sent back as the name of the company to
    // request; matchCompanies() lowers the case for itself.
    const QString typed = request.queryValue("q").trimmed();
    const QString origin = originOf(request);
    const CompanyMatch match = matchCompanies(typed);
    QJsonArray list;
    QJsonArray similar;
    for (int i : match.matches)
        list.append(companyJson(i, origin));
    for (int i : match.similar)
        similar.append(companyJson(i, origin));
    const QString &kind = match.kind;
    QJsonObject reply = ok({{"count", list.size()}, {"companies", list},
                            {"resolution", QJsonObject{{"kind", kind}, {"engine", "sample"},
                                                       {"strategy", kind == u"missing" ? "none" : kind == u"corrected" ? "correction" : "name"}}}});
    // Similar companies and the offer to request one are sent only if nothing matched. The
    // endpoint named here is one that answer() serves.
    if (kind == u"missing") {
        reply.insert("similar_companies", similar);
        reply.insert("request", QJsonObject{{"available", true}, {"company_name", typed},
                                            {"endpoint", "/api/roleseek/companies/request"}});
    }
    return FakeReply::json(200, reply);
}

FakeReply SampleJobBoard::resolveBulk(const RecordedRequest &request) const
{
    // Treats each line of the text as one company name. The lookup changes nothing on the board,
    // as the writes_performed field tells the client.
    const QStringList lines = request.jsonObject().value("text").toString().split(u'\n');
    QJsonArray results;
    for (int index = 0; index < lines.size(); ++index) {
        const QString input = lines.at(index).trimmed();
        if (input.isEmpty())
            continue;
        const CompanyMatch match = matchCompanies(input);
        // The index is that of the original line, with blank lines counted: "Nimbus", a blank line
        // and "Helix" give rows 0 and 2. A corrected name is reported with the strategy "name"
        // here, where companySearch() says "correction".
        QJsonObject row{{"input_index", index}, {"input", input}, {"kind", match.kind},
                        {"strategy", match.kind == u"missing" ? "none" : "name"}};
        const auto identity = [this](int i) {
            QString domain = m_companies.at(i).toLower();
            domain.remove(u' ');
            return QJsonObject{{"id", i + 1}, {"name", m_companies.at(i)}, {"domain", domain + ".com"}};
        };
        // If several companies match, the first in company order is taken: "er" gives Aperture
        // Analytics. A missing name leaves the key out.
        if (!match.matches.isEmpty())
            row.insert("company", identity(match.matches.constFirst()));
        QJsonArray similar;
        for (int i : match.similar)
            similar.append(identity(i));
        // Unlike in companySearch(), the list is sent for each row, and is empty after an exact
        // match.
        row.insert("similar_companies", similar);
        results.append(row);
    }
    return FakeReply::json(200, ok({{"results", results}, {"count", results.size()}, {"writes_performed", false}}));
}

FakeReply SampleJobBoard::jobAction(qint64 id, const RecordedRequest &request)
{
    // Maps an action to the status it leaves. Starting an application files the job under
    // check_later, and it counts as applied only after confirm_applied. Undo returns the job to
    // new, not to the status it had before.
    static const QHash<QString, QString> results{{"apply_now", "check_later"}, {"check_later", "check_later"},
                                                 {"confirm_applied", "applied_confirmed"},
                                                 {"not_interested", "not_interested"}, {"undo", ""}};
    const QString action = request.jsonObject().value("action").toString();
    for (Job &job : m_jobs) {
        // An unknown action fails this test as an unknown id does, so both end in the same 404 and
        // no job changes.
        if (job.id == id && results.contains(action)) {
            job.status = results.value(action);
            // This is the real clock, unlike the posting times, which hang on the fixed start.
            const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
            // After an undo the status is sent as JSON null, not as an empty string.
            return FakeReply::json(200, ok({{"status", job.status.isEmpty() ? QJsonValue() : QJsonValue(job.status)},
                                            {"status_updated_at", now}}));
        }
    }
    return FakeReply::json(404, QJsonObject{{"success", false}, {"error", "Job not found"}});
}

// Receives what the user confirmed in the chat, through the callback set up in AccountData. It
// reports nothing back: a tool, company, job or action it does not know leaves the board as it
// was.
void SampleJobBoard::applyConfirmedChatAction(const QString &toolName, const QJsonObject &preview)
{
    if (toolName == u"favorite_company") {
        // Converts the id to a position. A missing id reads as 0 and becomes -1, which the range
        // check drops.
        const int index = preview.value("company_id").toInt() - 1;
        if (index < 0 || index >= m_companies.size())
            return;
        // A preview without the flag means adding the favorite; it takes an explicit false to
        // remove one.
        if (preview.value("is_favorite").toBool(true))
            m_favorites.insert(index);
        else
            m_favorites.remove(index);
        return;
    }
    if (toolName != u"update_application_status" && toolName != u"set_job_status")
        return;
    // The chat uses other words than jobAction(): "applied" files the job as applied_confirmed,
    // "applying" as check_later. There is no undo here.
    static const QHash<QString, QString> statuses{{"applied", "applied_confirmed"},
                                                  {"applied_confirmed", "applied_confirmed"},
                                                  {"applying", "check_later"}, {"check_later", "check_later"},
                                                  {"not_interested", "not_interested"}};
    const QString action = preview.value("action").toString();
    const qint64 id = preview.value("job_id").toInteger();
    for (Job &job : m_jobs) {
        if (job.id == id && statuses.contains(action))
            job.status = statuses.value(action);
    }
}

// Takes the id from the logo path, counted from 1, and draws the name's first letter on a coloured
// square. Id 1 gives an N on the second colour, as 1 % 6 is 1. An id without a company gets a
// question mark instead of an error.
FakeReply SampleJobBoard::logo(int index) const
{
    static const QStringList colors{"#4F7CFF", "#2BB673", "#F5A623", "#E5484D", "#8E4EC6", "#12A594"};
    const QString name = m_companies.value(index - 1, QStringLiteral("?"));
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                                       "<rect width=\"64\" height=\"64\" rx=\"14\" fill=\"%1\"/>"
                                       "<text x=\"32\" y=\"42\" font-size=\"28\" text-anchor=\"middle\" "
                                       "font-family=\"sans-serif\" fill=\"#fff\">%2</text></svg>")
                            .arg(colors.at(index % colors.size()), name.left(1));
    return FakeReply::raw(200, svg.toUtf8(), "image/svg+xml");
}

// Gives callers a job's company name and title without exposing the stored job; an unknown id
// gives an empty result.
std::optional<SampleJobBoard::JobSummary> SampleJobBoard::jobSummary(qint64 id) const
{
    for (const Job &job : m_jobs) {
        if (job.id == id)
            return JobSummary{m_companies.at(job.company), job.title};
    }
    return std::nullopt;
}

// Tests the fixed paths first and then the patterns with ids in them. Handlers that change state
// run directly on the members, so the change is in place before the reply is returned.
std::optional<FakeReply> SampleJobBoard::answer(const RecordedRequest &request)
{
    // Accepts digits alone as the id, so "/jobs/count" cannot be taken for a job. Being static,
    // the patterns are compiled once for the process.
    static const QRegularExpression jobPath("^/api/roleseek/jobs/(\\d+)(/action|/opened)?$");
    static const QRegularExpression favoritePath("^/api/roleseek/companies/(\\d+)/favorite$");
    static const QRegularExpression logoPath("^/logos/(\\d+)\\.svg$");
    const QString &path = request.path;
    const QString &method = request.method;
    if (method == u"GET" && path == u"/api/roleseek/jobs")
        return jobs(request);
    if (method == u"GET" && path == u"/api/roleseek/jobs/count")
        return count(request);
    if (method == u"GET" && path == u"/api/roleseek/counts")
        return counts();
    if (method == u"GET" && (path == u"/api/roleseek/companies" || path == u"/api/companies"))
        return companies(request, false);
    if (method == u"GET" && path == u"/api/roleseek/companies/favorites")
        return companies(request, true);
    if (method == u"GET" && path == u"/api/roleseek/companies/search")
        return companySearch(request);
    if (method == u"POST" && path == u"/api/roleseek/companies/request") {
        // Five requests are accepted, and the sixth gets the 429. The count belongs to this board,
        // so accounts do not use up each other's allowance.
        if (m_pendingCompanyRequests >= 5)
            return FakeReply::json(429, QJsonObject{{"success", false}, {"error", "Too many pending requests"}});
        ++m_pendingCompanyRequests;
        return FakeReply::json(200, ok());
    }
    if (method == u"POST" && path == u"/api/roleseek/companies/resolve-bulk")
        return resolveBulk(request);
    if (method == u"GET" && path == u"/api/roleseek/search-focuses")
        return FakeReply::json(200, ok({{"focuses", focusList()}}));
    if (method == u"POST" && path == u"/api/roleseek/search-focuses")
        return createFocus(request);
    if (method == u"POST" && path == u"/api/roleseek/notices/ack") {
        // A notice of another name is still answered with success but changes nothing. Once set,
        // the flag turns off the pending notice in counts().
        if (request.jsonObject().value("notice").toString() == u"pipeline_migration")
            m_pipelineNoticeAcknowledged = true;
        return FakeReply::json(200, ok());
    }
    // Receipts are accepted without being recorded.
    if (method == u"POST" && path == u"/api/roleseek/notifications/receipt")
        return FakeReply::json(200, ok());
    if (const auto m = jobPath.match(path); m.hasMatch()) {
        const qint64 id = m.captured(1).toLongLong();
        // The second group is empty for a plain job path, which then falls through to the detail
        // lookup below.
        if (m.captured(2) == u"/action")
            return jobAction(id, request);
        // Opening a job leaves no trace on the board, and the id is not looked up.
        if (m.captured(2) == u"/opened")
            return FakeReply::json(200, ok());
        for (const Job &job : m_jobs) {
            if (job.id == id)
                return FakeReply::json(200, ok({{"job", jobDetailJson(job)}}));
        }
        // An unknown job ends the search here, and install() turns the empty result into its
        // general 404.
        return std::nullopt;
    }
    if (const auto m = favoritePath.match(path); m.hasMatch()) {
        const int index = m.captured(1).toInt() - 1;
        // DELETE removes the favorite and other methods add it; repeating either has no further
        // effect. The casts to void are needed because insert() and remove() return different
        // types, which the conditional operator could not combine.
        method == u"DELETE" ? void(m_favorites.remove(index)) : void(m_favorites.insert(index));
        return FakeReply::json(200, ok({{"is_favorite", method != u"DELETE"}}));
    }
    if (const auto m = logoPath.match(path); m.hasMatch())
        return logo(m.captured(1).toInt());
    return std::nullopt;
}
