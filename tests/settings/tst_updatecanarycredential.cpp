// The canary token file on real files: every refusal leaves the file as it was, and a token
// that is read is destroyed with its file's content.
#include "harness/TestRegistry.h"

#include "settings/CanaryCredentialLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A private folder holding the token file, as whoever launches a canary build makes it.
struct TokenFolder
{
    // Deletes the whole tree when the struct goes out of scope, so each data row starts on new
    // files.
    QTemporaryDir root;
    QString folder;
    QString file;

    // Builds a layout the loader accepts: a folder of mode 0700 holding a token file of mode 0600,
    // both belonging to the running user. The refusal tests start from here and break one
    // condition at a time.
    explicit TokenFolder(const QByteArray &content)
    {
        folder = root.path() + "/private";
        file = folder + "/token";
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        write(content);
    }
    // Truncate replaces any earlier content, so the same call can refill a file the loader has
    // emptied. The mode is set after writing because a newly created file gets its mode from the
    // umask.
    void write(const QByteArray &content) const
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(content);
        out.close();
        ::chmod(QFile::encodeName(file).constData(), 0600);
    }
    // Opens the path anew on each call and so shows what is on disk now. It follows links, which
    // the "file-link" case relies on. A missing file reads as empty too, which is why emptied
    // files are also checked with QFile::exists().
    QByteArray content() const
    {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }
};

// Gives the running user as the expected owner, which is who the TokenFolder files belong to, so
// ownership is right in tests that are about something else.
std::optional<QString> consume(const QString &path, const std::function<void()> &hook = {})
{
    return CanaryCredentialLoader::consumeToken(path, ::geteuid(), hook);
}

} // namespace

// Tests that need a file build a TokenFolder, change what the row calls for and hand the path to
// the loader. A read that succeeds must leave the file in place but empty. A refusal must give
// nullopt, and for the rows on content, mode and hard links the bytes are then compared with those
// written.
class TestUpdateCanaryCredential : public QObject
{
    Q_OBJECT

private slots:
    void aValidTokenIsReadAndItsFileDestroyed_data();
    void aValidTokenIsReadAndItsFileDestroyed();
    void refusedFilesAreLeftAsTheyWere_data();
    void refusedFilesAreLeftAsTheyWere();
    void refusedFoldersAndLinks_data();
    void refusedFoldersAndLinks();
    void refusedPaths_data();
    void refusedPaths();
    void theEnvironmentNamesTheFile();
    void aFailingHookStillDestroysTheFile();
};

void TestUpdateCanaryCredential::aValidTokenIsReadAndItsFileDestroyed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("token");
    // The punctuation in this row may stand inside a token, unlike the space and the quote marks
    // among the refused rows.
    QTest::newRow("plain") << QByteArray("abc-DEF_0.9~+/=") << QStringLiteral("abc-DEF_0.9~+/=");
    QTest::newRow("newline") << QByteArray("tok\n") << QStringLiteral("tok");
    QTest::newRow("CRLF") << QByteArray("tok\r\n") << QStringLiteral("tok");
    // Line endings are stripped from both ends, however many there are. Other white space is not:
    // a trailing tab gets the file refused.
    QTest::newRow("newlines both ends") << QByteArray("\n\ntok\n") << QStringLiteral("tok");
    // The largest size accepted; one byte more is a refused row.
    QTest::newRow("16384 bytes") << QByteArray(16384, 'a') << QString(16384, u'a');
}

void TestUpdateCanaryCredential::aValidTokenIsReadAndItsFileDestroyed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, token);
    TokenFolder folder(content);
    QCOMPARE(consume(folder.file), std::optional<QString>(token));
    // Emptied, not removed; a second read finds nothing.
    QVERIFY(QFile::exists(folder.file));
    QCOMPARE(folder.content(), QByteArray());
    QCOMPARE(consume(folder.file), std::nullopt);
}

