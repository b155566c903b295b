/*
 * Keeps the sign-in state in private members and exposes it through getters, Qt properties and
 * change signals. What lies outside comes in through Dependencies, which is taken by value and
 * stored, so the service can be built with replacements. Work that has to wait runs as QCoro
 * coroutines, while timers drive the expiry of a browser attempt, the analytics retry and the
 * polling of the shared sign-in. Revision numbers are handed along the browser and analytics
 * steps, so a step can be matched to the flow it was started for.
 */
#pragma once

#include "models/APIUser.h"
#include "models/DesktopAuthorizationAttempt.h"
#include "services/BrowserAuthenticationSessionCoordinator.h"
#include "services/DesktopAuthorizationCodeExchange.h"
#include "services/SharedAuthPersistenceSnapshot.h"
#include "utilities/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;
class KeychainService;

// The one observable authority on whether the user is signed in. The REST client owns the
// tokens and the sign-in shared with other copies of the application; this service mirrors
// that into properties the screens bind to, verifies a stored sign-in at start-up, follows
// sign-ins and sign-outs made by other copies, and runs the browser and review sign-ins and
// the sign-out. Main thread only.
class AuthService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ errorText WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(QString currentUserEmail READ currentUserEmail NOTIFY currentUserChanged)
    Q_PROPERTY(qint64 authSessionRevision READ authSessionRevision NOTIFY authSessionRevisionChanged)
    Q_PROPERTY(bool isInitialAuthCheckPending READ isInitialAuthCheckPending NOTIFY isInitialAuthCheckPendingChanged)

public:
    using AttemptFactory = std::function<Result<DesktopAuthorizationAttempt, DesktopAuthorizationAttemptError>()>;

    // Everything the service reaches outside itself; empty members take the application's.
    struct Dependencies
    {
        // Raw pointers: this struct keeps neither the client, the keychain nor the clock alive, so
        // whoever passes them in must let them outlive the service.
        APIClient *api = nullptr;
        KeychainService *keychain = nullptr;
        BrowserAuthenticationSessionCoordinator::SessionFactory sessionFactory;
        AttemptFactory makeDesktopAuthorizationAttempt;
        const Clock *clock = nullptr;
        std::chrono::milliseconds desktopAuthorizationLifetime = DesktopAuthorizationAttempt::lifetime;
        // Two seconds. The unit is part of the type, so a value given in seconds converts without
        // any arithmetic by the caller.
        std::chrono::milliseconds sharedAuthObservationInterval{2000};
        std::chrono::milliseconds firstAnalyticsIdentityRetryDelay{5000};
        // Account-bound services reset at sign-out and at a shared-account transition.
        std::function<void()> resetResumeScoring;
        std::function<void(bool requiresOwnershipRepair)> clearPushRegistrationState;
        std::function<void()> clearCrashReporterIdentity;
        std::function<void()> trackLaunchForSignedOutStart;
        std::function<void()> activateMainWindow;
        std::function<void()> desktopAuthorizationExchangeDidFinish;
    };

    explicit AuthService(QObject *parent = nullptr);
    explicit AuthService(Dependencies dependencies, QObject *parent = nullptr);
    ~AuthService() override;

    static AuthService &shared();

    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    // The property needs a plain string, so having no error and having an empty error text look
    // the same here; C++ callers can tell them apart through error().
    QString errorText() const { return m_error.value_or(QString()); }
    void setError(const QString &text);
    // Returns a reference to the member, which changes when the user is replaced or cleared. Copy
    // it before a co_await if the old value is still needed afterwards.
    const std::optional<APIUser> &currentUser() const { return m_currentUser; }
    QString currentUserEmail() const { return m_currentUser ? m_currentUser->email : QString(); }
    qint64 authSessionRevision() const { return m_authSessionRevision; }
    // Unlike authSessionRevision, this and the next three counters are neither properties nor
    // paired with a signal, so a screen cannot bind to them; C++ code has to read them again.
    qint64 authCheckRevision() const { return m_authCheckRevision; }
    qint64 invitationExchangeRevision() const { return m_invitationExchangeRevision; }
    qint64 googleSignInRevision() const { return m_googleSignInRevision; }
    quint64 desktopAuthorizationRevision() const { return m_desktopAuthorizationRevision; }
    bool isInitialAuthCheckPending() const { return m_isInitialAuthCheckPending; }
    const std::optional<QString> &signupIntent() const { return m_signupIntent; }
    bool hasActiveDesktopAuthorizationAttempt() const { return m_activeAttempt.has_value(); }
    const std::optional<DesktopAuthorizationAttempt> &activeDesktopAuthorizationAttempt() const
    {
        return m_activeAttempt;
    }
    // Reads the timer itself, so there is no separate flag to keep in step with it.
    bool isAnalyticsIdentityRetryScheduled() const { return m_analyticsRetryTimer.isActive(); }

    // Start-up and account checks.
    void resetForSharedAccountTransition();
    QCoro::Task<> finishSharedAccountTransition();
    QCoro::Task<> checkAuthStatus();

    // Browser sign-in.
    Q_INVOKABLE bool signInViaBrowser();
    Q_INVOKABLE void cancelBrowserSignIn();
    // A callback opened from outside the waiting session is refused.
    void handleBrowserAuthCallback(const QUrl &url);

    // Sign-out and review sign-in.
    Q_INVOKABLE void signOut(bool notificationOwnershipCleanupEstablished);
    // The strings are taken by value because a coroutine copies its parameters into its own frame.
    // References could dangle once the caller's strings are gone and the coroutine resumes after a
    // suspension.
    QCoro::Task<> signInWithReview(QString email, QString password);

