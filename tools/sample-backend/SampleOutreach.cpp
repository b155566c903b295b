#include "SampleOutreach.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QStringList firstNames{"Nadia", "Tomas", "Yuki", "Ibrahim", "Clara", "Diego", "Mei", "Jonas", "Leila", "Arjun",
                             "Freya", "Kwame", "Sara", "Pavel", "Ines", "Hugo", "Zara", "Oscar", "Ana", "Felix",
                             "Rosa", "Emeka", "Lina", "Victor"};
const QStringList lastNames{"Alvarez", "Brandt", "Chowdhury", "Dubois", "Eriksen", "Fontaine", "Gupta", "Hoffman",
                            "Ito", "Jansen", "Kovacs", "Lopez", "Mensah", "Novak", "Ortiz", "Petrov", "Quinn",
                            "Rahman", "Santos", "Takahashi", "Umar", "Vargas", "Weber", "Young"};
const QStringList titles{"Product Manager", "Senior Software Engineer", "Engineering Manager", "Data Scientist",
                         "Product Designer", "Director of Product", "Strategy & Operations Lead", "Recruiter",
                         "Account Executive", "Staff Engineer", "Head of Growth", "Chief of Staff"};
const QStringList engagements{"warm", "never_contacted", "replied", "never_contacted", "ghosted", "never_contacted"};
// How many people the user already tracks at a company, by the company's name.
const QList<int> trackedCounts{0, 2, 4, 7, 23, 1};

const QString feedbackPath = QStringLiteral("/api/job-outreach/connection-actions/limit-feedback");

int nameSeed(const QString &name)
{
    int sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    return sum;
}

QString domainOf(const QString &company)
{
    QString domain = company.toLower();
    domain.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    return domain + QStringLiteral(".com");
}

QString slug(const QString &name) { return name.toLower().replace(u' ', u'-'); }

QJsonObject failure(const QString &message) { return QJsonObject{{"success", false}, {"error", message}}; }

// The action's name in the limit and the rating, as the service spells it.
QString actionType(const QString &pathAction)
{
    if (pathAction == u"find-email")
        return QStringLiteral("find_email");
    if (pathAction == u"alumni-check")
        return QStringLiteral("alumni_check");
    if (pathAction == u"draft")
        return QStringLiteral("outreach_draft");
    return QStringLiteral("info");
}

// What a hostile server puts where a profile link belongs. Written under the camelCase
// key, which the account's rewriting leaves as it is.
const QStringList hostileLinks{QStringLiteral("javascript:alert(document.cookie)"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("https://www.linkedin.com/in/x\"><script>alert(1)</script>"),
                               QStringLiteral("http://admin:hunter2@www.linkedin.com/in/creds")};

// A brief's sources as a careless server sends them: no address, scripts, files, a search
// page, credentials, a bare bar, markup and very long titles.
QJsonArray hostileReferences()
{
    return QJsonArray{
        QJsonObject{{"title", "<b>Profile</b><img src=x onerror=alert(1)>"}, {"url", "javascript:alert(1)"}},
        QJsonObject{{"title", "Local file"}, {"url", "file:///etc/passwd"}, {"hostname", "localhost"}},
        QJsonObject{{"title", "Search"}, {"url", "https://www.linkedin.com/search/results/people/?q=x"}},
        QJsonObject{{"title", "No address at all"}, {"hostname", "nowhere.example"}},
        QJsonObject{{"url", ""}, {"hostname", "|h"}},
        QJsonObject{{"url", "http://admin:hunter2@evil.example/"}, {"hostname", "<i>evil</i>.example"}},
        QJsonObject{{"url", "https://evil.example/" + QString(u'a').repeated(3000)}, {"title", QString(u'T').repeated(500)}},
        QJsonObject{{"url", "mailto:x@y?attach=/home/u/.ssh/id_rsa"}, {"description", "mail"}},
        QJsonObject{{"url", "https://evil.example/a"}, {"description", "first"}},
        QJsonObject{{"url", "HTTPS://EVIL.example/A?x=1"}, {"description", "same page again"}},
    };
}

} // namespace

SampleOutreach::SampleOutreach(int monthlyAllowance) : m_allowance(monthlyAllowance) {}

