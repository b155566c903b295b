// The sample backend executable: starts on loopback, announces its URL on stdout and
// serves the sample endpoints with the shapes the client decodes.

#include "harness/TestRegistry.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Drives a real backend process over HTTP and checks status codes, headers and JSON bodies. init()
// starts the process and reads its address from stdout, send() turns a path into a finished
// request against that address, and json() and list() unpack the reply. Qt Test runs init() and
// cleanup() around every test function and data row, so each starts with its own process, URL and
// network manager. The limit below applies to each single wait, not to a whole test.
constexpr int processWaitMs = 5000;

// The client's key conversion: keys without '_' stay; otherwise split at
// '_', lower-case the first part, capitalise the others (rest lower-cased), join.
QString camelFromSnake(const QString &key)
{
    // Returning early keeps inner capitals: "wantsPM" comes back unchanged, while "wants_pm" would
    // become "wantsPm".
    if (!key.contains(u'_'))
        return key;
    // Empty parts are skipped, so leading or doubled underscores vanish: "_a__b" gives "aB".
    const QStringList parts = key.split(u'_', Qt::SkipEmptyParts);
    // value(0) yields an empty string when the key holds nothing but underscores, where at(0)
    // would assert.
    QString out = parts.value(0).toLower();
    // "voice_job_assistant" splits into voice, job, assistant and joins as "voiceJobAssistant"; a
    // digit after the first letter stays, so "networking_v1" gives "networkingV1".
    for (qsizetype i = 1; i < parts.size(); ++i)
        out += parts.at(i).left(1).toUpper() + parts.at(i).mid(1).toLower();
    return out;
}

// Recurses through nested objects only. Arrays are copied as they are, so objects inside an array
// keep their wire keys. If two keys convert to the same name, the one inserted later replaces the
// earlier.
QJsonObject converted(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        out.insert(camelFromSnake(it.key()), value.isObject() ? QJsonValue(converted(value.toObject())) : value);
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slot, so a new
// test must be declared there. Because Q_OBJECT sits in a .cpp file, the generated .moc has to be
// included at the end.
class TestSampleBackend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void announcesALoopbackUrl();
    void maintenanceStatusIsOff();
    void currentUserDecodesAsTheClientReadsIt();
    void refreshReturnsANewTokenPair();
    void refreshWithoutTokenIsRefused();
    void unknownEndpointIs404Json();
    void rejectsAnInvalidPort();
    void theNewAccountKeepsItsDataApart_data();
    void theNewAccountKeepsItsDataApart();

private:
    QNetworkReply *send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QByteArray &token = {});
    QJsonArray list(const QString &path, const QString &key, const QByteArray &token = {});
    QJsonObject json(QNetworkReply *reply);

    // Empty outside init()..cleanup(), and also if init() has not got this far, so cleanup()
    // checks it before use.
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    // Scheme, host and port only, without a trailing slash; send() relies on that when it appends
    // a path.
    QUrl m_url;
};

void TestSampleBackend::init()
{
    m_process = std::make_unique<QProcess>();
    // Keeps stderr out of the stream that is parsed below, so a diagnostic cannot be taken for the
    // announcement.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // No port is passed, so the test has to learn it from the announced line. The path macro must
    // expand to a string literal for QStringLiteral to accept it.
    m_process->start(QStringLiteral(PELLORA_SAMPLE_BACKEND_PATH), {QStringLiteral("--quiet")});
    QVERIFY2(m_process->waitForStarted(processWaitMs), qPrintable(m_process->errorString()));
    // A started process may not have printed anything yet. canReadLine() turns true only once a
    // whole line has arrived, so a half-written URL is not parsed.
    QTRY_VERIFY_WITH_TIMEOUT(m_process->canReadLine(), processWaitMs);
    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
    // Anchored at both ends: extra text, another host or a slash after the port fails the match.
    // Group 1 is the URL alone.
    const QRegularExpression pattern(
        QStringLiteral("^pellora-sample-backend listening on (http://127\\.0\\.0\\.1:\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    m_url = QUrl(match.captured(1));
    m_nam = std::make_unique<QNetworkAccessManager>();
    // Requests must reach the loopback port directly, whatever proxy the machine or application
    // has configured.
    m_nam->setProxy(QNetworkProxy::NoProxy);
}

void TestSampleBackend::cleanup()
{
    // The manager goes before the process, so its connections are dropped while the server still
    // exists.
    m_nam.reset();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // kill() only requests the end; waiting lets the process exit before its QProcess object
        // is destroyed.
        m_process->waitForFinished(processWaitMs);
    }
    m_process.reset();
}

// Blocks until the reply finishes or the wait runs out, and returns it either way. Callers must
// check: an unfinished or failed connection has no status attribute, which toInt() reads as 0 and
// so fails a comparison with 200.
QNetworkReply *TestSampleBackend::send(const QByteArray &method, const QString &path, const QByteArray &body,
                                       const QByteArray &token)
{
    // Plain concatenation, so path must begin with "/".
    QNetworkRequest request(QUrl(m_url.toString() + path));
    // An empty token sends no Authorization header at all, which is how the tests without an
    // account call in.
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = m_nam->sendCustomRequest(request, method, body);
    // Ownership moves from the manager to the test object, so replies outlive m_nam and are freed
    // with the test object.
    reply->setParent(this);
    // The signal is not repeated, so spying on a reply that has already finished would sit out the
    // full timeout.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(processWaitMs);
    }
    return reply;
}

