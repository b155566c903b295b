/*
 * Builds the canned replies of a fake job service and wires them into a FakeBackend. Requests for
 * a path in the fixed route table go to that route's handler; chat paths and whatever is left over
 * go to the data kept for the requesting account. That data is created on the account's first
 * request and held in a map the handlers share, so a change made by one request shows in later
 * ones. Table and fallback handlers alike pass through one wrapper, which lets the new account
 * answer first and rewrites replies for the hostile account.
 */
#include "SampleData.h"

#include "SampleCandidate.h"
#include "HostileAccount.h"
#include "NewAccount.h"
#include "SampleJobBoard.h"
#include "SampleNetwork.h"
#include "SampleOutreach.h"
#include "SampleResumes.h"
#include "SampleSignIn.h"
#include "SampleChat.h"
#include "SampleTracker.h"

#include <QHash>
#include <QJsonArray>

#include <memory>

namespace SampleData {

namespace {

// One account's data for the life of the process. An action confirmed in the chat changes
// the account's board, as on the service.
struct AccountData
{
    // Both kinds of account get the same seed and so the same generated jobs; they differ in the
    // starting favorites and resumes. The chat handler captures this, so the object has to stay at
    // one address for as long as the handler can run.
    explicit AccountData(bool notOnboarded)
        : board(7, notOnboarded ? SampleJobBoard::Favorites::None : SampleJobBoard::Favorites::Sample),
          resumes(notOnboarded ? SampleResumes::Library::Empty : SampleResumes::Library::Sample),
          chat(SampleChat::handler(60, true, [this](const QString &toolName, const QJsonObject &preview) {
              // Runs on the board of this same account, so a favorite or status confirmed in the
              // chat appears in the account's next board reply.
              board.applyConfirmedChatAction(toolName, preview);
          }))
    {
    }
    // A copied chat handler would still point at the board of the object it was copied from.
    // Deleting the copy operations also keeps the compiler from adding moves, which would leave
    // the same stale pointer.
    AccountData(const AccountData &) = delete;
    AccountData &operator=(const AccountData &) = delete;

    SampleJobBoard board;
    SampleTracker tracker;
    // The sample user has a resume on file, so her jobs carry match scores.
    SampleResumes resumes;
    SampleCandidate candidate;
    SampleNetwork network;
    SampleOutreach outreach;
    // Declared after the board it changes through its callback, so it is built after the board and
    // destroyed before it.
    FakeBackend::Handler chat;
};

// Which account a request is made for: its token's prefix (none for the sample user).
QString accountKey(const RecordedRequest &request)
{
    // The returned prefix doubles as the key of the per-account map in install(), so these two
    // accounts and the sample user can never share an entry.
    if (NewAccount::owns(request))
        return NewAccount::tokenPrefix();
    if (HostileAccount::owns(request))
        return HostileAccount::tokenPrefix();
    return {};
}

QJsonObject error(const QString &message)
{
    return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), message}};
}

// Counts a rotation only once the refresh token is accepted, so a 401 leaves the numbering alone.
// The first success yields tokens ending in 0001, the second 0002.
FakeReply refreshReply(const RecordedRequest &request, int &rotations)
{
    // A missing key gives an undefined value, which is not a string, so it takes the same 401 path
    // as an empty token.
    const QJsonValue refreshToken = request.jsonObject().value(QStringLiteral("refreshToken"));
    if (!refreshToken.isString() || refreshToken.toString().isEmpty())
        return FakeReply::json(401, error(QStringLiteral("Invalid refresh token")));
    const QString token = refreshToken.toString();
    QJsonObject tokens = refreshedTokens(++rotations);
    // The hostile and the new account stay themselves across refreshes.
    for (const QString &prefix : {HostileAccount::tokenPrefix(), NewAccount::tokenPrefix()}) {
        if (!token.startsWith(prefix))
            continue;
        // Both tokens need the prefix: the access token identifies the account on ordinary
        // requests, the refresh token at the next refresh. Without it the session would turn into
        // the sample user's.
        for (const QString &key : {QStringLiteral("token"), QStringLiteral("refreshToken")})
            tokens.insert(key, prefix + tokens.value(key).toString());
    }
    return FakeReply::json(200, tokens);
}

} // namespace