signals:
    void isAuthenticatedChanged();
    void isLoadingChanged();
    void errorChanged();
    void currentUserChanged();
    void authSessionRevisionChanged();
    void isInitialAuthCheckPendingChanged();
    // Emitted after every handling of a browser sign-in code, whatever its outcome.
    void desktopAuthorizationExchangeFinished();

private:
    void configureInitialAuthenticationState();
    void applySignedOutState(bool resetTokens, bool notificationOwnershipCleanupEstablished);
    // The default callback is an empty std::function, and calling an empty one throws, so it has
    // to be tested before use. A reference is enough here because this is a plain function that
    // ends before the caller's argument does.
    void adoptAccount(const APIUser &user, const std::function<void()> &afterAuthenticated = {});
    void finishInitialAuthCheckIfNeeded();
    void resetAccountBoundServices(bool requiresOwnershipRepair);

    // The same revision travels through these three steps, from scheduling to the run to the
    // single attempt, so each can tell which sign-in it was meant for.
    void scheduleAnalyticsIdentityRetry(qint64 revision);
    QCoro::Task<> runAnalyticsIdentityRetry(qint64 revision);
    QCoro::Task<bool> attemptAnalyticsIdentityRecovery(qint64 revision);

    // The attempt and its URL come as one optional pair, so a caller gets both or neither.
    std::optional<std::pair<DesktopAuthorizationAttempt, QUrl>> prepareDesktopAuthorizationAttempt();
    void activateDesktopAuthorizationAttempt(const DesktopAuthorizationAttempt &attempt);
    void handleSessionResult(const BrowserAuthenticationSessionResult &result);
    // By value for the same reason as the review sign-in: the URL must survive every suspension.
    QCoro::Task<> handleAuthenticationSessionCallback(QUrl url);
    QCoro::Task<> handleDesktopAuthorizationCode(BrowserAuthCallback callback);
    void completeDesktopAuthorizationExchange(const DesktopAuthorizationCodeExchange &exchange, quint64 revision);
    void invalidateDesktopAuthorizationFlow();
    void finishDesktopAuthorizationFlow(quint64 revision);
    void onDesktopAuthorizationExpired(quint64 revision, const QString &state);

    void setAuthenticated(bool value);
    void setLoading(bool value);
    void setErrorValue(const std::optional<QString> &value);
    void setCurrentUser(const std::optional<APIUser> &user);
    void setInitialAuthCheckPending(bool value);
    void trackFailure(const QString &provider, const QString &reason);
    QDateTime now() const;

    // Members are initialised in the order they are declared. The dependencies come first so that
    // the pointers and the session coordinator below can be initialised from them; moving this
    // line down would have them read an unconstructed object.
    Dependencies m_deps;
    APIClient *m_api;
    KeychainService *m_keychain;
    BrowserAuthenticationSessionCoordinator m_browserAuthSession;

    bool m_isAuthenticated = false;
    std::optional<APIUser> m_currentUser;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_signupIntent;
    qint64 m_googleSignInRevision = 0;
    qint64 m_invitationExchangeRevision = 0;
    qint64 m_authCheckRevision = 0;
    qint64 m_authSessionRevision = 0;
    bool m_isInitialAuthCheckPending = false;

    std::optional<DesktopAuthorizationAttempt> m_activeAttempt;
    std::optional<SharedAuthPersistenceSnapshot> m_activeSnapshot;
    // The timers are held by value and die with the service, so none of them can fire after it is
    // gone.
    QTimer m_desktopAuthorizationExpiry;
    // Set while a code exchange runs; cancelled when the flow is invalidated.
    std::optional<CancellationToken> m_desktopAuthorizationExchange;
    // Unsigned, unlike the other revisions, and so are the parameters that carry it; keep the
    // types alike when comparing them.
    quint64 m_desktopAuthorizationRevision = 0;

    QTimer m_analyticsRetryTimer;
    std::chrono::milliseconds m_analyticsRetryDelay{0};
    qint64 m_analyticsRetryRevision = 0;
    QTimer m_sharedAuthPoll;
};
