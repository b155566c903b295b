#include "NewAccount.h"

#include <QJsonArray>

namespace NewAccount {

namespace {

struct State
{
    Gates gates;
    bool onboarded = false;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

QString email()
{
    return QStringLiteral("new.user@example.com");
}

QString tokenPrefix()
{
    return QStringLiteral("newuser-");
}

bool owns(const RecordedRequest &request)
{
    return request.headerText("authorization").startsWith(QStringLiteral("Bearer ") + tokenPrefix());
}

void configure(Gates gates)
{
    state() = State{gates, false};
}

Gates gates()
{
    return state().gates;
}

bool isOnboarded()
{
    return state().onboarded;
}

QJsonObject currentUser()
{
    const QJsonObject preferences{
        // "wantsPM" in its camelCase form, as the sample account sends it.
        {QStringLiteral("wantsPM"), false},
        {QStringLiteral("wants_strategy_ops"), false},
        {QStringLiteral("wants_partnerships"), false},
        {QStringLiteral("location_filter"), QStringLiteral("us")},
        {QStringLiteral("needs_sponsorship"), false},
        {QStringLiteral("job_modality"), QStringLiteral("full_time")},
        {QStringLiteral("experience_filter_version"), 0},
        {QStringLiteral("wanted_job_functions"), QJsonArray{}},
        {QStringLiteral("internship_levels"), QJsonArray{}},
        {QStringLiteral("favorites_daily_digest"), true},
        {QStringLiteral("notifications_favorites_only"), false},
        {QStringLiteral("notification_frequency"), QStringLiteral("realtime")},
        {QStringLiteral("discovery_preference_revision"), 1},
    };
    const QJsonObject user{
        {QStringLiteral("id"), 51870},
        {QStringLiteral("email"), email()},
        {QStringLiteral("name"), QStringLiteral("Sam Rivera")},
        {QStringLiteral("preferences"), preferences},
        {QStringLiteral("subscription"),
         QJsonObject{{QStringLiteral("status"), QStringLiteral("active")},
                     {QStringLiteral("expires_at"), QStringLiteral("2026-09-30T23:59:59Z")}}},
        {QStringLiteral("onboarding_completed"), state().onboarded},
        {QStringLiteral("feature_flags"),
         QJsonObject{{QStringLiteral("networking_v1"), false},
                     {QStringLiteral("voice_v3"), state().gates.voiceOnboarding},
                     {QStringLiteral("voice_job_assistant"), false}}},
        {QStringLiteral("candidate_experience_filter_available"), state().gates.experienceFilter},
    };
    return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), user}};
}

std::optional<FakeReply> answer(const RecordedRequest &request)
{
    if (request.method == u"GET" && request.path == u"/api/roleseek/me")
        return FakeReply::json(200, currentUser()).withDelay(state().gates.accountDelayMs);
    // The wizard's completion is the save that names its onboarding session.
    if (request.method == u"PUT" && request.path == u"/api/roleseek/preferences"
        && !request.headerText("x-pellora-onboarding-session-id").isEmpty())
        state().onboarded = true;
    return std::nullopt;
}

} // namespace NewAccount
