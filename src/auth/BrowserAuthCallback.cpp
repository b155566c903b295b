/*
 * Turns a sign-in return address into a code and state pair through a chain of checks that each
 * end in nullopt, so a caller gets both values or nothing.
 */
#include "auth/BrowserAuthCallback.h"

#include "core/Base64UrlSecret.h"
#include "core/UrlQueryItems.h"

#include <QSet>

namespace {

bool hasPlainAuthority(const QUrl &url)
{
    // An "@" or ":" in the authority means a user, password or port, even an empty one.
    const QString authority = url.authority(QUrl::FullyEncoded);
    return url.userName().isEmpty() && url.password().isEmpty() && url.port() == -1
           && !authority.contains(u'@') && !authority.contains(u':');
}

bool namesAreDistinct(const QList<UrlQueryItem> &items)
{
    QSet<QString> seen;
    for (const UrlQueryItem &item : items) {
        if (seen.contains(item.name))
            return false;
        seen.insert(item.name);
    }
    return true;
}

// An absent value becomes an empty string and goes through the same length and alphabet check as a
// present one.
bool isCallbackSecret(const std::optional<QString> &value)
{
    return Base64UrlSecret::isValid(value.value_or(QString()), 43, 43);
}

} // namespace

std::optional<BrowserAuthCallback> BrowserAuthCallback::parse(const QUrl &url)
{
    // Scheme and host match in any letter case, while the path and the item names below must match
    // exactly.
    if (url.scheme().toLower() != u"pellora")
        return std::nullopt;
    if (url.host().toLower() != u"auth")
        return std::nullopt;
    if (!hasPlainAuthority(url) || url.hasFragment())
        return std::nullopt;
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    // Split while still encoded, so that a "%26" inside a value is not taken for the "&" between
    // items.
    const QList<UrlQueryItem> items = UrlQueryItems::parse(url.query(QUrl::FullyEncoded));
    if (!namesAreDistinct(items))
        return std::nullopt;
    if (url.path(QUrl::FullyDecoded) != u"/callback")
        return std::nullopt;
    // Two items in all, one of each name, leaves no room for extras: code, state and a third item
    // make three and are refused.
    if (items.size() != 2 || UrlQueryItems::count(items, u"code") != 1 || UrlQueryItems::count(items, u"state") != 1)
        return std::nullopt;
    const auto code = UrlQueryItems::firstValue(items, u"code");
    const auto state = UrlQueryItems::firstValue(items, u"state");
    if (!isCallbackSecret(code) || !isCallbackSecret(state))
        return std::nullopt;
    return BrowserAuthCallback{*code, *state};
}
