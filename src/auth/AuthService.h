#pragma once

#include "auth/APIUser.h"
#include "auth/DesktopAuthorizationAttempt.h"
#include "auth/GoogleSignInAttempt.h"
#include "auth/PelloraAccessRequestResult.h"
#include "auth/PelloraInvitationState.h"
#include "net/APIError.h"
#include "auth/AccessFailureSource.h"
#include "auth/BrowserAuthenticationSessionCoordinator.h"
#include "auth/DesktopAuthorizationCodeExchange.h"
#include "net/SharedAuthPersistenceSnapshot.h"
#include "auth/SignInContinuation.h"
#include "core/Cancellation.h"
#include "core/Result.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;
class KeychainService;

// The one observable authority on whether the user is signed in. The REST client owns the
// tokens and the sign-in shared with other copies of the application; this service mirrors
// that into properties the screens bind to, verifies a stored sign-in at start-up, follows
// sign-ins and sign-outs made by other copies, and runs the browser, Google and review
// sign-ins, the sign-out, and the invitations and access gate of the controlled rollout.
// Main thread only.
class AuthService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(QString error READ errorText WRITE setError NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString currentUserEmail READ currentUserEmail NOTIFY currentUserChanged FINAL)
    Q_PROPERTY(qint64 authSessionRevision READ authSessionRevision NOTIFY authSessionRevisionChanged FINAL)
    Q_PROPERTY(bool isInitialAuthCheckPending READ isInitialAuthCheckPending NOTIFY isInitialAuthCheckPendingChanged FINAL)
    // "idle", "exchanging", "ready" or "failed"; a failure's code and text beside it.
    Q_PROPERTY(QString invitationState READ invitationStateName NOTIFY invitationStateChanged FINAL)
    Q_PROPERTY(QString invitationFailureCode READ invitationFailureCode NOTIFY invitationStateChanged FINAL)
    Q_PROPERTY(QString invitationFailureMessage READ invitationFailureMessage NOTIFY invitationStateChanged FINAL)
    Q_PROPERTY(bool shouldPresentInvite READ shouldPresentInvite WRITE setShouldPresentInvite NOTIFY shouldPresentInviteChanged FINAL)
    Q_PROPERTY(qint64 invitePresentationRevision READ invitePresentationRevision NOTIFY invitePresentationRevisionChanged FINAL)
    // Whether a signup intent is held; the intent itself is a secret and stays in C++.
    Q_PROPERTY(bool hasPendingSignupIntent READ hasPendingSignupIntent NOTIFY signupIntentChanged FINAL)
    Q_PROPERTY(bool isRequestingAccess READ isRequestingAccess NOTIFY isRequestingAccessChanged FINAL)
    // Once a run, at the first sign-in on a computer with no keyring: why the next start
    // asks to sign in again, and how to keep the sign-in. Empty when there is nothing to say.
    Q_PROPERTY(QString noKeyringNotice READ noKeyringNotice NOTIFY noKeyringNoticeChanged FINAL)
    // The notice's title: no keyring at all, or one that does not answer (the start went on
    // signed out, or a change of the sign-in waits to be saved).
    Q_PROPERTY(QString noKeyringNoticeTitle READ noKeyringNoticeTitle NOTIFY noKeyringNoticeChanged FINAL)