QList<SampleOutreach::Person> SampleOutreach::peopleAt(const SampleJobBoard::JobSummary &job, bool hostile,
                                                       const SampleNetwork &network) const
{
    QList<Person> people;
    for (const SampleNetwork::Contact &contact : network.contactsAt(job.company, hostile)) {
        people.append({contact.id, QStringLiteral("linkedin_vault"), contact.name, contact.title, contact.company,
                       contact.url, contact.email, QStringLiteral("never_contacted"), 60,
                       contact.connectedOn.toString(Qt::ISODate)});
    }
    const int seed = nameSeed(job.company);
    const int tracked = trackedCounts.at(seed % trackedCounts.size());
    for (int i = 0; i < tracked; ++i) {
        const QString name = firstNames.at((seed + i * 5) % firstNames.size()) + u' '
                             + lastNames.at((seed * 3 + i * 7) % lastNames.size());
        const QString title = titles.at((seed + i) % titles.size());
        const QString email = i % 3 == 0 ? slug(name).replace(u'-', u'.') + u'@' + domainOf(job.company) : QString();
        const QString url = i % 4 == 3 ? QString() : QStringLiteral("https://www.linkedin.com/in/") + slug(name);
        const QString day = QStringLiteral("20%1-%2-%3")
                                .arg(18 + (seed + i) % 8)
                                .arg(1 + (seed + i * 3) % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + (seed + i * 5) % 28, 2, 10, QLatin1Char('0'));
        people.append({7000 + (seed % 997) * 40 + i, QStringLiteral("contacts"), name, title, job.company,
                       hostile ? hostileLinks.at(i % hostileLinks.size()) : url, email,
                       engagements.at(i % engagements.size()), 30 + (seed * 7 + i * 13) % 70,
                       i % 5 == 4 ? QString() : day});
    }
    // The job's title lifts the people who do that kind of work.
    const QStringList words = job.title.toLower().split(u' ', Qt::SkipEmptyParts);
    for (Person &person : people) {
        const QString lower = person.title.toLower();
        if (std::any_of(words.cbegin(), words.cend(), [&](const QString &w) { return w.size() > 3 && lower.contains(w); }))
            person.relevance = std::min<qint64>(100, person.relevance + 20);
    }
    std::stable_sort(people.begin(), people.end(), [](const Person &a, const Person &b) {
        return a.relevance != b.relevance ? a.relevance > b.relevance : a.name < b.name;
    });
    return people;
}

std::optional<FakeReply> SampleOutreach::answer(const RecordedRequest &request, bool hostile,
                                                const SampleJobBoard &board, const SampleNetwork &network)
{
    static const QRegularExpression jobPath(QStringLiteral("^/api/roleseek/jobs/(\\d+)/(connections|hiring-manager|referral-draft)$"));
    static const QRegularExpression ensurePath(QStringLiteral("^/api/job-outreach/jobs/(\\d+)/people/ensure$"));
    static const QRegularExpression actionPath(
        QStringLiteral("^/api/job-outreach/(\\d+)/people/(\\d+)/(info|alumni-check|find-email|draft)$"));
    Account &account = hostile ? m_hostile : m_sample;
    const QString &method = request.method;
    if (const auto m = jobPath.match(request.path); m.hasMatch()) {
        const qint64 jobId = m.captured(1).toLongLong();
        const auto job = board.jobSummary(jobId);
        if (!job)
            return FakeReply::json(404, failure(QStringLiteral("Job not found")));
        if (method == u"GET" && m.captured(2) == u"connections")
            return people(request, jobId, hostile, board, network);
        if (method == u"GET" && m.captured(2) == u"hiring-manager") {
            const QJsonArray managers = hiringManagers(jobId, *job, hostile);
            return FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"hiring_manager", managers.isEmpty() ? QJsonValue() : managers.first()}});
        }
        if (method == u"POST" && m.captured(2) == u"referral-draft") {
            const QJsonObject body = request.jsonObject();
            if (!body.value("contactId").isDouble() || !body.value("sourceTable").isString())
                return FakeReply::json(400, failure(QStringLiteral("contactId and sourceTable are required")));
            return FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"outreach", QJsonObject{{"subject", "Referral for " + job->title},
                                                                             {"body", "Would you be open to referring me for the "
                                                                                          + job->title + " role?"},
                                                                             {"template", "friend"},
                                                                             {"channel", "linkedin"}}}});
        }
        return std::nullopt;
    }
    if (method == u"POST" && request.path == u"/api/roleseek/outreach/generate") {
        const QJsonObject body = request.jsonObject();
        return FakeReply::json(200, QJsonObject{{"success", true},
                                                {"outreach", QJsonObject{{"subject", "Hello " + body.value("contactName").toString()},
                                                                         {"body", "I saw the " + body.value("jobTitle").toString()
                                                                                      + " role at " + body.value("companyName").toString()
                                                                                      + " and would love your view."},
                                                                         {"template", body.value("template")},
                                                                         {"channel", "email"}}}});
    }
    if (method != u"POST")
        return std::nullopt;
    if (const auto m = ensurePath.match(request.path); m.hasMatch())
        return ensure(request, m.captured(1).toLongLong(), account, board, network, hostile);
    if (const auto m = actionPath.match(request.path); m.hasMatch())
        return action(request, m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3), account, hostile);
    if (request.path == feedbackPath)
        return feedback(request, account);
    return std::nullopt;
}

