/*
 * Builds the backend client: picks its origin, creates network sessions that differ in timeouts,
 * cookies and offline behaviour, and takes the stored sign-in into memory. The shared client owns
 * five separate sessions as child objects, while a client made from a TestConfiguration uses one
 * given session in all five roles. In both constructors any stored tokens are loaded before the
 * keychain is followed, so later changes are reconciled against the loaded state.
 */
#include "net/APIClient.h"

#include "core/ApplicationInfo.h"
#include "net/Connectivity.h"
#include "net/KeychainService.h"
#include "net/FixtureNetworkAccessManager.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"

#include <QNetworkCookie>
#include <QPointer>
#include <QNetworkCookieJar>

// Client instance, configuration and the five network sessions.

namespace {

// Carries the limit on the session object itself, so that resourceTimeoutMs() needs nothing but
// the session. Where the property was not set, it reads as an invalid QVariant, which toInt()
// turns into 0.
constexpr const char *resourceTimeoutProperty = "pelloraResourceTimeoutMs";

// The logout session keeps nothing between requests.
class NoCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Blocks cookies both ways: none is attached to a request, and the false below tells Qt that
    // none from a reply was kept.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The factories below fill this by position, so reordering the fields would silently swap the
// timeouts or the flags. For example, {2'000, 2'000, true, false} means 2 s without traffic, 2 s
// in all, no cookies, and no waiting for the network.
struct SessionKind
{
    int requestTimeoutMs;
    int resourceTimeoutMs;
    bool ephemeral;
    bool waitsForConnectivity;
};

// Request timeouts become the transfer (inactivity) timeout; the resource timeout bounds
// the whole exchange and is armed per reply by APIClient::send. A session that waits for
// connectivity holds a request back while the machine is offline (see Connectivity).
QNetworkAccessManager *makeConfiguredSession(const SessionKind &kind, bool uiTestMode, QObject *parent)
{
    QNetworkAccessManager *session = uiTestMode ? new FixtureNetworkAccessManager(parent)
                                                : new QNetworkAccessManager(parent);
    session->setTransferTimeout(kind.requestTimeoutMs);
    session->setProperty(resourceTimeoutProperty, kind.resourceTimeoutMs);
    // The bearer token must never follow a redirect to another origin.
    session->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    // Other sessions use Qt's default jar, which keeps cookies in memory while the session lives.
    if (kind.ephemeral)
        session->setCookieJar(new NoCookieJar(session));
    Connectivity::setWaitsForConnectivity(session, kind.waitsForConnectivity);
    return session;
}

} // namespace

int APIClient::resourceTimeoutMs(const QNetworkAccessManager *session)
{
    return session->property(resourceTimeoutProperty).toInt();
}

QNetworkAccessManager *APIClient::makeSession(bool uiTestMode, QObject *parent)
{
    return makeConfiguredSession({30'000, 60'000, false, true}, uiTestMode, parent);
}

QNetworkAccessManager *APIClient::makeConnectionActionSession(bool uiTestMode, QObject *parent)
{
    return makeConfiguredSession({75'000, 90'000, false, true}, uiTestMode, parent);
}

QNetworkAccessManager *APIClient::makeLogoutSession(bool uiTestMode, QObject *parent)
{
    return makeConfiguredSession({2'000, 2'000, true, false}, uiTestMode, parent);
}

QNetworkAccessManager *APIClient::makeStreamingSession(bool uiTestMode, QObject *parent)
{
    // A stream may fall silent for up to 45 s but run for 10 minutes in all, and it is not held
    // back while offline.
    return makeConfiguredSession({45'000, 600'000, false, false}, uiTestMode, parent);
}

QNetworkAccessManager *APIClient::makeUploadSession(bool uiTestMode, QObject *parent)
{
    return makeConfiguredSession({120'000, 300'000, false, true}, uiTestMode, parent);
}

QString APIClient::builtInOrigin() { return QStringLiteral("https://pellora.app"); }

