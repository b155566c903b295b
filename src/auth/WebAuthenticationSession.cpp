#include "auth/WebAuthenticationSession.h"

#include "core/Base64UrlSecret.h"
#include "core/UrlQueryItems.h"
#include "core/LinkGate.h"
#include "core/Logging.h"

namespace {

QList<UrlQueryItem> queryItems(const QUrl &url)
{
    return UrlQueryItems::parse(url.query(QUrl::FullyEncoded));
}

// The one "state" of a query, if there is exactly one and it has a value.
std::optional<QString> singleState(const QUrl &url)
{
    const QList<UrlQueryItem> items = queryItems(url);
    if (UrlQueryItems::count(items, u"state") != 1)
        return std::nullopt;
    return UrlQueryItems::firstValue(items, u"state");
}

} // namespace

WebAuthenticationSession::WebAuthenticationSession(QUrl url, QString callbackScheme, CompletionHandler completion,
                                                   AuthCallbackRouter &router)
    : m_url(std::move(url)),
      m_callbackScheme(std::move(callbackScheme).toLower()),
      m_completion(std::move(completion)),
      m_router(router)
{}

WebAuthenticationSession::~WebAuthenticationSession()
{
    m_router.endWaiting(this);
}

bool WebAuthenticationSession::start()
{
    if (m_phase != Phase::created)
        return false;
    if (UrlQueryItems::count(queryItems(m_url), u"state") > 0) {
        const auto state = singleState(m_url);
        if (!state || !Base64UrlSecret::isValid(*state, 43, 43)) {
            qCWarning(lcAuth) << "Refused to start a browser sign-in whose page carries a malformed state";
            return false;
        }
        m_expectedState = *state;
    }
    m_phase = Phase::waiting;
    m_router.beginWaiting(this);
    // The desktop's opener tells only afterwards that it found no browser: the session then
    // ends with that, instead of waiting for a page that never showed.
    std::weak_ptr<const bool> alive = m_alive;
    if (LinkGate::open(m_url, [this, alive] {
            if (alive.lock() && m_phase == Phase::waiting)
                end(std::nullopt, WebAuthenticationError::browserNotOpened());
        }))
        return true;
    qCWarning(lcAuth) << "The browser could not be opened for sign-in";
    m_router.endWaiting(this);
    m_phase = Phase::ended;
    return false;
}

void WebAuthenticationSession::cancel()
{
    if (m_phase != Phase::waiting)
        return;
    end(std::nullopt, WebAuthenticationError::canceled());
}

bool WebAuthenticationSession::offerCallback(const QUrl &callback)
{
    if (m_phase != Phase::waiting || !isOwnCallback(callback))
        return false;
    end(callback, std::nullopt);
    return true;
}

bool WebAuthenticationSession::isOwnCallback(const QUrl &callback) const
{
    if (callback.scheme().toLower() != m_callbackScheme)
        return false;
    if (!m_expectedState)
        return true; // bound by the waiting alone
    const auto state = singleState(callback);
    return state && Base64UrlSecret::constantTimeEquals(*state, *m_expectedState);
}

void WebAuthenticationSession::end(const std::optional<QUrl> &callback,
                                   const std::optional<WebAuthenticationError> &error)
{
    m_phase = Phase::ended;
    m_router.endWaiting(this);
    m_expectedState.reset();
    // The handler may drop the last reference to this session: move it out first.
    if (CompletionHandler completion = std::exchange(m_completion, {}))
        completion(callback, error);
}
