/*
 * Maps each outreach action to its fixed words, time limit and user texts. rawValue gives the word
 * the model exposes for the running action and fromRawValue reverses it, while actionType gives
 * separate names for the limit survey. timeLimit and timeoutText serve a run's watchdog,
 * progressText the line shown meanwhile. Nothing here keeps state.
 */
#include "connections/ConnectionActionKind.h"

namespace ConnectionActionKinds {

QString rawValue(ConnectionActionKind kind)
{
    switch (kind) {
    case ConnectionActionKind::Info: return QStringLiteral("info");
    case ConnectionActionKind::Email: return QStringLiteral("email");
    case ConnectionActionKind::Alumni: return QStringLiteral("alumni");
    case ConnectionActionKind::Draft: return QStringLiteral("draft");
    }
    // Reached only by a value outside the four enumerators; the switch has no default, so
    // compilers can warn when a new kind lacks a case.
    return {};
}

std::optional<ConnectionActionKind> fromRawValue(const QString &raw)
{
    // The search goes through rawValue, so both directions share one table, but a new kind must
    // join this list too. Case matters: "draft" gives Draft, "Draft" gives none.
    for (ConnectionActionKind kind : {ConnectionActionKind::Info, ConnectionActionKind::Email,
                                      ConnectionActionKind::Alumni, ConnectionActionKind::Draft})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

QString actionType(std::optional<ConnectionActionKind> kind)
{
    if (!kind)
        return QStringLiteral("unknown");
    switch (*kind) {
    case ConnectionActionKind::Info: return QStringLiteral("info");
    case ConnectionActionKind::Email: return QStringLiteral("find_email");
    case ConnectionActionKind::Alumni: return QStringLiteral("alumni_check");
    case ConnectionActionKind::Draft: return QStringLiteral("outreach_draft");
    }
    return QStringLiteral("unknown");
}

std::chrono::seconds timeLimit(ConnectionActionKind kind)
{
    // The watchdog starts before the preparation, so an e-mail lookup that spends 15 s preparing
    // has 25 of its 40 s left for the call.
    switch (kind) {
    case ConnectionActionKind::Info: return std::chrono::seconds(70);
    case ConnectionActionKind::Email: return std::chrono::seconds(40);
    case ConnectionActionKind::Alumni: return std::chrono::seconds(40);
    case ConnectionActionKind::Draft: return std::chrono::seconds(60);
    }
    return std::chrono::seconds(60);
}

QString timeoutText(ConnectionActionKind kind)
{
    switch (kind) {
    case ConnectionActionKind::Info:
        return QStringLiteral("Get info is taking too long. Try again; saved results will reuse the cache.");
    case ConnectionActionKind::Email: return QStringLiteral("Email lookup is taking too long. Try again.");
    case ConnectionActionKind::Alumni: return QStringLiteral("Berkeley check is taking too long. Try again.");
    case ConnectionActionKind::Draft: return QStringLiteral("Drafting is taking too long. Try again.");
    }
    return {};
}

QString progressText(ConnectionActionKind kind)
{
    switch (kind) {
    case ConnectionActionKind::Info: return QStringLiteral("Getting source-backed info...");
    case ConnectionActionKind::Email: return QStringLiteral("Finding email...");
    case ConnectionActionKind::Alumni: return QStringLiteral("Checking Berkeley history...");
    case ConnectionActionKind::Draft: return QStringLiteral("Drafting message...");
    }
    return {};
}

} // namespace ConnectionActionKinds
