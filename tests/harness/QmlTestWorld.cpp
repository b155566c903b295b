#include "harness/QmlTestWorld.h"

#include "auth/AccessFailureSource.h"
#include "auth/AuthService.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "net/KeychainStore.h"
#include "auth/PendingAppleRevocationMessage.h"
#include "core/AppStateKeys.h"
#include "shell/AccountCatchUp.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QTest>

#include <functional>

namespace {

// Tells the world of every request the client starts, so that it knows which are open.
class ObservedNetworkAccess final : public QNetworkAccessManager
{
public:
    explicit ObservedNetworkAccess(std::function<void(QNetworkReply *)> started) : m_started(std::move(started)) {}

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *body) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, body);
        m_started(reply);
        return reply;
    }

private:
    std::function<void(QNetworkReply *)> m_started;
};

} // namespace

QmlTestWorld::QmlTestWorld(QObject *parent)
    : QObject(parent)
    , m_network(std::make_unique<ObservedNetworkAccess>([this](QNetworkReply *reply) { followReply(reply); }))
    , m_defaults(UserDefaults::inMemory())
    , m_clock(std::make_unique<ManualClock>())
{
}

void QmlTestWorld::followReply(QNetworkReply *reply)
{
    m_openReplies.insert(reply);
    const auto close = [this, reply] { m_openReplies.remove(reply); };
    connect(reply, &QNetworkReply::finished, this, close);
    connect(reply, &QObject::destroyed, this, close);
}

QmlTestWorld::~QmlTestWorld()
{
    dropShell();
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

QObject *QmlTestWorld::appState() const { return m_store.get(); }
QObject *QmlTestWorld::accountCatchUp() const { return m_catchUp.get(); }
QObject *QmlTestWorld::revocationNotice() const { return m_revocationNotice.get(); }

void QmlTestWorld::dropShell()
{
    // The catch-up first: it reads the store while it winds down.
    m_catchUp.reset();
    m_store.reset();
    m_revocationNotice.reset();
    m_shellDefaults.reset();
}

QObject *QmlTestWorld::resetAuthService()
{
    // The shell's objects belong to the service and client they were made over.
    dropShell();
    emit shellChanged();
    // Replies still on their way reach the retired client, never a deleted one.
    delete m_auth;
    if (m_client)
        m_retiredClients.push_back(std::move(m_client));
    // A reply an earlier test left held is no business of the next one's settle().
    m_openReplies.clear();
    m_backend.clearRoutes();
    m_backend.clearRequests();
    m_keychain = KeychainService::hermetic(std::make_shared<InMemoryKeychainStore>(), UserDefaults::inMemory(m_network.get()));
    APIClient::TestConfiguration configuration;
    configuration.session = m_network.get();
    configuration.baseURL = m_backend.url().toString();
    configuration.keychainService = m_keychain;
    configuration.authStateDefaults = m_defaults.get();
    m_client = std::make_unique<APIClient>(configuration);
    // What the shared client reports to the shared store goes to this world's store.
    connect(m_client.get(), &APIClient::maintenanceObserved, this,
            [this](const MaintenanceNotice &notice, const QDateTime &observedAt) {
                if (m_store)
                    m_store->enterMaintenance(notice, observedAt);
            });
    connect(m_client.get(), &APIClient::maintenanceEnded, this, [this] {
        if (m_store)
            m_store->clearMaintenanceNotice();
    });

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
    deps.registerAuthenticatedAccount = [this](qint64 accountId) {
        if (m_store)
            m_store->registerAuthenticatedAccount(accountId);
    };
    deps.resetApplicationState = [this] {
        if (m_store)
            m_store->reset();
    };
    m_auth = new AuthService(deps, this);
    QQmlEngine::setObjectOwnership(m_auth, QQmlEngine::CppOwnership);
    m_opened.clear();
    emit openedUrlCountChanged();
    emit authServiceChanged();
    return m_auth;
}

void QmlTestWorld::resetShell(const QVariantMap &stored)
{
    dropShell();
    m_shellDefaults.reset(UserDefaults::inMemory());
    if (stored.contains(QStringLiteral("onboarded")))
        m_shellDefaults->setValue(AppStateKeys::isOnboarded(), stored.value(QStringLiteral("onboarded")).toBool());
    if (stored.contains(QStringLiteral("featureTutorialCompleted"))) {
        m_shellDefaults->setValue(AppStateKeys::featureTutorialCompleted(),
                                  stored.value(QStringLiteral("featureTutorialCompleted")).toBool());
    }
    if (stored.contains(QStringLiteral("completionBridgePending"))) {
        m_shellDefaults->setValue(AppStateKeys::onboardingCompletionBridgePending(),
                                  stored.value(QStringLiteral("completionBridgePending")).toBool());
    }
    if (stored.contains(QStringLiteral("revocationMessage"))) {
        m_shellDefaults->setValue(PendingAppleRevocationMessage::storageKey,
                                  stored.value(QStringLiteral("revocationMessage")).toString());
    }

    AppState::Dependencies storeDeps;
    storeDeps.userDefaults = m_shellDefaults.get();
    storeDeps.apiClient = m_client.get();
    storeDeps.clock = m_clock.get();
    APIClient *client = m_client.get();
    storeDeps.completionAuthValidator = [client] { return client->isAuthenticated(); };
    m_store = std::make_unique<AppState>(storeDeps);

    m_catchUp = std::make_unique<AccountCatchUp>(AccountCatchUp::Dependencies::over(*m_auth, *m_store, *m_client),
                                                 *m_clock);
    m_catchUp->followInputs(*m_auth, *m_store);
    m_revocationNotice = std::make_unique<PendingAppleRevocationMessage>(*m_shellDefaults);
    for (QObject *object : {static_cast<QObject *>(m_store.get()), static_cast<QObject *>(m_catchUp.get()),
                            static_cast<QObject *>(m_revocationNotice.get())}) {
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    }
    emit shellChanged();
}

void QmlTestWorld::signIn(int accountId)
{
    const QJsonObject user{{"id", accountId}, {"email", "maya.chen@example.com"}, {"name", "Maya Chen"}};
    m_backend.on("POST", "/api/auth/mobile",
                 FakeReply::json(200, QJsonObject{{"success", true},
                                                  {"token", "world-access-token"},
                                                  {"refreshToken", "world-refresh-token"},
                                                  {"user", user}}));
    auto task = m_auth->signInWithReview(QStringLiteral("maya.chen@example.com"), QStringLiteral("password"));
    Q_UNUSED(task); // the service follows it to its end
}

void QmlTestWorld::advanceClock(double seconds)
{
    m_clock->advance(std::chrono::milliseconds(qint64(seconds * 1000)));
}

bool QmlTestWorld::settle(int timeoutMs)
{
    // Three rounds in a row with nothing open: the posted continuations of the last answer
    // (and any request they start) have run.
    for (int quietRounds = 0; quietRounds < 3;) {
        if (!QTest::qWaitFor([this] { return m_openReplies.isEmpty(); }, timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quietRounds = m_openReplies.isEmpty() ? quietRounds + 1 : 0;
    }
    return true;
}

void QmlTestWorld::reply(const QString &method, const QString &path, int status, const QVariantMap &body)
{
    m_backend.on(method, path, FakeReply::json(status, QJsonObject::fromVariantMap(body)));
}

void QmlTestWorld::replyHeld(const QString &method, const QString &path, int status, const QVariantMap &body,
                             const QString &gate)
{
    // A gate released by an earlier test stays open in the shared backend: closed again, so
    // that this reply is held.
    m_backend.closeGate(gate);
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
