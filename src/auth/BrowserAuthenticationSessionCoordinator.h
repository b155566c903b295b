#pragma once

#include "auth/BrowserAuthenticationSession.h"
#include "auth/BrowserAuthenticationSessionResult.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Owns at most one browser authentication session for the desktop sign-in. Every start,
// cancel, failed start and accepted completion moves the generation, so at most one
// result is delivered per start, and none after a cancel or a newer start. Main thread.
class BrowserAuthenticationSessionCoordinator : public QObject
{
    Q_OBJECT
public:
    using SessionFactory = std::function<std::shared_ptr<BrowserAuthenticationSession>(
        const QUrl &url, const QString &callbackScheme, BrowserAuthenticationSession::CompletionHandler handler)>;
    using Completion = std::function<void(const BrowserAuthenticationSessionResult &)>;

    // The default factory makes a system-browser session.
    explicit BrowserAuthenticationSessionCoordinator(SessionFactory makeSession = defaultSessionFactory(),
                                                     QObject *parent = nullptr);
    ~BrowserAuthenticationSessionCoordinator() override;

    // Shows `url`, cancelling a session already shown. False when the session could not be
    // shown; `completion` is then never called. Otherwise `completion` receives the result
    // on the main thread, unless the session is cancelled or replaced first.
    bool start(const QUrl &url, Completion completion);
    void cancel();

    qint64 generation() const { return m_generation; }
    bool isShowing() const { return m_session != nullptr; }

    static SessionFactory defaultSessionFactory();

private:
    void deliver(qint64 generation, const std::optional<QUrl> &callback,
                 const std::optional<WebAuthenticationError> &error, const Completion &completion);

    SessionFactory m_makeSession;
    std::shared_ptr<BrowserAuthenticationSession> m_session;
    qint64 m_generation = 0;
};
