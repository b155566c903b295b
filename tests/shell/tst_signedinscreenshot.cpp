#include "FakeBackend.h"
#include "SampleData.h"
#include "harness/TestRegistry.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `pellora --screenshot FILE` for a user whose sign-in is stored: the start goes through
// the account's loading to the main window (or back to the sign-in when the service ends
// the session), switching screens with a fade, and must still write the picture and exit.
class TestSignedInScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void writesTheScreenshot_data();
    void writesTheScreenshot();
};

void TestSignedInScreenshot::writesTheScreenshot_data()
{
    QTest::addColumn<bool>("sessionRefused");
    QTest::addColumn<QString>("requestOfTheScreen");

    QTest::newRow("the account loads: the main window") << false << QStringLiteral("/api/roleseek/jobs");
    QTest::newRow("the service ends the session: the sign-in") << true << QStringLiteral("/api/roleseek/me");
}

void TestSignedInScreenshot::writesTheScreenshot()
{
    QFETCH(bool, sessionRefused);
    QFETCH(QString, requestOfTheScreen);

    FakeBackend backend;
    SampleData::install(backend);
    if (sessionRefused) {
        const FakeReply refused = FakeReply::json(401, QJsonObject{{"success", false}, {"error", "Session ended"}});
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/roleseek/me"), refused);
        backend.on(QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"), refused);
    }
    QVERIFY(backend.start());

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString picture = scratch.filePath(QStringLiteral("signed-in.png"));
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(PELLORA_SIGNED_IN_HOST),
              {QStringLiteral("--api-base-url"), backend.url().toString(), QStringLiteral("--screenshot"), picture});
    QVERIFY(app.waitForStarted());
    // The backend answers on this thread's event loop while the app runs.
    QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 90000);

    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    const QImage image(picture);
    QVERIFY2(!image.isNull(), "no screenshot was written");
    QVERIFY(!backend.requests(QStringLiteral("GET"), requestOfTheScreen).isEmpty());
}

PELLORA_TEST_GUILESS_MAIN(TestSignedInScreenshot)
#include "tst_signedinscreenshot.moc"
