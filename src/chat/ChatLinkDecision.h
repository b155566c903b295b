#pragma once

#include <QUrl>

#include <optional>

// A place inside the application that a reply can link to; the id is at least 1.
struct ChatNavTarget
{
    enum class Kind { Job, Company };
    Kind kind = Kind::Job;
    qint64 id = 0;

    bool operator==(const ChatNavTarget &) const = default;
};

// What a click on a link in a reply may do. `destination` is where it really goes, for
// showing before it is followed: for an outside link the address that would be opened (a
// mail link reduced to its address, subject and body), else empty.
struct ChatLinkDecision
{
    enum class Kind { Navigate, OpenExternally, Block };
    Kind kind = Kind::Block;
    std::optional<ChatNavTarget> target;
    QUrl destination;

    static ChatLinkDecision navigate(ChatNavTarget target) { return {Kind::Navigate, target, {}}; }
    static ChatLinkDecision openExternally(QUrl destination) { return {Kind::OpenExternally, {}, std::move(destination)}; }
    static ChatLinkDecision block() { return {}; }

    bool operator==(const ChatLinkDecision &) const = default;
};
