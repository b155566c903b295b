// The sample backend's candidate data read by the client's own endpoints and records: the
// resume library, its generated PDF and analysis, both application profiles with the stale
// revision answered 409, the revision-checked preference save, and the voice service.

#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "net/APIClient.h"
#include "preferences/PreferenceEndpoints.h"
#include "profile/ProfileEndpoints.h"
#include "resumes/ResumeEndpoints.h"
#include "voice/VoiceEndpoints.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// QtTest calls `init` before and `cleanup` after each test function, so each one talks to a
// backend process of its own. What one test uploads, deletes or saves can't reach the counts and
// revisions another expects: the library holds 2 resumes at the start of `uploadThenDelete`
// whichever test ran before it.
class TestSampleCandidate : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_process = std::make_unique<QProcess>();
        m_process->start(QStringLiteral(PELLORA_SAMPLE_BACKEND_PATH), {QStringLiteral("--quiet")});
        QVERIFY(m_process->waitForStarted(5000));
        // `waitForStarted` tells only that the process runs. The address is known once the backend
        // has printed a whole line, so the read has to wait for that.
        QTRY_VERIFY_WITH_TIMEOUT(m_process->canReadLine(), 5000);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)$"))
                .match(QString::fromUtf8(m_process->readLine()).trimmed());
        QVERIFY(match.hasMatch());
        m_network = std::make_unique<QNetworkAccessManager>();
        // Keeps the loopback requests off a proxy set for the application or the system.
        m_network->setProxy(QNetworkProxy::NoProxy);
        APIClient::TestConfiguration configuration;
        configuration.session = m_network.get();
        configuration.baseURL = match.captured(1);
        m_client = std::make_unique<APIClient>(configuration);
    }
    // The client was given a raw pointer to the network manager, so it goes first. The kill is
    // followed by a wait, so that the process has ended before the next `init` replaces it.
    void cleanup()
    {
        m_client.reset();
        m_network.reset();
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    void resumeLibraryAndAnalysis()
    {
        const auto library = await(ResumeEndpoints::getResumes(*m_client));
        QVERIFY(library.ok());
        QCOMPARE(library.value().resumes.size(), 2);
        QVERIFY(library.value().resumes.first().isDefault);

        const auto file = await(ResumeEndpoints::downloadResumeFileWithFilename(*m_client, 7301));
        QVERIFY(file.ok());
        // The file must open with the PDF header and close with the end mark; `trimmed` allows for
        // a line break after that mark.
        QVERIFY(file.value().bytes.startsWith("%PDF-1.4"));
        QVERIFY(file.value().bytes.trimmed().endsWith("%%EOF"));
        QCOMPARE(file.value().fileName, QStringLiteral("Maya_Chen_Resume.pdf"));

        const auto summary = await(ResumeEndpoints::getResumeSummary(*m_client));
        QCOMPARE(summary.value().resume->processingStatus, std::optional<QString>("ready"));
        // The size the summary reports is held against the bytes just downloaded, not against a
        // fixed number, so the generated PDF may change as long as the two agree.
        QCOMPARE(summary.value().resume->fileSize, std::optional<qint64>(file.value().bytes.size()));

        const auto analysis = await(ResumeEndpoints::getResumeInsights(*m_client));
        QVERIFY(analysis.ok());
        // A reference into `analysis`, which therefore has to stay in scope for the checks below.
        // The numbers they expect are the sample's own data and change with it.
        const ResumeInsights &insights = *analysis.value().insights;
        QCOMPARE(insights.structured.totalYearsExperience, std::optional<qint64>(7));
        QCOMPARE(insights.scoreStats.avgScore, std::optional<qint64>(71));
        QCOMPARE(insights.topJobs.at(1).score, 88);
        QCOMPARE(insights.topJobs.first().dimensionScores.size(), 6);
        QVERIFY(insights.structured.seniorityByFunction->contains("strategy_operations"));
    }

    void uploadThenDelete()
    {
        const QByteArray pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
        const auto uploaded = await(ResumeEndpoints::uploadResume(*m_client, "new.pdf", "application/pdf",
                                                                  ResumeEndpoints::encodeFile(pdf), "Design"));
        QVERIFY(uploaded.ok() && uploaded.value().success);
        // The id is taken from the reply, as the backend assigns it. With the 2 sample resumes the
        // upload makes 3.
        const qint64 id = uploaded.value().resume->id;
        QCOMPARE(await(ResumeEndpoints::getResumes(*m_client)).value().resumes.size(), 3);
        QVERIFY(await(ResumeEndpoints::deleteResumeById(*m_client, id)).value().success);
        // Deleting the same id twice shows that the first call really removed it. The second still
        // brings a reply, with `success` false; the refused upload below is read the same way.
        QVERIFY(!await(ResumeEndpoints::deleteResumeById(*m_client, id)).value().success);
        const auto refused = await(ResumeEndpoints::uploadResume(*m_client, "x.txt", "txt", "aGVsbG8=", std::nullopt));
        QVERIFY(!refused.value().success);
    }

    void profilesAndTheStaleRevision()
    {
        const auto fixed = await(ProfileEndpoints::getApplicationProfile(*m_client));
        QVERIFY(fixed.ok());
        QCOMPARE(fixed.value().profile->willingToRelocate, std::optional<QString>("Yes"));
        QCOMPARE(fixed.value().profile->education->size(), 1);

        const auto schema = await(ProfileEndpoints::getApplicationProfileSchemaV2(*m_client));
        QVERIFY(schema.ok());
        // An editor of each kind, and number and date education columns.
        QSet<QString> inputTypes;
        // Sets are enough here: each listed kind has to occur at least once, while its count, its
        // order and kinds outside the list don't matter.
        for (const ApplicationProfileFieldDefinitionV2 &field : schema.value().fields)
            inputTypes.insert(field.inputType);
        for (const char *type : {"boolean", "number", "date", "multiselect", "select", "text"})
            QVERIFY2(inputTypes.contains(QLatin1String(type)), type);
        QSet<QString> columnTypes;
        for (const ApplicationEducationFieldV2 &column : schema.value().educationFields)
            columnTypes.insert(column.inputType);
        QVERIFY(columnTypes.contains("number") && columnTypes.contains("date"));
        const auto synced = await(ProfileEndpoints::getApplicationProfileV2(*m_client));
        QVERIFY(synced.ok());
        // Read from the backend, so the checks below hold for whatever revision the sample starts
        // with.
        const qint64 revision = synced.value().profile.revision;

        ProfileEndpoints::ProfileUpdateV2 update;
        // One behind is enough to be stale. With the profile at 4, this sends 3 and gets the 409;
        // the second save sends 4 and gets back 5. That 5 also shows that the refused save didn't
        // move the revision.
        update.expectedRevision = revision - 1;
        const auto stale = await(ProfileEndpoints::updateApplicationProfileV2(*m_client, update));
        QVERIFY(!stale.ok() && stale.error().isServerStatus(409));
        update.expectedRevision = revision;
        update.changes = {ApplicationProfileChangeV2{"phone", "answered", ApplyJSONValue::string("+1 415 555 0199"), "global", {}}};
        const auto saved = await(ProfileEndpoints::updateApplicationProfileV2(*m_client, update));
        QVERIFY(saved.ok());
        QCOMPARE(saved.value().revision, revision + 1);
        QCOMPARE(saved.value().changedKeys, QList<QString>{"phone"});
    }

    void preferenceSaveWithAStaleRevision()
    {
        JobPreferences preferences;
        // The test counts on the backend holding a revision other than 3.
        preferences.discoveryPreferenceRevision = 3;
        const auto stale = await(PreferenceEndpoints::updateDiscoveryPreferences(*m_client, preferences));
        QVERIFY(!stale.ok());
        const DiscoveryPreferenceConflict *conflict = stale.error().conflict();
        QVERIFY(conflict);
        QCOMPARE(conflict->message, QStringLiteral("Your preferences changed on another device."));
        // The conflict brings the server's own preferences, their revision included. Sent back as
        // they are, they pass the check and the revision goes up by one, so a client can recover
        // without another fetch.
        const auto saved =
            await(PreferenceEndpoints::updateDiscoveryPreferences(*m_client, conflict->authoritativePreferences));
        QVERIFY(saved.ok());
        QCOMPARE(saved.value().discoveryPreferenceRevision, conflict->authoritativePreferences.discoveryPreferenceRevision + 1);
        // Takes no revision, so it can follow the save directly.
        QVERIFY(await(PreferenceEndpoints::updateCandidateExperience(*m_client, 7)).ok());
    }

    void voiceService()
    {
        const auto token = await(VoiceEndpoints::fetchRealtimeToken(*m_client));
        QVERIFY(token.ok());
        // The realtime address must lead to this machine too, or a voice test would leave the
        // local backend.
        QVERIFY(QUrl(token.value().webrtcUrl).host() == u"127.0.0.1");
        SessionCloseSnapshot snapshot;
        snapshot.mintSucceeded = true;
        // The close names the session the token was issued for. The summary below asks with the
        // same id after that close, so the backend has to answer for a closed session as well.
        snapshot.backendSessionId = token.value().sessionId;
        QVERIFY(await(VoiceEndpoints::closeRealtimeSession(*m_client, snapshot)));
        const auto summary = await(VoiceEndpoints::fetchVoiceSummary(*m_client, {{"user", "Product roles"}},
                                                                     token.value().sessionId));
        QVERIFY(summary.ok());
        QCOMPARE(summary.value().dreamCompanies->size(), 3);
    }

private:
    // Members are destroyed in reverse order: client, then network manager, then process, the same
    // order as in `cleanup`.
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<APIClient> m_client;
};

PELLORA_TEST_GUILESS_MAIN(TestSampleCandidate)
#include "tst_samplecandidate.moc"
