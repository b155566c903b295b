/*
 * Drives the resume calls through a client wired to a fake backend, then looks at both ends: the
 * request the backend recorded and the result the caller received. Each test that sends something
 * builds its own ClientFixture, so recorded requests and cached counts do not leak between table
 * rows. Replies have to be registered before the call is awaited. Cache clearing is observed in
 * two ways: a probe counts invalidations, or the counts are read before and after a call and the
 * backend's requests for them are counted.
 */
#include "harness/CountsInvalidationProbe.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "resumes/ResumeEndpoints.h"
#include "jobs/JobEndpoints.h"

#include <QTest>

// The resume endpoints over the loopback backend: what the upload sends and reports, the
// paths and verbs, the in-memory download with its cap and file name, and which replies
// clear the cached counts.

namespace {

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// A complete stored resume with the server's snake_case keys. Taking a key out can turn a reply
// that tests expect to succeed into a decoding error, which is how the malformed list test makes
// its bad entry.
QJsonObject storedResume(qint64 id)
{
    return QJsonObject{{"id", id},           {"label", "Product"},   {"is_default", false},
                       {"file_name", "cv.pdf"}, {"uploaded_at", "2026-11-02T15:04:00Z"}, {"is_parsed", false},
                       {"score_count", 0}};
}

} // namespace

class TestResumeEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void uploadBodyKeys_data()
    {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<QStringList>("keys");
        // Without a value the label key is left out of the body altogether, while an empty string,
        // as in the next row, is still sent as a label.
        QTest::newRow("no label") << std::optional<QString>() << QStringList{"fileData", "fileName", "fileType"};
        QTest::newRow("empty label") << std::optional<QString>("")
                                     << QStringList{"fileData", "fileName", "fileType", "label"};
        QTest::newRow("label") << std::optional<QString>("  Product  ")
                               << QStringList{"fileData", "fileName", "fileType", "label"};
    }
    void uploadBodyKeys()
    {
        QFETCH(std::optional<QString>, label);
        QFETCH(QStringList, keys);
        const QJsonObject body = ResumeEndpoints::makeResumeUploadBody("cv.pdf", "application/pdf", "JVBE", label);
        QCOMPARE(keysOf(body), keys);
        // In the row without a label the key is absent, toString() gives an empty string and so
        // does value_or; the key list checked above is what tells that row from the empty label.
        QCOMPARE(body.value("label").toString(), label.value_or(QString())); // never trimmed
    }

    void uploadSendsOneLineOfBase64AndReportsProgress()
    {
        ClientFixture fx;
        fx.backend.on("POST", "/api/roleseek/resume",
                      FakeReply::json(200, QJsonObject{{"success", true}, {"keywords_count", 12},
                                                       {"resume", storedResume(31)}}));
        // 300,000 bytes become 400,000 Base64 characters, as every 3 bytes turn into 4. The factor
        // 31 is odd, so char(i * 31) passes through all 256 byte values in each run of 256 steps,
        // and the comparison at the end covers every one of them.
        QByteArray file(300'000, '\0');
        for (int i = 0; i < file.size(); ++i)
            file[i] = char(i * 31);
        const QString encoded = ResumeEndpoints::encodeFile(file);
        QVERIFY(!encoded.contains(u'\n') && !encoded.contains(u'\r'));

        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        int reports = 0;
        auto reply = await(ResumeEndpoints::uploadResume(*fx.client, "cv.pdf", "application/pdf", encoded, "Product",
                                                         [&](qint64 sent, qint64 total) {
                                                             // Progress may repeat a value but must not go back.
                                                             // A failed check here leaves only the callback,
                                                             // though the test is still marked as failed.
                                                             QVERIFY(sent >= lastSent);
                                                             lastSent = sent;
                                                             lastTotal = total;
                                                             ++reports;
                                                         }));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().resume->id, 31);
        QCOMPARE(reply.value().keywordsCount, std::optional<qint64>(12));
        QVERIFY(reports > 0);
        QCOMPARE(lastSent, lastTotal);
        // The total covers the whole JSON body, which carries the file name, the type and the
        // label besides the 400,000 encoded characters, so it must exceed the encoded file alone.
        QVERIFY(lastTotal > encoded.size());
        const QJsonObject sent = fx.backend.lastRequest().jsonObject();
        QCOMPARE(QByteArray::fromBase64(sent.value("fileData").toString().toLatin1()), file);
    }

    void pathsAndVerbs_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // The singular path stands for the current resume, the plural one for the library or, with
        // an id, for one entry in it. One letter separates the two.
        QTest::newRow("summary") << "summary" << "GET" << "/api/roleseek/resume";
        QTest::newRow("insights") << "insights" << "GET" << "/api/roleseek/resume/insights";
        QTest::newRow("library") << "library" << "GET" << "/api/roleseek/resumes";
        QTest::newRow("default") << "default" << "PUT" << "/api/roleseek/resumes/42/default";
        QTest::newRow("delete one") << "deleteOne" << "DELETE" << "/api/roleseek/resumes/42";
        QTest::newRow("delete current") << "deleteCurrent" << "DELETE" << "/api/roleseek/resume";
    }
    void pathsAndVerbs()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        ClientFixture fx;
        // One reply serves all six rows. The empty resumes list is there for the library call,
        // whose decoder fails without it.
        fx.backend.setDefaultHandler([](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"resumes", QJsonArray{}}});
        });
        bool ok = false;
        // The final else takes deleteCurrent, so a new row with a misspelt call name would also
        // end up in deleteResume.
        if (call == u"summary")
            ok = await(ResumeEndpoints::getResumeSummary(*fx.client)).ok();
        else if (call == u"insights")
            ok = await(ResumeEndpoints::getResumeInsights(*fx.client)).ok();
        else if (call == u"library")
            ok = await(ResumeEndpoints::getResumes(*fx.client)).ok();
        else if (call == u"default")
            ok = await(ResumeEndpoints::setDefaultResume(*fx.client, 42)).ok();
        else if (call == u"deleteOne")
            ok = await(ResumeEndpoints::deleteResumeById(*fx.client, 42)).ok();
        else
            ok = await(ResumeEndpoints::deleteResume(*fx.client)).ok();
        QVERIFY(ok);
        const RecordedRequest request = fx.backend.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(QString::fromUtf8(request.target), path);
        QVERIFY(request.body.isEmpty());
    }

    void deletionsClearCountsOnAnyDecodedReply_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("byId");
        QTest::addColumn<int>("invalidations");
        QTest::newRow("deleted") << FakeReply::json(200, QJsonObject{{"success", true}}) << true << 1;
        // A refusal is still a decoded reply, so the counts are cleared although success is false.
        QTest::newRow("refused") << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "x"}}) << true << 1;
        QTest::newRow("current refused") << FakeReply::json(200, QJsonObject{{"success", false}}) << false << 1;
        QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "boom"}}) << true << 0;
        // Valid JSON with status 200, but without the success member it does not decode, and the
        // counts stay.
        QTest::newRow("undecodable") << FakeReply::json(200, QJsonObject{{"ok", true}}) << true << 0;
    }
    void deletionsClearCountsOnAnyDecodedReply()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, byId);
        QFETCH(int, invalidations);
        ClientFixture fx;
        CountsInvalidationProbe probe(*fx.client);
        fx.backend.setDefaultHandler([reply](const RecordedRequest &) { return reply; });
        const auto result = byId ? await(ResumeEndpoints::deleteResumeById(*fx.client, 5))
                                 : await(ResumeEndpoints::deleteResume(*fx.client));
        // The expected number doubles as the expected outcome: 1 goes with an ok result, 0 with an
        // error.
        QCOMPARE(result.ok(), invalidations > 0);
        QCOMPARE(probe.count(), invalidations);
    }

    // A new resume is scored against every job: the counts read before an upload the server
    // answered are fetched again after it.
    void uploadClearsCachedCountsOnAnyDecodedReply_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("countsRequests");
        // 2 stands for one counts request before the upload and one after it, because the cached
        // value was dropped. 1 means that the second read was answered from the cache.
        QTest::newRow("uploaded") << FakeReply::json(200, QJsonObject{{"success", true}, {"resume", storedResume(31)}})
                                  << 2;
        QTest::newRow("refused") << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Too large"}}) << 2;
        QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "boom"}}) << 1;
    }
    void uploadClearsCachedCountsOnAnyDecodedReply()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, countsRequests);
        const QString counts = QStringLiteral("/api/roleseek/counts");
        ClientFixture fx;
        fx.backend.on("GET", counts,
                      FakeReply::json(200, QJsonObject{{"success", true}, {"counts", QJsonObject{{"new", 4}}}}));
        fx.backend.on("POST", "/api/roleseek/resume", reply);
        // This read fills the cache. Without it the read after the upload would be the first
        // request, and the total would be 1 in every row.
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*fx.client)).ok());
        const auto upload = await(ResumeEndpoints::uploadResume(*fx.client, "cv.pdf", "application/pdf", "JVBE", "CV"));
        QCOMPARE(upload.ok(), countsRequests == 2);
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*fx.client)).ok());
        QCOMPARE(fx.backend.requestCount("GET", counts), countsRequests);
    }

    void nothingElseClearsCounts()
    {
        ClientFixture fx;
        CountsInvalidationProbe probe(*fx.client);
        fx.backend.setDefaultHandler([](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}});
        });
        QVERIFY(await(ResumeEndpoints::setDefaultResume(*fx.client, 1)).ok());
        QCOMPARE(probe.count(), 0);
    }

    void downloadKeepsBytesAndOffersASafeName()
    {
        ClientFixture fx;
        // The second line holds four bytes that are not valid UTF-8, so a download passed through
        // a QString would come back changed.
        const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj";
        fx.backend.on("GET", "/api/roleseek/resumes/42/file",
                      FakeReply::raw(200, pdf, "application/pdf")
                          .withHeader("Content-Disposition", R"(attachment; filename="../../etc/cv 2024.pdf")"));
        fx.backend.on("GET", "/api/roleseek/resume/file", FakeReply::raw(200, pdf, "application/pdf"));

        const auto stored = await(ResumeEndpoints::downloadResumeFileWithFilename(*fx.client, 42));
        QVERIFY(stored.ok());
        QCOMPARE(stored.value().bytes, pdf);
        // Only the last part of the offered path is kept, space included. The reply for the
        // current resume has no Content-Disposition header and gets the name resume.pdf instead.
        QCOMPARE(stored.value().fileName, QStringLiteral("cv 2024.pdf"));

        const auto current = await(ResumeEndpoints::downloadResumeFileWithFilename(*fx.client));
        QCOMPARE(current.value().fileName, QStringLiteral("resume.pdf"));
        QCOMPARE(await(ResumeEndpoints::downloadResumeFile(*fx.client)).value(), pdf);
        // No JSON content type on a request without a body.
        QVERIFY(fx.backend.lastRequest().header("content-type").isEmpty());
    }

    void downloadStopsPast32MiB_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("ok");
        const qint64 cap = ResumeEndpoints::maxDownloadBytes;
        // The body has only 1,024 bytes, so its size cannot be what gets it refused; the announced
        // length of cap + 1 has to be enough.
        QTest::newRow("announced too large")
            << FakeReply::raw(200, QByteArray(1024, 'x'), "application/pdf").withContentLength(cap + 1) << false;
        // 33 chunks of 1 MiB make 34,603,008 bytes, one chunk too many. With the last chunk
        // removed 33,554,432 remain, which equals the cap and passes: the limit is inclusive.
        QList<QByteArray> chunks(33, QByteArray(1024 * 1024, 'x'));
        QTest::newRow("streamed past the cap") << FakeReply::chunks(200, chunks, 0, "application/pdf") << false;
        chunks.removeLast();
        QTest::newRow("exactly the cap") << FakeReply::chunks(200, chunks, 0, "application/pdf") << true;
    }
    void downloadStopsPast32MiB()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, ok);
        ClientFixture fx;
        fx.backend.on("GET", "/api/roleseek/resume/file", reply);
        const auto result = await(ResumeEndpoints::downloadResumeFileWithFilename(*fx.client));
        QCOMPARE(result.ok(), ok);
        if (ok)
            QCOMPARE(result.value().bytes.size(), ResumeEndpoints::maxDownloadBytes);
        else
            QVERIFY(result.error().is(APIError::Kind::InvalidResponse));
    }

    void oneMalformedResumeFailsTheList()
    {
        ClientFixture fx;
        // The first entry is good, so the failure can only come from the second. The caller gets
        // an error, not a list shortened to its good entries.
        QJsonObject bad = storedResume(2);
        bad.remove("is_parsed");
        fx.backend.on("GET", "/api/roleseek/resumes",
                      FakeReply::json(200, QJsonObject{{"success", true}, {"resumes", QJsonArray{storedResume(1), bad}}}));
        const auto reply = await(ResumeEndpoints::getResumes(*fx.client));
        QVERIFY(!reply.ok());
        QVERIFY(reply.error().is(APIError::Kind::DecodingError));
    }
};

// The class is declared in a .cpp file, so the output of moc has to be included below it for the
// test to link.
PELLORA_TEST_GUILESS_MAIN(TestResumeEndpoints)
#include "tst_resumeendpoints.moc"