QJsonObject maintenanceStatus()
{
    return QJsonObject{{QStringLiteral("maintenance"), false}};
}

// The values are constants, so nothing an account changes on its board or in its resumes is
// reflected here.
QJsonObject currentUser()
{
    const QJsonObject preferences{
        // The one key sent in its camelCase form: the client's snake_case conversion would
        // turn wants_pm into wantsPm, which matches no field.
        {QStringLiteral("wantsPM"), true},
        {QStringLiteral("wants_strategy_ops"), true},
        {QStringLiteral("wants_partnerships"), false},
        {QStringLiteral("location_filter"), QStringLiteral("us")},
        {QStringLiteral("needs_sponsorship"), false},
        {QStringLiteral("job_modality"), QStringLiteral("full_time")},
        {QStringLiteral("experience_range"), QStringLiteral("2-4")},
        {QStringLiteral("experience_ranges"), QJsonArray{QStringLiteral("2-4"), QStringLiteral("4-6")}},
        {QStringLiteral("candidate_experience_years"), 4},
        {QStringLiteral("experience_filter_version"), 2},
        {QStringLiteral("experience_filter_active"), true},
        {QStringLiteral("wanted_job_functions"),
         QJsonArray{QStringLiteral("product"), QStringLiteral("strategy"), QStringLiteral("operations")}},
        {QStringLiteral("internship_levels"), QJsonArray{}},
        {QStringLiteral("favorites_daily_digest"), true},
        {QStringLiteral("notifications_favorites_only"), false},
        {QStringLiteral("notification_frequency"), QStringLiteral("realtime")},
        {QStringLiteral("us_states"), QJsonArray{QStringLiteral("CA"), QStringLiteral("NY"), QStringLiteral("WA")}},
        {QStringLiteral("ca_provinces"), QJsonArray{}},
        {QStringLiteral("discovery_preference_revision"), 12},
    };
    const QJsonObject user{
        {QStringLiteral("id"), 48213},
        {QStringLiteral("email"), QStringLiteral("maya.chen@example.com")},
        {QStringLiteral("name"), QStringLiteral("Maya Chen")},
        {QStringLiteral("picture"), QStringLiteral("https://pellora.app/static/avatars/sample-maya.png")},
        {QStringLiteral("auto_apply_dev_enabled"), false},
        {QStringLiteral("preferences"), preferences},
        {QStringLiteral("subscription"),
         QJsonObject{{QStringLiteral("status"), QStringLiteral("active")},
                     {QStringLiteral("expires_at"), QStringLiteral("2026-09-30T23:59:59Z")}}},
        {QStringLiteral("onboarding_completed"), true},
        {QStringLiteral("feature_flags"),
         QJsonObject{{QStringLiteral("networking_v1"), true},
                     {QStringLiteral("voice_v3"), true},
                     {QStringLiteral("voice_job_assistant"), false}}},
        {QStringLiteral("candidate_experience_filter_available"), true},
    };
    return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), user}};
}

QJsonObject refreshedTokens(int rotation)
{
    // Pads to at least four digits: 7 becomes 0007, while 12345 is kept whole.
    const QString suffix = QStringLiteral("%1").arg(rotation, 4, 10, QLatin1Char('0'));
    return QJsonObject{
        {QStringLiteral("token"), QStringLiteral("sample-access-token-") + suffix},
        {QStringLiteral("refreshToken"), QStringLiteral("sample-refresh-token-") + suffix},
    };
}

FakeReply notFound()
{
    return FakeReply::json(404, error(QStringLiteral("Not found")));
}

