// The account reply ("me") and the sign-in, invitation-exchange, early-access and deletion
// replies. Beyond not crashing: a reply decodes to the same record when the sender writes
// the same JSON in another layout, and an accepted deletion always has a trimmed,
// non-blank id.
#include "auth/AuthResponse.h"
#include "auth/DeletionResponse.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "auth/PelloraUserResponse.h"
#include "fuzz/FuzzInput.h"

namespace {

// Copies the four fields into one tuple, so two users compare with a single ==, in which any
// differing field counts.
auto userFields(const APIUser &u) { return std::tuple(u.id, u.email, u.name, u.picture); }

auto accountFields(const PelloraUser &u)
{
    // Preferences are compared through their JSON form, so a difference shows only if toJson()
    // writes it.
    return std::tuple(u.id, u.email, u.name, u.picture, u.autoApplyDevEnabled, u.preferences.toJson(),
                      u.onboardingCompleted, u.candidateExperienceFilterAvailable, u.voiceV3Enabled());
}

void checkSignIn(const QByteArray &body, const QByteArray &relaid)
{
    const auto first = Json::decode<AuthResponse>(body);
    const auto second = Json::decode<AuthResponse>(relaid);
    // Both layouts must be accepted or both refused. This also makes second.value() usable below,
    // where only first is tested.
    FuzzInput::check(first.ok() == second.ok());
    if (!first.ok())
        return;
    const AuthResponse &a = first.value();
    const AuthResponse &b = second.value();
    // Comparing has_value() here is what allows *b.user to be read after testing a.user alone.
    FuzzInput::check(a.success == b.success && a.token == b.token && a.refreshToken == b.refreshToken
                     && a.message == b.message && a.user.has_value() == b.user.has_value());
    if (a.user)
        FuzzInput::check(userFields(*a.user) == userFields(*b.user));
}

void checkAccount(const QByteArray &body, const QByteArray &relaid)
{
    const auto first = Json::decode<PelloraUserResponse>(body);
    const auto second = Json::decode<PelloraUserResponse>(relaid);
    FuzzInput::check(first.ok() == second.ok());
    if (!first.ok())
        return;
    FuzzInput::check(first.value().success == second.value().success
                     && first.value().user.has_value() == second.value().user.has_value());
    if (first.value().user)
        FuzzInput::check(accountFields(*first.value().user) == accountFields(*second.value().user));
}

// Takes one layout only, since nothing is compared: the first two replies just have a decoded
// string touched, and the deletion has a property of its own.
void checkSmallReplies(const QByteArray &body)
{
    if (const auto exchange = Json::decode<PelloraInvitationExchangeResponse>(body); exchange.ok())
        (void)exchange.value().signupIntent.size();
    if (const auto access = Json::decode<PelloraEarlyAccessResponse>(body); access.ok())
        (void)access.value().status.size();
    if (const auto deletion = Json::decode<DeletionResponse>(body); deletion.ok()) {
        // A decoded reply without an acceptance passes; an accepted id of " d1 " would abort, as
        // it differs from its trimmed "d1".
        if (const auto accepted = deletion.value().validatedAcceptance())
            FuzzInput::check(!accepted->deletionId.isEmpty() && accepted->deletionId == accepted->deletionId.trimmed());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes that hold no JSON object, such as an array or broken text, end the run before any
    // decoder sees them.
    const auto object = FuzzInput::object(data, size);
    if (!object)
        return 0;
    const QByteArray body = FuzzInput::bytes(data, size);
    // Written from the parsed object, so key order changes along with whitespace:
    // {"id":1,"email":"a"} comes out indented with email first.
    const QByteArray relaid = QJsonDocument(*object).toJson(QJsonDocument::Indented);
    checkSignIn(body, relaid);
    checkAccount(body, relaid);
    checkSmallReplies(body);
    return 0;
}