public:
    using AttemptFactory = std::function<Result<DesktopAuthorizationAttempt, DesktopAuthorizationAttemptError>()>;

    // Everything the service reaches outside itself; empty members take the application's.
    struct Dependencies
    {
        APIClient *api = nullptr;
        KeychainService *keychain = nullptr;
        // Makes the browser sessions of both the browser and the Google sign-in.
        BrowserAuthenticationSessionCoordinator::SessionFactory sessionFactory;
        AttemptFactory makeDesktopAuthorizationAttempt;
        // Origin of the Google start page; the build's service origin unless given.
        QUrl googleSignInBaseURL;
        // Wall time of attempts and intents, and every sleep: expiry, retries, the poll.
        Clock *clock = nullptr;
        std::chrono::milliseconds sharedAuthObservationInterval{2000};
        std::chrono::milliseconds firstAnalyticsIdentityRetryDelay{5000};
        // Account-bound services reset at sign-out and at a shared-account transition.
        std::function<void()> resetResumeScoring;
        std::function<void(bool requiresOwnershipRepair)> clearPushRegistrationState;
        // Defaults to CrashReporterIdentity::clear.
        std::function<void()> clearCrashReporterIdentity;
        std::function<void()> trackLaunchForSignedOutStart;
        std::function<void()> activateMainWindow;
        // Told after every handling of a browser sign-in code, whatever its outcome.
        std::function<void()> desktopAuthorizationExchangeDidFinish;
        // The application store's side of sign-in and sign-out (ServiceWiring binds them).
        std::function<void(qint64 accountId)> registerAuthenticatedAccount;
        std::function<void()> resetApplicationState;
    };

    explicit AuthService(QObject *parent = nullptr);
    explicit AuthService(Dependencies dependencies, QObject *parent = nullptr);
    ~AuthService() override;

    static AuthService &shared();

    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    void setError(const QString &text);
    const std::optional<APIUser> &currentUser() const { return m_currentUser; }
    QString currentUserEmail() const { return m_currentUser ? m_currentUser->email : QString(); }
    qint64 authSessionRevision() const { return m_authSessionRevision; }
    qint64 authCheckRevision() const { return m_authCheckRevision; }
    qint64 invitationExchangeRevision() const { return m_invitationExchangeRevision; }
    qint64 googleSignInRevision() const { return m_googleSignInRevision; }
    quint64 desktopAuthorizationRevision() const { return m_desktopAuthorizationRevision; }
    bool isInitialAuthCheckPending() const { return m_isInitialAuthCheckPending; }
    const std::optional<QString> &signupIntent() const { return m_signupIntent; }
    bool hasPendingSignupIntent() const { return m_signupIntent.has_value(); }
    const PelloraInvitationState &invitationState() const { return m_invitationState; }
    void setInvitationState(const PelloraInvitationState &state);
    QString invitationStateName() const;
    QString invitationFailureCode() const { return m_invitationState.code; }
    QString invitationFailureMessage() const { return m_invitationState.message; }
    bool shouldPresentInvite() const { return m_shouldPresentInvite; }
    void setShouldPresentInvite(bool value);
    qint64 invitePresentationRevision() const { return m_invitePresentationRevision; }
    const std::optional<QUrl> &pendingInvitationURL() const { return m_pendingInvitationURL; }
    bool hasGoogleAuthSession() const { return m_googleAuthSession != nullptr; }
    bool hasActiveDesktopAuthorizationAttempt() const { return m_activeAttempt.has_value(); }
    const std::optional<DesktopAuthorizationAttempt> &activeDesktopAuthorizationAttempt() const
    {
        return m_activeAttempt;
    }
    bool isAnalyticsIdentityRetryScheduled() const { return m_analyticsIdentityRetryTask.isActive(); }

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
    QCoro::Task<> signInWithReview(QString email, QString password);
    // The e-mail sign-in of developer builds against a loopback backend, for the screens;
    // nothing anywhere else. They follow `isLoading` and `error`.
    Q_INVOKABLE void startDeveloperSignIn(const QString &email, const QString &password);

    // Google sign-in through the service's Google start page. Ends when this sign-in has
    // ended (signed in, failed, cancelled, or its page not back within the attempt's
    // lifetime), or at once while any sign-in is running.
    QCoro::Task<> signInWithGoogle();
    // The same for the screens; they follow `isLoading` and `error`.
    Q_INVOKABLE void startGoogleSignIn();
    // Ends whatever sign-in is running, browser or Google.
    Q_INVOKABLE void cancelActiveSignIn();

    // Invitations and the access gate.
    // True when the address was an invitation link and was taken (or kept for after the
    // start-up check).
    QCoro::Task<bool> handleInvitationURL(QUrl url);
    // The access sheet passes true, an opened link false.
    QCoro::Task<> exchangeInvitation(QString invitation, bool replacingCurrentIntent);
    // The access sheet's exchange of a code, or of a pasted invitation link as if it had
    // been opened; the screens follow `invitationState`.
    Q_INVOKABLE void startInvitationExchange(const QString &invitation);
    Q_INVOKABLE void openInvitationEntry();
    Q_INVOKABLE void clearInvitation();
    // `boundSignupIntent` is the intent a refused sign-in was started with; it matters for
    // the `authentication` source only.
    void presentAccessFailure(const QString &code, AccessFailureSource source,
                              const std::optional<QString> &boundSignupIntent = std::nullopt);
    bool presentAccessFailureIfNeeded(const APIError &error, AccessFailureSource source,
                                      const std::optional<QString> &boundSignupIntent = std::nullopt);
    bool handleAuthenticationAPIError(const APIError &error, const std::optional<QString> &boundSignupIntent);
    // Asks for early access; changes no field, the access sheet shows the outcome.
    QCoro::Task<Result<PelloraAccessRequestResult, APIError>> requestAccess(QString email);
    // The access sheet's request: refused while one runs; ends with accessRequestFinished().
    Q_INVOKABLE bool startAccessRequest(const QString &email);
    bool isRequestingAccess() const { return m_isRequestingAccess; }
    // The early-access page on the service's web site.
    static QUrl earlyAccessURL();

    // No keyring: the notice's text, and the user having read it.
    QString noKeyringNotice() const { return m_noKeyringNotice; }
    QString noKeyringNoticeTitle() const { return m_noKeyringNoticeTitle; }
    Q_INVOKABLE void acknowledgeNoKeyringNotice();
    static QString noKeyringNoticeText();
    static QString noKeyringNoticeTitleText();
    // A keyring that did not answer: at the start (signed out for now), or with a change of the
    // sign-in it has not taken.
    static QString silentKeyringTitle();
    static QString silentKeyringAtStartText();
    static QString unsavedSignInText();