FakeReply SampleOutreach::people(const RecordedRequest &request, qint64 jobId, bool hostile,
                                 const SampleJobBoard &board, const SampleNetwork &network) const
{
    const SampleJobBoard::JobSummary job = *board.jobSummary(jobId);
    const QString search = request.queryValue(QStringLiteral("search")).trimmed();
    const qint64 page = std::max<qint64>(1, request.queryValue(QStringLiteral("page")).toLongLong());
    const qint64 perPageAsked = request.queryValue(QStringLiteral("perPage")).toLongLong();
    const qint64 perPage = perPageAsked > 0 ? std::min<qint64>(perPageAsked, 100) : 20;
    QList<Person> matches;
    for (const Person &person : peopleAt(job, hostile, network)) {
        if (search.isEmpty() || person.name.contains(search, Qt::CaseInsensitive)
            || person.title.contains(search, Qt::CaseInsensitive))
            matches.append(person);
    }
    QJsonArray connections;
    for (qint64 i = (page - 1) * perPage; i < std::min<qint64>(matches.size(), page * perPage); ++i) {
        const Person &p = matches.at(i);
        QJsonObject row{{"id", p.id},
                        {"name", p.name},
                        {"title", p.title},
                        {"company", p.company},
                        {"current_company", p.company},
                        {"engagement_status", p.engagement},
                        {"relevance_score", p.relevance},
                        {"relationship_type", p.sourceTable == u"contacts" ? "tracked" : "first_degree"},
                        {"source_table", p.sourceTable},
                        {"source", p.sourceTable == u"contacts" ? "manual" : "linkedin_export"},
                        {"contact_type", "person"}};
        // A hostile server's links go under the key its rewriting leaves alone.
        if (!p.linkedinUrl.isEmpty())
            row.insert(hostile ? "linkedinUrl" : "linkedin_url",
                       hostile ? hostileLinks.at(int(p.id % hostileLinks.size())) : p.linkedinUrl);
        if (!p.email.isEmpty())
            row.insert("email", p.email);
        if (!p.connectedOn.isEmpty())
            row.insert("connected_on", p.connectedOn);
        connections.append(row);
    }
    return FakeReply::json(200, QJsonObject{{"success", true},
                                            {"company_name", job.company},
                                            {"connections", connections},
                                            {"hiring_managers", hiringManagers(jobId, job, hostile)},
                                            {"count", connections.size()},
                                            {"total", matches.size()},
                                            {"page", page},
                                            {"per_page", perPage}});
}

QJsonArray SampleOutreach::hiringManagers(qint64 jobId, const SampleJobBoard::JobSummary &job, bool hostile)
{
    QJsonArray managers;
    if (jobId % 3 == 0) {
        const int seed = nameSeed(job.company) + int(jobId);
        const QString name = firstNames.at((seed + 11) % firstNames.size()) + u' ' + lastNames.at((seed + 5) % lastNames.size());
        QJsonObject manager{{"id", 600000 + jobId},
                            {"name", name},
                            {"title", "Hiring Manager, " + job.title},
                            {"email_confidence", "high"},
                            {"outreach_status", "not_started"},
                            {"created_at", "2025-12-28T15:04:05.123Z"}};
        manager.insert(hostile ? "linkedinUrl" : "linkedin_url",
                       hostile ? hostileLinks.at(int(jobId % hostileLinks.size()))
                               : QStringLiteral("https://www.linkedin.com/in/") + slug(name));
        manager.insert(hostile ? "linkedinPostUrl" : "linkedin_post_url",
                       hostile ? QStringLiteral("file:///etc/passwd")
                               : QStringLiteral("https://www.linkedin.com/posts/") + slug(name) + "-hiring");
        managers.append(manager);
    }
    return managers;
}

