#pragma once

#include "auth/AuthCallbackRouter.h"
#include "auth/BrowserAuthenticationSession.h"

#include <QString>
#include <QUrl>

#include <memory>

// The desktop's web authentication session: the sign-in page opens in the user's own
// browser (through LinkGate, so it shares the browser's sign-in state), and the page
// returns through the "pellora" URL scheme, whose address reaches AuthCallbackRouter.
//
// A session takes one callback of its scheme, exactly once, and only while it waits, as the
// platform sessions of other systems do. When its start page was given a state (the
// browser sign-in), it takes only a callback that brings that same state back. A page that
// is given none (the service's Google page, which answers with a token alone) is bound by
// the waiting alone: nothing opened before it starts or after it ended is taken. Any
// address not taken is left to the caller, which refuses it as a callback opened from
// outside. The browser does not report when the user gives up, so the sign-in screens
// offer a cancel while the session waits; that is cancel() here. Main thread.
class WebAuthenticationSession final : public BrowserAuthenticationSession
{
public:
    WebAuthenticationSession(QUrl url, QString callbackScheme, CompletionHandler completion,
                             AuthCallbackRouter &router = AuthCallbackRouter::shared());
    ~WebAuthenticationSession() override;

    WebAuthenticationSession(const WebAuthenticationSession &) = delete;
    WebAuthenticationSession &operator=(const WebAuthenticationSession &) = delete;

    // Opens the page once. False when the address carries a "state" that is not one
    // well-formed value, when the browser cannot be opened, or when the session already
    // started. A browser that the desktop's opener then fails to open ends the session with
    // WebAuthenticationError::browserNotOpened().
    bool start() override;
    void cancel() override;

    // The router offers every address here; true when it was this session's callback.
    bool offerCallback(const QUrl &callback);

    bool isWaiting() const { return m_phase == Phase::waiting; }

private:
    enum class Phase { created, waiting, ended };

    bool isOwnCallback(const QUrl &callback) const;
    void end(const std::optional<QUrl> &callback, const std::optional<WebAuthenticationError> &error);

    QUrl m_url;
    QString m_callbackScheme;
    // The state a callback must bring back; none for a page that was given none.
    std::optional<QString> m_expectedState;
    CompletionHandler m_completion;
    AuthCallbackRouter &m_router;
    Phase m_phase = Phase::created;
    // The opener's late word is taken only while the session lives.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
