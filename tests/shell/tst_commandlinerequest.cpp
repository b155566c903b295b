/*
 * Runs whole argument lists, program name first, through CommandLineRequest::of and compares the
 * request it returns with the expected one. The rows pair plain requests with lookalikes that must
 * still start the app. A separate case searches the help text for what a user can pass.
 */
#include "harness/TestRegistry.h"
#include "shell/CommandLineRequest.h"

#include <QTest>

using Request = CommandLineRequest::Request;

// Which launches print help or the version instead of starting the app: the address a
// browser hands over and the values of options are never taken for a request.
class TestCommandLineRequest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheRequest_data();
    void readsTheRequest();
    void helpNamesEveryOptionAUserGives();
};

void TestCommandLineRequest::readsTheRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");

    QTest::newRow("no arguments") << QStringList{"pellora"} << Request::run;
    QTest::newRow("--help") << QStringList{"pellora", "--help"} << Request::help;
    QTest::newRow("-h") << QStringList{"pellora", "-h"} << Request::help;
    QTest::newRow("--version") << QStringList{"pellora", "--version"} << Request::version;
    QTest::newRow("-v") << QStringList{"pellora", "-v"} << Request::version;
    // The value xcb is passed over and reading goes on, so a request after an option with a value
    // still counts.
    QTest::newRow("help after other options") << QStringList{"pellora", "-platform", "xcb", "--help"} << Request::help;
    QTest::newRow("the first request wins") << QStringList{"pellora", "--version", "--help"} << Request::version;
    // The address is a single argument; --help and -v inside its query do not count, because only
    // a whole argument can be a request.
    QTest::newRow("sign-in return address")
        << QStringList{"pellora", "pellora://auth/callback?code=--help&state=-v"} << Request::run;
    // Here -h is the file name that --screenshot takes. The next two rows hold the same rule for
    // -uiTestMode and -platform.
    QTest::newRow("screenshot file named like an option") << QStringList{"pellora", "--screenshot", "-h"} << Request::run;
    QTest::newRow("test mode value") << QStringList{"pellora", "-uiTestMode", "--version"} << Request::run;
    QTest::newRow("Qt platform value") << QStringList{"pellora", "-platform", "-v"} << Request::run;
    // The first entry is the program's own name, so it is skipped even when it reads like a
    // request.
    QTest::newRow("program name alone") << QStringList{"--help"} << Request::run;
    QTest::newRow("unknown option") << QStringList{"pellora", "--helpful"} << Request::run;
}

void TestCommandLineRequest::readsTheRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(Request, request);
    QCOMPARE(CommandLineRequest::of(arguments), request);
}

void TestCommandLineRequest::helpNamesEveryOptionAUserGives()
{
    const QByteArray help = CommandLineRequest::helpText();
    for (const char *option : {"--help", "--version", "--screenshot FILE", "pellora://"})
        QVERIFY2(help.contains(option), option);
}

PELLORA_TEST_APPLESS_MAIN(TestCommandLineRequest)
#include "tst_commandlinerequest.moc"