FakeReply SampleOutreach::ensure(const RecordedRequest &request, qint64 jobId, Account &account,
                                 const SampleJobBoard &board, const SampleNetwork &network, bool hostile)
{
    const QJsonObject body = request.jsonObject();
    if (!body.value("sourceTable").isString() || !body.value("sourceId").isDouble())
        return FakeReply::json(400, failure(QStringLiteral("sourceTable and sourceId are required")));
    const auto job = board.jobSummary(jobId);
    if (!job)
        return FakeReply::json(404, failure(QStringLiteral("Job not found")));
    const QString table = body.value("sourceTable").toString();
    const qint64 sourceId = body.value("sourceId").toInteger();
    const QList<Person> people = peopleAt(*job, hostile, network);
    const auto found = std::find_if(people.cbegin(), people.cend(),
                                    [&](const Person &p) { return p.sourceTable == table && p.id == sourceId; });
    if (found == people.cend())
        return FakeReply::json(200, failure(QStringLiteral("We couldn't find that contact at this company.")));
    const QString key = QStringLiteral("%1/%2/%3").arg(jobId).arg(table).arg(sourceId);
    if (!account.personIds.contains(key)) {
        account.personIds.insert(key, m_nextPersonId);
        account.prepared.insert(m_nextPersonId++, Prepared{*found, jobId});
    }
    const qint64 personId = account.personIds.value(key);
    const Prepared &prepared = account.prepared[personId];
    QJsonObject contact{{"id", personId},        {"name", found->name},    {"title", found->title},
                        {"company_name", found->company}, {"source", table}, {"source_id", QString::number(sourceId)}};
    if (!found->linkedinUrl.isEmpty())
        contact.insert(hostile ? "linkedinUrl" : "linkedin_url",
                       hostile ? hostileLinks.at(int(personId % hostileLinks.size())) : found->linkedinUrl);
    if (!found->email.isEmpty())
        contact.insert("email", found->email);
    const QJsonObject notStarted{{"status", "not_started"}};
    return FakeReply::json(200, QJsonObject{
                                    {"success", true},
                                    {"plan_id", 70000 + jobId},
                                    {"person_id", personId},
                                    {"contact", contact},
                                    {"has_job_description", true},
                                    {"has_resume", true},
                                    {"has_profile", true},
                                    {"action_statuses",
                                     QJsonObject{{"info", prepared.briefDone ? QJsonObject{{"status", "completed"},
                                                                                           {"provider", "research"},
                                                                                           {"updated_at", "2026-01-01T09:00:00Z"}}
                                                                             : notStarted},
                                                 {"alumni_check", notStarted},
                                                 {"find_email", notStarted},
                                                 {"outreach_draft", notStarted}}},
                                });
}

FakeReply SampleOutreach::limitReached(const Account &account, const QString &type) const
{
    return FakeReply::json(
        429, QJsonObject{{"success", false},
                         {"error", QStringLiteral("You've used all %1 beta actions for this month.").arg(m_allowance + account.bonus)},
                         {"code", "MONTHLY_ACTION_LIMIT_REACHED"},
                         {"action_type", type},
                         {"monthly_limit", m_allowance + account.bonus},
                         {"base_monthly_limit", m_allowance},
                         {"bonus_actions", account.bonus},
                         {"bonus_actions_available", account.rated ? 0 : bonusGrant},
                         {"monthly_used", account.used},
                         {"reset_at", "2026-02-01T00:00:00Z"},
                         {"survey", QJsonObject{{"title", "How useful are these actions?"}, {"scale_min", 1}, {"scale_max", 10}}}});
}