QList<Route> routes()
{
    // State shared by the handlers of one table.
    auto rotations = std::make_shared<int>(0);
    // The sign-in handlers below share this one object, so a later step of a flow can find what an
    // earlier one left. Each call of routes() starts with a fresh object and a rotation count of
    // zero.
    auto signIn = std::make_shared<SampleSignIn>();

    return {
        {QStringLiteral("GET"), QStringLiteral("/api/maintenance-status"),
         [](const RecordedRequest &) { return FakeReply::json(200, maintenanceStatus()); }},
        {QStringLiteral("GET"), QStringLiteral("/api/roleseek/me"),
         [](const RecordedRequest &) { return FakeReply::json(200, currentUser()); }},
        {QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"),
         [rotations](const RecordedRequest &request) { return refreshReply(request, *rotations); }},
        {QStringLiteral("POST"), QStringLiteral("/api/auth/mobile"),
         [signIn](const RecordedRequest &request) { return signIn->providerSignIn(request); }},
        {QStringLiteral("GET"), QStringLiteral("/api/auth/desktop/start"),
         [signIn](const RecordedRequest &request) { return signIn->desktopStart(request); }},
        {QStringLiteral("POST"), QStringLiteral("/api/auth/desktop/exchange"),
         [signIn](const RecordedRequest &request) { return signIn->desktopExchange(request); }},
        {QStringLiteral("POST"), QStringLiteral("/api/pellora/invitations/exchange"),
         [signIn](const RecordedRequest &request) { return signIn->invitationExchange(request); }},
        {QStringLiteral("POST"), QStringLiteral("/api/pellora/early-access"),
         [signIn](const RecordedRequest &request) { return signIn->earlyAccess(request); }},
        // The settings' test push: the sample user has one phone registered.
        {QStringLiteral("POST"), QStringLiteral("/api/roleseek/test-push"),
         [](const RecordedRequest &request) {
             // Echoes the platform of the request. If the body has none, the value is undefined
             // and QJsonObject leaves the key out.
             return FakeReply::json(200, QJsonObject{{"success", true}, {"sent", 1}, {"failed", 0}, {"tokenCount", 1},
                                                     {"platform", request.jsonObject().value("platform")}});
         }},
    };
}

// The registered handlers own the shared state through shared pointers, so it outlives this call
// and the local route table.
void install(FakeBackend &backend)
{
    // The hostile account sees every reply through HostileAccount::rewrite.
    const auto served = [](FakeBackend::Handler handler) {
        return [handler = std::move(handler)](const RecordedRequest &request) {
            if (NewAccount::owns(request)) {
                // An empty result means the new account has no answer of its own here, and the
                // request goes on to the common handler.
                if (auto own = NewAccount::answer(request))
                    return *own;
            }
            const FakeReply reply = handler(request);
            return HostileAccount::owns(request) ? HostileAccount::rewrite(reply, request) : reply;
        };
    };
    const QList<Route> table = routes();
    for (const Route &route : table)
        backend.on(route.method, route.path, served(route.handler));
    // The tracker and the job board answer their own families of paths (with ids in them);
    // the rest is 404. Each account keeps its own data, as on the service: the new
    // account's wizard must neither see nor change the sample user's resumes and picks.
    const auto accounts = std::make_shared<QHash<QString, std::shared_ptr<AccountData>>>();
    // Finds the account's data or creates it on first use. The lambda returns a copy of the shared
    // pointer, not a reference into the map.
    const auto dataOf = [accounts](const RecordedRequest &request) {
        const QString key = accountKey(request);
        // Indexing inserts a null pointer for a new key, and the reference lets the next lines
        // fill that entry in place.
        std::shared_ptr<AccountData> &data = (*accounts)[key];
        if (!data)
            data = std::make_shared<AccountData>(key == NewAccount::tokenPrefix());
        // Only the new account's key starts without favorites and resumes; the hostile account
        // gets the sample data.
        return data;
    };
    backend.onPrefix("*", SampleChat::prefix(), served([dataOf](const RecordedRequest &request) {
                         return dataOf(request)->chat(request);
                     }));
    // The parts are asked in turn and the first one with a reply wins, so a path two of them knew
    // would go to the earlier one. The board comes last, and its empty result becomes the 404.
    backend.setDefaultHandler(served([dataOf](const RecordedRequest &request) {
        const std::shared_ptr<AccountData> data = dataOf(request);
        const bool hostile = HostileAccount::owns(request);
        if (auto reply = data->tracker.answer(request))
            return *reply;
        if (auto reply = data->network.answer(request, hostile))
            return *reply;
        // Gets the board and network of the same account, so outreach works on the data that
        // account has changed so far.
        if (auto reply = data->outreach.answer(request, hostile, data->board, data->network))
            return *reply;
        if (auto reply = data->resumes.answer(request))
            return *reply;
        if (auto reply = data->candidate.answer(request))
            return *reply;
        return data->board.answer(request).value_or(notFound());
    }));
}

} // namespace SampleData