QString APIClient::normalizedBaseURL(const QVariant &infoValue)
{
    // Only a QVariant that really holds a QString counts; a number or an invalid value is treated
    // like blank text and gives the built-in origin.
    QString text = infoValue.metaType().id() == QMetaType::QString ? infoValue.toString().trimmed() : QString();
    if (text.isEmpty())
        return builtInOrigin();
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString APIClient::configuredBaseURL()
{
    return normalizedBaseURL(ApplicationInfo::apiBaseUrl().toString());
}

namespace {
QString &sharedOrigin()
{
    // Local to the function so that it is constructed on first use, whatever order the static
    // objects of other source files are initialised in.
    static QString origin;
    return origin;
}
} // namespace

// The default constructor copies this value, so a client that already exists keeps its base URL.
void APIClient::setSharedOriginForProcess(const QString &baseURL) { sharedOrigin() = baseURL; }

APIClient::APIClient()
    : m_baseURL(sharedOrigin().isEmpty() ? configuredBaseURL() : sharedOrigin()), m_keychain(&KeychainService::shared()),
      m_authStateDefaults(&UserDefaults::standard()), m_clock(&Clock::shared())
{
    const bool uiTestMode = UITestMode::isUnitTestHost();
    m_session = makeSession(uiTestMode, this);
    m_connectionActionSession = makeConnectionActionSession(uiTestMode, this);
    m_logoutSession = makeLogoutSession(uiTestMode, this);
    m_streamingSession = makeStreamingSession(uiTestMode, this);
    m_uploadSession = makeUploadSession(uiTestMode, this);
    loadPersistedTokenState();
    followKeychain();
}

// m_keychain points into m_ownedKeychain, so the latter must stay declared first: members are
// initialised in declaration order, not in the order of this list.
APIClient::APIClient(const TestConfiguration &configuration, QObject *parent)
    : QObject(parent), m_baseURL(configuration.baseURL),
      m_ownedKeychain(configuration.keychainService ? configuration.keychainService : KeychainService::hermetic()),
      m_keychain(m_ownedKeychain.get()), m_authStateDefaults(configuration.authStateDefaults),
      m_clock(configuration.clock ? configuration.clock : &Clock::shared()),
      m_session(configuration.session), m_connectionActionSession(configuration.session),
      m_logoutSession(configuration.session), m_streamingSession(configuration.session),
      m_uploadSession(configuration.session), m_shouldPersistTokenState(configuration.persistTokenState)
{
    if (configuration.loadPersistedTokenState)
        loadPersistedTokenState();
    followKeychain();
}

APIClient::~APIClient()
{
    m_lifetime.cancel();
}

void APIClient::loadPersistedTokenState()
{
    QMutexLocker lock(&m_tokenMutex);
    const auto pair = m_keychain->loadPersistedAuthTokenPair(true);
    const QString key = lastSharedAuthSessionDefaultsKey();
    // Must be read before the new session ID is stored under the same key below, or the comparison
    // would find no change of account.
    const std::optional<QString> lastSession = m_authStateDefaults && m_authStateDefaults->contains(key)
        ? std::optional(m_authStateDefaults->stringValue(key))
        : std::nullopt;
    if (pair) {
        m_authToken = pair->accessToken;
        m_refreshToken = pair->refreshToken;
        m_sharedAuthSessionID = pair->sessionID;
        m_sharedAuthRevisionID = pair->revisionID;
    }
    // Needs both a recorded session and a stored pair: recorded "A" with stored "B" gives true,
    // while a first start with nothing recorded gives false. A pair without a session ID also
    // counts as different, since an empty optional never equals a filled one.
    m_initialSharedAccountTransitionPending = lastSession && pair && pair->sessionID != lastSession;
    if (pair && pair->sessionID && m_authStateDefaults)
        m_authStateDefaults->setValue(key, *pair->sessionID);
    // One token of the two is enough to start at generation 1; a start without tokens stays at 0.
    if (m_authToken || m_refreshToken)
        m_authGeneration = 1;
}

void APIClient::followKeychain()
{
    // What the keyring shows later (its first answer after the start gave up waiting, another
    // copy's write, an item the user removed in a keyring manager) is taken up at once, as the
    // next request would; the reconciliation reads the store's memory, not the bus.
    QPointer<APIClient> self(this);
    // The QPointer turns a callback that arrives after the client is gone into a no-op.
    m_keychain->onChange(this, [self] {
        if (self)
            self->reconcileCachedAuthWithSharedState();
    });
}