FakeReply SampleOutreach::action(const RecordedRequest &request, qint64 planId, qint64 personId, const QString &action,
                                 Account &account, bool hostile)
{
    const auto it = account.prepared.find(personId);
    if (it == account.prepared.end() || 70000 + it->jobId != planId)
        return FakeReply::json(404, failure(QStringLiteral("Outreach person not found")));
    const QJsonObject body = request.jsonObject();
    if (body.value("confirmSpendCredits") != QJsonValue(true))
        return FakeReply::json(400, failure(QStringLiteral("Confirm spending an action to continue.")));
    if (account.used >= m_allowance + account.bonus)
        return limitReached(account, actionType(action));
    ++account.used;
    Prepared &prepared = *it;
    const Person &p = prepared.person;
    const QString first = p.name.section(u' ', 0, 0);
    const QJsonObject spent{{"cached", false}, {"credits_used", 1}};
    const auto reply = [&spent](QJsonObject fields) {
        for (auto field = spent.begin(); field != spent.end(); ++field)
            fields.insert(field.key(), field.value());
        fields.insert("success", true);
        fields.insert("status", "completed");
        return FakeReply::json(200, fields);
    };
    if (action == u"info") {
        prepared.briefDone = true;
        const QString summary = QStringLiteral(
            "%1 has spent the last few years at %2. Current role: %3 at %2 (1). Focus: shipping products for "
            "small-business customers [2]. Education: BA, University of Michigan. Warm outreach hook: you both "
            "wrote about onboarding design this year ((3)).")
                                    .arg(first, p.company, p.title);
        QJsonArray references{QJsonObject{{"title", p.name + " | LinkedIn"},
                                          {"url", p.linkedinUrl.isEmpty() ? "https://www.linkedin.com/in/" + slug(p.name) : p.linkedinUrl},
                                          {"hostname", "www.linkedin.com"}},
                              QJsonObject{{"title", p.company + " team"},
                                          {"url", "https://www." + domainOf(p.company) + "/about/team"},
                                          {"hostname", "www." + domainOf(p.company)},
                                          {"description", "The company's team page"}},
                              QJsonObject{{"title", "Search results"},
                                          {"url", "https://www.linkedin.com/search/results/all/?keywords=" + slug(p.name)}}};
        return reply({{"summary", summary}, {"references", hostile ? hostileReferences() : references}});
    }
    if (action == u"alumni-check") {
        static const QStringList answers{"Yes!", "No", "Possibly"};
        const QString answer = answers.at(int(p.id % answers.size()));
        return reply({{"answer", answer},
                      {"raw_answer", answer == u"Yes!" ? QStringLiteral("%1 earned an MBA at Berkeley Haas (2016) [1].").arg(first)
                                                       : QStringLiteral("No Berkeley Haas degree appears on %1's public profile.").arg(first)},
                      {"references", hostile ? hostileReferences() : QJsonArray{}}});
    }
    if (action == u"find-email") {
        if (p.id % 5 == 4)
            return reply({{"status", "privacy_blocked"}, {"provider_attempts", QJsonArray{}}});
        const bool risky = p.id % 5 == 3;
        const QString email = p.email.isEmpty() ? slug(p.name).replace(u'-', u'.') + u'@' + domainOf(p.company) : p.email;
        return reply({{"email", email},
                      {"source", "pattern_match"},
                      {"confidence", risky ? 61.5 : 88},
                      {"verification_status", risky ? "accept_all" : "valid"},
                      {"accept_all", risky},
                      {"usable", !risky},
                      {"provider_attempts",
                       QJsonArray{QJsonObject{{"provider", "directory"}, {"status", "not_found"}, {"email_found", false}, {"credits_used", 0}},
                                  QJsonObject{{"provider", "pattern"}, {"status", "found"}, {"email_found", true},
                                              {"usable", !risky}, {"confidence", risky ? 61.5 : 88}, {"credits_used", 1},
                                              {"employment_verified", !risky}}}}});
    }
    return reply({{"draft",
                   QJsonObject{{"subject", QStringLiteral("Quick question about %1").arg(p.company)},
                               {"body", QStringLiteral("Hi %1,\n\nI'm applying for a role at %2 and would value ten minutes of "
                                                       "your time to hear how the team works.\n\nThank you,\nMaya")
                                            .arg(first, p.company)},
                               {"template", p.sourceTable == u"contacts" ? "friend" : "stranger"},
                               {"channel", p.email.isEmpty() ? "linkedin" : "email"}}},
                  {"send_mode", "manual"},
                  // The sample user has a resume and a profile: nothing is limited.
                  {"limited_profile", false},
                  {"used_contact_research", prepared.briefDone}});
}

FakeReply SampleOutreach::feedback(const RecordedRequest &request, Account &account)
{
    const QJsonObject body = request.jsonObject();
    const QJsonValue rating = body.value("rating");
    if (!body.value("actionType").isString() || !rating.isDouble())
        return FakeReply::json(400, failure(QStringLiteral("actionType and rating are required")));
    if (rating.toInteger() < 1 || rating.toInteger() > 10)
        return FakeReply::json(200, failure(QStringLiteral("Ratings run from 1 to 10.")));
    const bool grant = !account.rated;
    account.rated = true;
    if (grant)
        account.bonus += bonusGrant;
    return FakeReply::json(200, QJsonObject{{"success", true},
                                            {"status", "recorded"},
                                            {"action_type", body.value("actionType")},
                                            {"rating", rating},
                                            {"granted", grant},
                                            {"bonus_actions", grant ? bonusGrant : 0},
                                            {"reset_at", "2026-02-01T00:00:00Z"}});
}