void TestUpdateCanaryCredential::refusedFilesAreLeftAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("secondLink");
    QTest::newRow("mode 0644") << QByteArray("tok") << 0644 << false;
    // Private enough, but without the owner's write permission, which emptying the file needs.
    QTest::newRow("mode 0400") << QByteArray("tok") << 0400 << false;
    // The link count is then 2: the token can also be reached under a name the loader was not
    // given.
    QTest::newRow("a second hard link") << QByteArray("tok") << 0600 << true;
    QTest::newRow("empty") << QByteArray() << 0600 << false;
    QTest::newRow("16385 bytes") << QByteArray(16385, 'a') << 0600 << false;
    QTest::newRow("inner space") << QByteArray("to k") << 0600 << false;
    QTest::newRow("a tab") << QByteArray("tok\t") << 0600 << false;
    QTest::newRow("a quote") << QByteArray("\"tok\"") << 0600 << false;
    QTest::newRow("non-ASCII") << QByteArray("tök") << 0600 << false;
    QTest::newRow("invalid UTF-8") << QByteArray("tok\xff\xfe") << 0600 << false;
    // Stripping the line endings leaves nothing, so this counts as no token, and the file keeps
    // its three bytes.
    QTest::newRow("only newlines") << QByteArray("\r\n\n") << 0600 << false;
}

void TestUpdateCanaryCredential::refusedFilesAreLeftAsTheyWere()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, secondLink);
    TokenFolder folder(content);
    ::chmod(QFile::encodeName(folder.file).constData(), mode_t(mode));
    if (secondLink)
        QCOMPARE(::link(QFile::encodeName(folder.file).constData(), QFile::encodeName(folder.folder + "/again").constData()), 0);
    CanaryCredentialLoader::Error error{};
    // Every row expects the same error and the same text, so a caller cannot tell one reason for a
    // refusal from another.
    QCOMPARE(CanaryCredentialLoader::consumeToken(folder.file, ::geteuid(), {}, &error), std::nullopt);
    QCOMPARE(error, CanaryCredentialLoader::Error::unavailable);
    QCOMPARE(CanaryCredentialLoader::description(error), QStringLiteral("Private update authorization is unavailable."));
    ::chmod(QFile::encodeName(folder.file).constData(), 0600);
    // Compared byte for byte: a refused file may be neither emptied nor trimmed.
    QCOMPARE(folder.content(), content);
}

void TestUpdateCanaryCredential::refusedFoldersAndLinks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("folder 0755") << "folder-0755";
    QTest::newRow("folder of another user") << "other-user";
    QTest::newRow("file of another user") << "file-owner";
    QTest::newRow("folder is a link") << "folder-link";
    QTest::newRow("file is a link") << "file-link";
    QTest::newRow("file is a folder") << "file-folder";
    QTest::newRow("no file") << "missing";
}

void TestUpdateCanaryCredential::refusedFoldersAndLinks()
{
    QFETCH(QString, setup);
    TokenFolder folder("tok");
    QString path = folder.file;
    uid_t user = ::geteuid();
    if (setup == u"folder-0755") {
        ::chmod(QFile::encodeName(folder.folder).constData(), 0755);
    } else if (setup == u"other-user") {
        // Moves the expected owner instead of the files. The effective user id plus one matches
        // neither folder nor file, and the row needs no root rights.
        user += 1;
    } else if (setup == u"file-owner") {
        if (::geteuid() != 0)
            QSKIP("Giving a file to another user needs root");
        // Only the file changes hands. The folder still belongs to the running user, so the
        // refusal has to come from the file's own owner.
        QCOMPARE(::chown(QFile::encodeName(folder.file).constData(), 12345, 12345), 0);
    } else if (setup == u"folder-link") {
        // The link leads to a folder that would be accepted under its own name, so the link alone
        // is the reason for the refusal.
        const QString link = folder.root.path() + "/linked";
        QVERIFY(QFile::link(folder.folder, link));
        path = link + "/token";
    } else if (setup == u"file-link") {
        // The real file keeps its mode, owner and content under another name, and a link takes
        // over the expected one. Nothing but the link can then be the cause.
        const QString target = folder.folder + "/real";
        QVERIFY(QFile::rename(folder.file, target));
        QVERIFY(QFile::link(target, folder.file));
    } else if (setup == u"file-folder") {
        QVERIFY(QFile::remove(folder.file));
        QVERIFY(QDir().mkdir(folder.file));
    } else {
        QVERIFY(QFile::remove(folder.file));
    }
    QCOMPARE(CanaryCredentialLoader::consumeToken(path, user), std::nullopt);
    // Reading follows the link, so this looks at the target and shows that it was not emptied
    // through the link.
    if (setup == u"file-link")
        QCOMPARE(folder.content(), QByteArray("tok"));
}

