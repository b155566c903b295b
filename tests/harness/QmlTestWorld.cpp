#include "harness/QmlTestWorld.h"

#include "auth/AccessFailureSource.h"
#include "auth/AuthService.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "net/KeychainStore.h"
#include "shell/ServiceWiring.h"

#include <QJsonObject>
#include <QQmlEngine>

QmlTestWorld::QmlTestWorld(QObject *parent)
    : QObject(parent), m_defaults(UserDefaults::inMemory()), m_clock(std::make_unique<ManualClock>())
{
}

QmlTestWorld::~QmlTestWorld()
{
    delete m_auth;
    LinkGate::setOpener({});
}

bool QmlTestWorld::start()
{
    if (!m_backend.start())
        return false;
    LinkGate::setOpener([this](const QUrl &url) {
        m_opened.append(url);
        emit openedUrlCountChanged();
        return true;
    });
    resetAuthService();
    return true;
}

QObject *QmlTestWorld::authService() const
{
    return m_auth;
}

QObject *QmlTestWorld::resetAuthService()
{
    // Replies still on their way reach the retired client, never a deleted one.
    delete m_auth;
    if (m_client)
        m_retiredClients.push_back(std::move(m_client));
    m_backend.clearRoutes();
    m_backend.clearRequests();
    m_keychain = KeychainService::hermetic(std::make_shared<InMemoryKeychainStore>(), UserDefaults::inMemory(&m_network));
    APIClient::TestConfiguration configuration;
    configuration.session = &m_network;
    configuration.baseURL = m_backend.url().toString();
    configuration.keychainService = m_keychain;
    configuration.authStateDefaults = m_defaults.get();
    m_client = std::make_unique<APIClient>(configuration);
    ServiceWiring::connectClient(*m_client);

    AuthService::Dependencies deps;
    deps.api = m_client.get();
    deps.keychain = m_keychain.get();
    deps.clock = m_clock.get();
    deps.googleSignInBaseURL = m_backend.url();
    deps.resetResumeScoring = [] {};
    deps.clearPushRegistrationState = [](bool) {};
    deps.clearCrashReporterIdentity = [] {};
    deps.trackLaunchForSignedOutStart = [] {};
    deps.activateMainWindow = [] {};
    deps.registerAuthenticatedAccount = [](qint64) {};
    deps.resetApplicationState = [] {};
    m_auth = new AuthService(deps, this);
    QQmlEngine::setObjectOwnership(m_auth, QQmlEngine::CppOwnership);
    m_opened.clear();
    emit openedUrlCountChanged();
    emit authServiceChanged();
    return m_auth;
}

void QmlTestWorld::reply(const QString &method, const QString &path, int status, const QVariantMap &body)
{
    m_backend.on(method, path, FakeReply::json(status, QJsonObject::fromVariantMap(body)));
}

void QmlTestWorld::replyHeld(const QString &method, const QString &path, int status, const QVariantMap &body,
                             const QString &gate)
{
    m_backend.on(method, path, FakeReply::json(status, QJsonObject::fromVariantMap(body)).heldUntil(gate));
}

void QmlTestWorld::release(const QString &gate)
{
    m_backend.releaseGate(gate);
}

int QmlTestWorld::requestCount(const QString &method, const QString &path) const
{
    return m_backend.requestCount(method, path);
}

QVariantMap QmlTestWorld::lastRequestBody(const QString &method, const QString &path) const
{
    const auto requests = m_backend.requests(method, path);
    return requests.isEmpty() ? QVariantMap() : requests.last().jsonObject().toVariantMap();
}

void QmlTestWorld::failInvitation(const QString &code)
{
    m_auth->presentAccessFailure(code, AccessFailureSource::invitationExchange);
}