signals:
    void isAuthenticatedChanged();
    void isLoadingChanged();
    void errorChanged();
    void currentUserChanged();
    void authSessionRevisionChanged();
    void isInitialAuthCheckPendingChanged();
    void invitationStateChanged();
    void shouldPresentInviteChanged();
    void invitePresentationRevisionChanged();
    void signupIntentChanged();
    void isRequestingAccessChanged();
    void noKeyringNoticeChanged();
    // "submitted", "alreadyRequested" or "failed".
    void accessRequestFinished(const QString &outcome);

private:
    // A Google sign-in, fixed when it starts.
    struct GoogleSignInRun
    {
        GoogleSignInAttempt attempt;
        qint64 authRevision = 0;
        qint64 signInRevision = 0;
        SharedAuthPersistenceSnapshot persistenceSnapshot;
    };

    void configureInitialAuthenticationState();
    // Tells, or takes back, the notice of a keyring that does not answer, as its standing is.
    void followKeyringStanding();
    void showKeyringNotice(const QString &title, const QString &text);
    bool m_silentKeyringNoticeShown = false;
    void applySignedOutState(bool resetTokens, bool notificationOwnershipCleanupEstablished);
    void adoptAccount(const APIUser &user, const std::function<void()> &afterAuthenticated = {});
    void finishInitialAuthCheckIfNeeded();
    void resetAccountBoundServices(bool requiresOwnershipRepair);

    QCoro::Task<> pollSharedAuth(CancellationToken token);
    void scheduleAnalyticsIdentityRetry(qint64 revision);
    QCoro::Task<> runAnalyticsIdentityRetry(qint64 revision, CancellationToken token);
    QCoro::Task<bool> attemptAnalyticsIdentityRecovery(qint64 revision, CancellationToken token);

    // A locked keyring: the desktop is asked to unlock it before a sign-in's page opens, and
    // again before its tokens are stored should it have been locked meanwhile.
    QCoro::Task<bool> keyringReadyForSignIn();
    bool tookUpStoredSignIn();
    void reportLockedKeyring(const QString &provider);

    std::optional<std::pair<DesktopAuthorizationAttempt, QUrl>> prepareDesktopAuthorizationAttempt();
    bool openBrowserSignIn(const DesktopAuthorizationAttempt &attempt, const QUrl &url);
    QCoro::Task<> openBrowserSignInOnceUnlocked(DesktopAuthorizationAttempt attempt, QUrl url, quint64 revision);
    void activateDesktopAuthorizationAttempt(const DesktopAuthorizationAttempt &attempt);
    void handleSessionResult(const BrowserAuthenticationSessionResult &result);
    // The browser sign-in's page could not be opened: the sign-in ends with that.
    void reportBrowserSignInNotOpened();
    QCoro::Task<> handleAuthenticationSessionCallback(QUrl url);
    QCoro::Task<> handleDesktopAuthorizationCode(BrowserAuthCallback callback);
    QCoro::Task<> completeDesktopAuthorizationExchange(DesktopAuthorizationCodeExchange exchange, quint64 revision);
    void installDesktopAuthorization(const DesktopAuthorizationCodeExchange &exchange, quint64 revision);
    void invalidateDesktopAuthorizationFlow();
    void finishDesktopAuthorizationFlow(quint64 revision);
    QCoro::Task<> runDesktopAuthorizationExpiry(quint64 revision, QString state, CancellationToken token);
    void onDesktopAuthorizationExpired(quint64 revision, const QString &state);

    void startGoogleSession(const GoogleSignInAttempt &attempt, const QUrl &address, qint64 signInRevision);
    QCoro::Task<> runGoogleSignInExpiry(qint64 revision, CancellationToken token);
    void onGoogleSignInExpired(qint64 revision);
    void onGoogleSessionEnded(const GoogleSignInRun &run, const std::optional<QUrl> &callback,
                              const std::optional<WebAuthenticationError> &error);
    QCoro::Task<> completeGoogleSession(GoogleSignInRun run, std::optional<QUrl> callback,
                                        std::optional<WebAuthenticationError> error);
    QCoro::Task<> handleGoogleCallback(std::optional<QUrl> callback, std::optional<WebAuthenticationError> error,
                                       GoogleSignInRun run);
    QCoro::Task<> authenticateGoogleToken(QString token, GoogleSignInRun run);
    void installGoogleSignIn(const AuthResponse &response, const GoogleSignInRun &run);
    bool isCurrentGoogleSignIn(const GoogleSignInRun &run) const;
    void finishGoogleSignIn(qint64 revision);
    void releaseGoogleSession(bool cancel);
    void resumeGoogleSignInCaller();
    void endGoogleSignInForBrowserSignIn();

    QCoro::Task<> runAccessRequest(QString email);

    void restorePendingSignupIntent(const QDateTime &now);
    void acceptSignupIntent(const QString &intent, const std::optional<QDateTime> &expiresAt);
    void setSignupIntent(const std::optional<QString> &intent);
    void bumpInvitePresentation();

    void setAuthenticated(bool value);
    void setLoading(bool value);
    void setErrorValue(const std::optional<QString> &value);
    void setCurrentUser(const std::optional<APIUser> &user);
    void setInitialAuthCheckPending(bool value);
    QDateTime now() const;

    Dependencies m_deps;
    APIClient *m_api;
    KeychainService *m_keychain;
    Clock *m_clock;
    BrowserAuthenticationSessionCoordinator m_browserAuthSession;

    bool m_isAuthenticated = false;
    std::optional<APIUser> m_currentUser;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_signupIntent;
    PelloraInvitationState m_invitationState;
    bool m_shouldPresentInvite = false;
    bool m_isRequestingAccess = false;
    QString m_noKeyringNotice;
    QString m_noKeyringNoticeTitle;
    // Whether this run has told the user already; a second sign-in says nothing more.
    bool m_noKeyringNoticeGiven = false;
    qint64 m_invitePresentationRevision = 0;
    std::optional<QUrl> m_pendingInvitationURL;
    std::shared_ptr<BrowserAuthenticationSession> m_googleAuthSession;
    QPointer<SignInContinuation> m_googleSignInContinuation;
    // Ends a Google sign-in whose page has not returned within the attempt's lifetime.
    TaskHandle m_googleSignInExpiryTask;
    qint64 m_googleSignInRevision = 0;
    qint64 m_invitationExchangeRevision = 0;
    qint64 m_authCheckRevision = 0;
    qint64 m_authSessionRevision = 0;
    bool m_isInitialAuthCheckPending = false;

    std::optional<DesktopAuthorizationAttempt> m_activeAttempt;
    std::optional<SharedAuthPersistenceSnapshot> m_activeSnapshot;
    TaskHandle m_desktopAuthorizationExpiryTask;
    // Set while a code exchange runs; cancelled when the flow is invalidated.
    std::optional<CancellationToken> m_desktopAuthorizationExchange;
    quint64 m_desktopAuthorizationRevision = 0;

    TaskHandle m_analyticsIdentityRetryTask;
    TaskHandle m_sharedAuthPollTask;
};