void TestUpdateCanaryCredential::refusedPaths_data()
{
    // No file is made for these rows. A relative path depends on the working directory, and one
    // ending in a slash, "." or ".." names a folder and not a file.
    QTest::addColumn<QString>("path");
    QTest::newRow("relative") << "private/token";
    QTest::newRow("ends in a slash") << "/tmp/private/";
    QTest::newRow("dot") << "/tmp/private/.";
    QTest::newRow("dot dot") << "/tmp/private/..";
    QTest::newRow("empty") << "";
}

void TestUpdateCanaryCredential::refusedPaths()
{
    QFETCH(QString, path);
    QCOMPARE(consume(path), std::nullopt);
}

// Goes through a missing variable, an empty one and one that names the file. The first two give no
// token and must leave the file as it was.
void TestUpdateCanaryCredential::theEnvironmentNamesTheFile()
{
    TokenFolder folder("tok\n");
    QProcessEnvironment environment;
    QCOMPARE(CanaryCredentialLoader::consumeToken(environment, ::geteuid()), std::nullopt);
    environment.insert(CanaryCredentialLoader::tokenFileEnvironmentKey, QString());
    QCOMPARE(CanaryCredentialLoader::consumeToken(environment, ::geteuid()), std::nullopt);
    QCOMPARE(folder.content(), QByteArray("tok\n"));
    // The name is written out here instead of using the constant. If the constant's text changed,
    // the loader would still find the empty value set above and the test would fail.
    environment.insert(QStringLiteral("PELLORA_UPDATE_CANARY_TOKEN_FILE"), folder.file);
    QCOMPARE(CanaryCredentialLoader::consumeToken(environment, ::geteuid()), std::optional<QString>(QStringLiteral("tok")));
    QCOMPARE(folder.content(), QByteArray());
}

// An exception from the hook does not reach the caller: the result is nullopt, and the file is
// emptied all the same, so that token cannot be read again.
void TestUpdateCanaryCredential::aFailingHookStillDestroysTheFile()
{
    TokenFolder folder("secret-token");
    // Filled inside the hook, because the file is already empty by the time consume() returns.
    QByteArray seenByHook;
    const auto hook = [&] {
        // The hook runs while the token is still in its file.
        seenByHook = folder.content();
        throw std::runtime_error("hook failed");
    };
    QCOMPARE(consume(folder.file, hook), std::nullopt);
    QCOMPARE(seenByHook, QByteArray("secret-token"));
    QVERIFY(QFile::exists(folder.file));
    QCOMPARE(folder.content(), QByteArray());

    // A hook that returns lets the token through.
    folder.write("next");
    int calls = 0;
    QCOMPARE(consume(folder.file, [&calls] { ++calls; }), std::optional<QString>(QStringLiteral("next")));
    QCOMPARE(calls, 1);
}

PELLORA_TEST_GUILESS_MAIN(TestUpdateCanaryCredential)
#include "tst_updatecanarycredential.moc"
