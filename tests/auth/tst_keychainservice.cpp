// The shared sign-in envelope, its markers and the local logout latches, on the in-memory
// store: two services over one store behave like two copies of the application.
#include "harness/TestRegistry.h"
#include "net/KeychainService.h"
#include "core/UserDefaults.h"

#include <QtTest>

namespace {

// One copy of the application: its own latch over a store it shares with other copies. A latch set
// by one copy is therefore invisible to the other, while an envelope or marker written by one is
// seen by both.
struct Copy
{
    // The clock is captured as a pointer and read on each call, so assigning m_now in the middle
    // of a test moves the time for every Copy built on it.
    Copy(std::shared_ptr<InMemoryKeychainStore> store, double *clock)
        : latch(UserDefaults::inMemory()),
          service(QStringLiteral("test.auth"), std::move(store), latch.get(), [clock] { return *clock; })
    {}
    // Must stay declared before service: the service is built with a raw pointer to the latch, and
    // this order creates the latch first and destroys it last.
    std::unique_ptr<UserDefaults> latch;
    KeychainService service;
};

// The state is left at its default and createdAt is fixed rather than taken from the test clock,
// so the result depends on the arguments alone. A null revision makes an envelope known only by
// its session.
PersistedAuthEnvelope login(const QString &session, const std::optional<QString> &revision, const QString &token)
{
    PersistedAuthEnvelope e;
    e.sessionID = session;
    e.revisionID = revision;
    e.accessToken = token;
    e.refreshToken = QStringLiteral("r-") + token;
    e.createdAt = 100.0;
    return e;
}

} // namespace

class TestKeychainService : public QObject
{
    Q_OBJECT

    std::shared_ptr<InMemoryKeychainStore> m_store;
    double m_now = 1000.0;

private slots:
    void init()
    {
        // Qt Test runs this before every test function and every data row, so each row starts from
        // an empty store and its adds cannot meet an item left by the row before.
        m_store = std::make_shared<InMemoryKeychainStore>();
        m_now = 1000.0;
    }

    void lostReplaceChangesNothing()
    {
        Copy a(m_store, &m_now), b(m_store, &m_now);
        // The last argument is the revision the caller expects to replace. Null means it expects
        // no envelope at all, so this succeeds only because the store is empty.
        QVERIFY(a.service.savePersistedAuthTokenPairIfUnchanged("a1", "r1", "S1", "R1", std::nullopt));
        const QString markerBefore = *a.service.load(KeychainService::persistedMarkerAccount());

        // Both copies saw R1; the first replace wins.
        m_now = 2000.0;
        QVERIFY(a.service.replacePersistedAuthTokenPair("a2", "r2", "S1", "R1", "R2"));
        m_now = 3000.0;
        // This copy still names R1 while the store now holds R2, so the replace has to fail.
        QVERIFY(!b.service.replacePersistedAuthTokenPair("b2", "rb", "S1", "R1", "R3"));

        const auto stored = b.service.readAuthEnvelope();
        QCOMPARE(stored.status, KeychainStatus::success);
        QCOMPARE(stored.envelope->accessToken, std::optional<QString>("a2"));
        QCOMPARE(stored.envelope->storageRevision(), QStringLiteral("R2"));
        // Read beneath the service: the revision kept beside the item's data must agree with the
        // one inside the envelope.
        KeychainStore::Item item;
        QCOMPARE(m_store->read("test.auth", KeychainService::envelopeAccount(), &item), KeychainStatus::success);
        QCOMPARE(item.generic, QStringLiteral("R2"));
        // The loser wrote no marker either.
        QCOMPARE(*b.service.load(KeychainService::persistedMarkerAccount()), QStringLiteral("v1:login:2000.0"));
        // The first sign-in wrote its marker at 1000, so finding 2000.0 above shows that the
        // winning replace moved the marker, not that it had stood there all along.
        QVERIFY(markerBefore != QStringLiteral("v1:login:2000.0"));
    }

    void lostAddReturnsTheWinner()
    {
        Copy a(m_store, &m_now), b(m_store, &m_now);
        const auto first = login("S1", QStringLiteral("R1"), "a");
        const auto second = login("S2", QStringLiteral("R2"), "b");
        const auto won = a.service.addAuthEnvelopeIfAbsent(first);
        // Losing the add still reports success. Only the returned envelope tells the caller whose
        // sign-in is stored, so the status alone must not be taken as having won.
        const auto lost = b.service.addAuthEnvelopeIfAbsent(second);
        QCOMPARE(won.status, KeychainStatus::success);
        QCOMPARE(*won.envelope, first);
        QCOMPARE(lost.status, KeychainStatus::success);
        QCOMPARE(*lost.envelope, first);
        // Without an expected revision, a sign-in over an existing envelope fails and writes nothing.
        QVERIFY(!b.service.savePersistedAuthTokenPairIfUnchanged("x", "y", "S3", "R3", std::nullopt));
        QCOMPARE(*b.service.readAuthEnvelope().envelope, first);
    }