// Consumes the reply's data, so call it once per reply. Malformed JSON, a non-object document and
// a real {} all give an empty object.
QJsonObject TestSampleBackend::json(QNetworkReply *reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

// A missing key or a value that is not an array gives an empty array, the same as an empty list.
QJsonArray TestSampleBackend::list(const QString &path, const QString &key, const QByteArray &token)
{
    return json(send("GET", path, {}, token)).value(key).toArray();
}

void TestSampleBackend::announcesALoopbackUrl()
{
    QCOMPARE(m_url.scheme(), QStringLiteral("http"));
    QCOMPARE(m_url.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(m_url.port() > 0);
    QVERIFY(m_url.path().isEmpty());
}

void TestSampleBackend::maintenanceStatusIsOff()
{
    QNetworkReply *reply = send("GET", QStringLiteral("/api/maintenance-status"));
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    // Compares the whole object, so an additional field fails as well.
    QCOMPARE(json(reply), (QJsonObject{{QStringLiteral("maintenance"), false}}));
}

void TestSampleBackend::currentUserDecodesAsTheClientReadsIt()
{
    QNetworkReply *reply = send("GET", QStringLiteral("/api/roleseek/me"));
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QJsonObject raw = json(reply);
    // json() reports a parse failure as an empty object; stopping here gives a clearer failure
    // than the field checks below.
    QVERIFY(!raw.isEmpty());

    // The wire uses snake_case keys...
    const QJsonObject rawUser = raw.value(QStringLiteral("user")).toObject();
    QVERIFY(rawUser.contains(QStringLiteral("onboarding_completed")));
    QVERIFY(rawUser.contains(QStringLiteral("feature_flags")));
    // ...except wantsPM, which the client only reads under that exact key.
    QVERIFY(rawUser.value(QStringLiteral("preferences")).toObject().contains(QStringLiteral("wantsPM")));

    // After the client's key conversion every required field is there with its type.
    const QJsonObject body = converted(raw);
    QCOMPARE(body.value(QStringLiteral("success")).toBool(), true);
    const QJsonObject user = body.value(QStringLiteral("user")).toObject();
    // Qt reports every JSON number as a double, whole numbers included.
    QVERIFY(user.value(QStringLiteral("id")).isDouble());
    QVERIFY(!user.value(QStringLiteral("email")).toString().isEmpty());
    QVERIFY(user.value(QStringLiteral("name")).isString());
    QVERIFY(user.value(QStringLiteral("onboardingCompleted")).isBool());
    QVERIFY(user.value(QStringLiteral("candidateExperienceFilterAvailable")).isBool());
    QVERIFY(user.value(QStringLiteral("autoApplyDevEnabled")).isBool());

    const QJsonObject preferences = user.value(QStringLiteral("preferences")).toObject();
    // The key is passed as the failure message, since the loop would otherwise hide which one
    // failed.
    for (const char *key : {"wantsPM", "wantsStrategyOps", "wantsPartnerships", "needsSponsorship"})
        QVERIFY2(preferences.value(QLatin1String(key)).isBool(), key);
    QVERIFY(preferences.value(QStringLiteral("locationFilter")).isString());
    QVERIFY(preferences.value(QStringLiteral("experienceRanges")).isArray());
    QVERIFY(preferences.value(QStringLiteral("wantedJobFunctions")).isArray());
    QVERIFY(preferences.value(QStringLiteral("usStates")).isArray());
    QVERIFY(preferences.value(QStringLiteral("discoveryPreferenceRevision")).isDouble());

    const QJsonObject subscription = user.value(QStringLiteral("subscription")).toObject();
    QVERIFY(subscription.value(QStringLiteral("status")).isString());
    const QJsonObject flags = user.value(QStringLiteral("featureFlags")).toObject();
    for (const char *key : {"networkingV1", "voiceV3", "voiceJobAssistant"})
        QVERIFY2(flags.value(QLatin1String(key)).isBool(), key);
}

void TestSampleBackend::refreshReturnsANewTokenPair()
{
    QNetworkReply *first = send("POST", QStringLiteral("/api/auth/refresh"), R"({"refreshToken":"r-0"})");
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QJsonObject pair = json(first);
    // Read without key conversion by the client: exactly "token" and "refreshToken".
    QVERIFY(!pair.value(QStringLiteral("token")).toString().isEmpty());
    QVERIFY(!pair.value(QStringLiteral("refreshToken")).toString().isEmpty());

    // Sends back the token just received, which shows that an issued refresh token is itself
    // accepted.
    QNetworkReply *second = send("POST", QStringLiteral("/api/auth/refresh"),
                                 QJsonDocument(QJsonObject{{QStringLiteral("refreshToken"),
                                                            pair.value(QStringLiteral("refreshToken"))}})
                                     .toJson(QJsonDocument::Compact));
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QJsonObject next = json(second);
    QVERIFY(next.value(QStringLiteral("token")) != pair.value(QStringLiteral("token")));
    QVERIFY(next.value(QStringLiteral("refreshToken")) != pair.value(QStringLiteral("refreshToken")));
}

void TestSampleBackend::refreshWithoutTokenIsRefused()
{
    QNetworkReply *reply = send("POST", QStringLiteral("/api/auth/refresh"), "{}");
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    // The default of true makes a missing or non-boolean "success" fail instead of passing as
    // false.
    QCOMPARE(json(reply).value(QStringLiteral("success")).toBool(true), false);
}

void TestSampleBackend::unknownEndpointIs404Json()
{
    // The middle pair uses a path that exists for GET: a wrong method must give the same 404 as an
    // unknown path, not a 405.
    for (const auto &[method, path] : {std::pair<QByteArray, QString>{"GET", QStringLiteral("/api/nope")},
                                       std::pair<QByteArray, QString>{"POST", QStringLiteral("/api/roleseek/me")},
                                       std::pair<QByteArray, QString>{"GET", QStringLiteral("/")}}) {
        QNetworkReply *reply = send(method, path, method == "POST" ? QByteArray("{}") : QByteArray());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QCOMPARE(json(reply), (QJsonObject{{QStringLiteral("success"), false},
                                           {QStringLiteral("error"), QStringLiteral("Not found")}}));
    }
}

void TestSampleBackend::rejectsAnInvalidPort()
{
    QProcess process;
    // 70000 lies above 65535, the highest TCP port. The program must exit by itself with code 2
    // and announce nothing on stdout.
    process.start(QStringLiteral(PELLORA_SAMPLE_BACKEND_PATH), {QStringLiteral("--port"), QStringLiteral("70000")});
    QVERIFY(process.waitForFinished(processWaitMs));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

// The not-yet-onboarded account starts with nothing of its own, and what its wizard
// writes stays with it: the sample user's library and favourites read as before.
void TestSampleBackend::theNewAccountKeepsItsDataApart_data()
{
    QTest::addColumn<QString>("listPath");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("writeMethod");
    QTest::addColumn<QString>("writePath");
    // How many entries the new account's list holds after its write.
    QTest::addColumn<int>("newAfter");

    QTest::newRow("resume library") << QStringLiteral("/api/roleseek/resumes") << QStringLiteral("resumes")
                                    << QByteArray("DELETE") << QStringLiteral("/api/roleseek/resumes/7301") << 0;
    // Writes through the singular path but reads the plural list.
    QTest::newRow("resume on file") << QStringLiteral("/api/roleseek/resumes") << QStringLiteral("resumes")
                                    << QByteArray("DELETE") << QStringLiteral("/api/roleseek/resume") << 0;
    QTest::newRow("favourite added") << QStringLiteral("/api/roleseek/companies/favorites")
                                     << QStringLiteral("companies") << QByteArray("POST")
                                     << QStringLiteral("/api/roleseek/companies/2/favorite") << 1;
    // The new account has no favourites to remove, yet the request must still succeed and leave
    // its list empty.
    QTest::newRow("favourite removed") << QStringLiteral("/api/roleseek/companies/favorites")
                                       << QStringLiteral("companies") << QByteArray("DELETE")
                                       << QStringLiteral("/api/roleseek/companies/1/favorite") << 0;
}

void TestSampleBackend::theNewAccountKeepsItsDataApart()
{
    QFETCH(QString, listPath);
    QFETCH(QString, key);
    QFETCH(QByteArray, writeMethod);
    QFETCH(QString, writePath);
    QFETCH(int, newAfter);
    const QByteArray sampleToken = "sample-access-token-0001";
    const QByteArray newToken = "newuser-sample-access-token-0001";

    const QJsonArray sampleBefore = list(listPath, key, sampleToken);
    // Without entries here, the final comparison could pass on two empty arrays and prove nothing.
    QVERIFY(!sampleBefore.isEmpty());
    QCOMPARE(list(listPath, key, newToken), QJsonArray());

    // The write is the new account's own and is taken: one refused would leave the sample
    // user's data alone whatever the backend keeps apart.
    QNetworkReply *write = send(writeMethod, writePath, writeMethod == "POST" ? QByteArray("{}") : QByteArray(), newToken);
    QVERIFY(write->isFinished());
    const int status = write->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any 2xx counts, so a 204 without a body is as good as a 200.
    QVERIFY2(status >= 200 && status < 300, qPrintable(QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(writeMethod), writePath).arg(status)));
    QCOMPARE(list(listPath, key, newToken).size(), newAfter);
    // Compares entries and their order, not just the count, so a changed field in the sample
    // user's list is caught too.
    QCOMPARE(list(listPath, key, sampleToken), sampleBefore);
}

PELLORA_TEST_MAIN(TestSampleBackend)
#include "tst_samplebackend.moc"