    void revisionFallsBackToSession()
    {
        Copy a(m_store, &m_now);
        // With no revision of its own, the envelope is matched by its session, so a replace that
        // expects S1 finds it.
        const auto stored = login("S1", std::nullopt, "a");
        QVERIFY(a.service.saveAuthEnvelope(stored));
        QVERIFY(a.service.replaceAuthEnvelope(login("S1", QStringLiteral("R2"), "b"), QStringLiteral("S1")));
    }

    void unreadableEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Versions on both sides of 2 are refused, so a record from a newer format is not read as
        // if it were understood.
        QTest::newRow("version 1") << QByteArray(R"({"version":1,"state":"login","sessionID":"S"})");
        QTest::newRow("version 3") << QByteArray(R"({"version":3,"state":"login","sessionID":"S"})");
        QTest::newRow("unknown state") << QByteArray(R"({"version":2,"state":"gone","sessionID":"S"})");
        QTest::newRow("no session") << QByteArray(R"({"version":2,"state":"login"})");
        QTest::newRow("not json") << QByteArray("nope");
    }

    void unreadableEnvelopes()
    {
        QFETCH(QByteArray, data);
        Copy a(m_store, &m_now);
        // Added straight to the store, since the service would only write a well-formed envelope.
        // The revision S equals the session signed out below, so a mismatch there is not what
        // stops the publication.
        QCOMPARE(m_store->add("test.auth", KeychainService::envelopeAccount(), {data, "S"}), KeychainStatus::success);
        // The status must differ from a missing item, or a damaged record would look like an empty
        // store.
        QCOMPARE(a.service.readAuthEnvelope().status, KeychainStatus::decode);
        QVERIFY(!a.service.loadPersistedAuthTokenPair(true));
        // A sign-out over an unreadable record publishes nothing and latches.
        a.service.deletePersistedAuthTokens(QStringLiteral("S"));
        QVERIFY(a.latch->boolValue(a.service.defaultsKey(KeychainService::explicitlyClearedKey())));
        QCOMPARE(a.service.readAuthEnvelope().status, KeychainStatus::decode);
    }

    void signOutPublishesLogout()
    {
        Copy a(m_store, &m_now), b(m_store, &m_now);
        QVERIFY(a.service.savePersistedAuthTokenPairIfUnchanged("a1", "r1", "S1", "R1", std::nullopt));
        m_now = 1500.25;
        a.service.deletePersistedAuthTokens(QStringLiteral("S1"));
        const auto stored = b.service.readAuthEnvelope();
        QCOMPARE(stored.envelope->state, PersistedAuthEnvelope::State::Logout);
        QVERIFY(!stored.envelope->accessToken && !stored.envelope->refreshToken);
        // The logout envelope gets a session of its own, 36 characters long as a UUID with hyphens
        // and no braces, so it cannot be matched as S1.
        QVERIFY(stored.envelope->sessionID != QStringLiteral("S1"));
        QCOMPARE(stored.envelope->sessionID.size(), 36);
        QCOMPARE(*b.service.load(KeychainService::logoutMarkerAccount()), QStringLiteral("v1:logout:1500.25"));
        // The latch is only for a sign-out that could not be published; this one was.
        QVERIFY(!a.latch->contains(a.service.defaultsKey(KeychainService::explicitlyClearedKey())));
        QVERIFY(!b.service.loadPersistedAuthTokenPair(true));
        QVERIFY(!b.service.load(KeychainService::authTokenAccount()));
    }

    void unpublishedSignOutSuppressesReadsUntilSuperseded()
    {
        Copy a(m_store, &m_now), b(m_store, &m_now);
        QVERIFY(a.service.savePersistedAuthTokenPairIfUnchanged("a1", "r1", "S1", "R1", std::nullopt));
        // With reads failing, the sign-out cannot see which envelope it would replace.
        m_store->setReadFailure(KeychainStatus::notAvailable);
        a.service.deletePersistedAuthTokens(QStringLiteral("S1"));
        m_store->setReadFailure(0);
        // Nothing was published; this copy keeps the sign-out to itself and reads no tokens.
        QCOMPARE(a.service.readAuthEnvelope().envelope->state, PersistedAuthEnvelope::State::Login);
        // The session is remembered so that a later retry can tell the envelope it was meant for
        // from a newer sign-in.
        QCOMPARE(a.latch->stringValue(a.service.defaultsKey(KeychainService::pendingLogoutSessionKey())),
                 QStringLiteral("S1"));
        // Loading retries the publication first, then finds the sign-out.
        QVERIFY(!a.service.loadPersistedAuthTokenPair(true));
        // The retry published the logout over S1's envelope.
        QCOMPARE(a.service.readAuthEnvelope().envelope->state, PersistedAuthEnvelope::State::Logout);
        QVERIFY(!a.latch->contains(a.service.defaultsKey(KeychainService::explicitlyClearedKey())));

        // A newer sign-in of another session supersedes a pending sign-out without writing.
        m_store->setReadFailure(KeychainStatus::notAvailable);
        a.service.deletePersistedAuthTokens(QStringLiteral("S1"));
        m_store->setReadFailure(0);
        const auto logout = b.service.readAuthEnvelope().envelope;
        // A logout is still a stored envelope, so signing in over it has to name its revision; a
        // null one would be refused.
        QVERIFY(b.service.savePersistedAuthTokenPairIfUnchanged("b1", "rb", "S2", "R2", logout->storageRevision()));
        // The pending sign-out names S1 but the store now holds S2, so the retry drops the latch
        // and leaves the envelope alone.
        a.service.retryPendingSharedLogoutMarker();
        QVERIFY(!a.latch->contains(a.service.defaultsKey(KeychainService::explicitlyClearedKey())));
        const auto pair = a.service.loadPersistedAuthTokenPair(true);
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, QStringLiteral("b1"));
    }

    void markersOrderLoginAndLogout_data()
    {
        QTest::addColumn<QString>("logoutMarker");
        QTest::addColumn<QString>("loginMarker");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("no markers") << QString() << QString() << false;
        // A tie goes to the logout: at 50.0 against 50.0 reads stay suppressed, and only a
        // strictly later login such as 50.5 lifts that.
        QTest::newRow("equal times") << "v1:logout:50.0" << "v1:login:50.0" << true;
        QTest::newRow("login later") << "v1:logout:50.0" << "v1:login:50.5" << false;
        QTest::newRow("logout later") << "v1:logout:60.0" << "v1:login:50.5" << true;
        QTest::newRow("no login marker") << "v1:logout:50.0" << QString() << true;
        QTest::newRow("malformed logout") << "v1:logout:x" << "v1:login:50.5" << true;
        // Read leniently, the time after the space would be 51, later than 50, and would lift the
        // suppression. A marker that does not parse exactly must not do so.
        QTest::newRow("malformed login") << "v1:logout:50.0" << "v1:login: 51" << true;
    }

    void markersOrderLoginAndLogout()
    {
        QFETCH(QString, logoutMarker);
        QFETCH(QString, loginMarker);
        QFETCH(bool, suppressed);
        Copy a(m_store, &m_now);
        // An empty string in a row stands for a marker that was never written, not for one with
        // empty text.
        if (!logoutMarker.isEmpty())
            QVERIFY(a.service.save(logoutMarker, KeychainService::logoutMarkerAccount()));
        if (!loginMarker.isEmpty())
            QVERIFY(a.service.save(loginMarker, KeychainService::persistedMarkerAccount()));
        QCOMPARE(a.service.authTokenReadIsSuppressed(), suppressed);
    }

    void olderTokenItemsArePromoted()
    {
        Copy a(m_store, &m_now);
        QVERIFY(a.service.save("old-access", KeychainService::authTokenAccount()));
        QVERIFY(a.service.save("old-refresh", KeychainService::refreshTokenAccount()));
        const auto pair = a.service.loadPersistedAuthTokenPair(true);
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, QStringLiteral("old-access"));
        // The old items carry neither id, so promotion has to make both; the stored envelope must
        // then hold the same session the caller was given.
        QVERIFY(pair->sessionID && pair->revisionID);
        const auto stored = a.service.readAuthEnvelope().envelope;
        QCOMPARE(stored->sessionID, *pair->sessionID);
        QCOMPARE(*a.service.load(KeychainService::persistedMarkerAccount()), QStringLiteral("v1:login:1000.0"));
    }

    void markerTimes()
    {
        // Whole seconds keep one decimal, and large times are written in full, without an
        // exponent.
        QCOMPARE(KeychainService::markerTime(1700000000.0), QStringLiteral("1700000000.0"));
        QCOMPARE(KeychainService::markerTime(1700000000.25), QStringLiteral("1700000000.25"));
        QCOMPARE(KeychainService::markerTimeOf("v1:login:12.5", PersistedAuthEnvelope::State::Login),
                 std::optional<double>(12.5));
        // A marker yields its time only for the state it names, so a login marker cannot pass for
        // a logout.
        QVERIFY(!KeychainService::markerTimeOf("v1:login:12.5", PersistedAuthEnvelope::State::Logout));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestKeychainService)
#include "tst_keychainservice.moc"
