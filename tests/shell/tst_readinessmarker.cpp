// The release-qualification readiness marker: where it may be made, how it is written, that
// a failed write leaves nothing behind, and when the application delegate writes it.

#include "harness/TestRegistry.h"
#include "shell/AppDelegate.h"
#include "shell/ReleaseQualificationReadiness.h"
#include "core/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

using namespace std::chrono_literals;
namespace Readiness = ReleaseQualificationReadiness;

namespace {

// A file that cannot be opened reads as "<missing>", so a comparison fails showing that text
// instead of passing for an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Has the signature of write(2), so its address can replace FileCalls::write. It reports failure
// the same way, with -1 and errno, and the tests expect that errno back as the error's code.
ssize_t failingWrite(int, const void *, size_t)
{
    errno = ENOSPC;
    return -1;
}

// Writes one byte, then fails: a half-written file.
ssize_t shortThenFailingWrite(int fd, const void *data, size_t size)
{
    // A plain function pointer carries no state, so the flag is static and lives across calls.
    // With "123456\n" the first call stores only "1" and the second fails with EIO.
    static bool wroteOnce = false;
    if (!wroteOnce && size > 0) {
        wroteOnce = true;
        return ::write(fd, data, 1);
    }
    // Cleared on the failing call, so the next marker written through this function starts with
    // its one good byte again.
    wroteOnce = false;
    errno = EIO;
    return -1;
}

// Interrupted once, then writes normally.
ssize_t interruptedWrite(int fd, const void *data, size_t size)
{
    // Cleared by the call that gets through. A writer that gave up on EINTR would leave it set for
    // the rest of the process.
    static bool interrupted = false;
    if (!interrupted) {
        interrupted = true;
        errno = EINTR;
        return -1;
    }
    interrupted = false;
    return ::write(fd, data, size);
}

int failingFsync(int)
{
    errno = EIO;
    return -1;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. As the class with Q_OBJECT is
// defined in a .cpp file, its generated code has to be included at the end of that file.
class TestReadinessMarker : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void markerPath_data();
    void markerPath();
    void parentThroughASymbolicLinkIsRefused();
    void writesTheProcessIdentifierOnceWithOwnerOnlyAccess();
    void existingFileIsNeverOverwritten();
    void existingSymbolicLinkIsNotFollowed();
    void failedWriteOrFlushLeavesNoMarker_data();
    void failedWriteOrFlushLeavesNoMarker();
    void interruptedWriteIsRepeated();

    void delegateWritesAtTheFirstCheckThatSeesTheWindow();
    void delegateGivesUpAfterFifteenSeconds();
    void delegateWithoutRequestSchedulesNothing();
    void delegateRefusesAPathOutsideTheTemporaryDirectory();
    void delegateSchedulesOncePerProcess();

private:
    QString tmp(const QString &relative) const { return m_tmp->path() + u'/' + relative; }
    std::unique_ptr<AppDelegate> delegate(std::optional<QString> request);

    // Held by pointer so that init() can replace both directories. The destructor of a
    // QTemporaryDir removes the old one with everything in it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<QTemporaryDir> m_outside;
    // Not reset by init(): its time runs on from case to case, so the cases only advance it by
    // relative steps.
    ManualClock m_clock;
    // The delegate's window check reads this through a closure each time it is asked, so a case
    // can make the window appear between two checks.
    bool m_visible = false;
};

// Qt Test calls this before every test function and every data row, so no marker, link or file
// from an earlier one can affect the next.
void TestReadinessMarker::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid() && m_outside->isValid());
    QVERIFY(QDir(m_tmp->path()).mkpath(QStringLiteral("sub/deeper")));
    m_visible = false;
}

void TestReadinessMarker::markerPath_data()
{
    QTest::addColumn<QString>("path");     // relative to the temporary directory unless absolute
    QTest::addColumn<QString>("expected"); // relative to the real temporary directory; empty: refused

    QTest::newRow("directly inside") << "ready" << "ready";
    QTest::newRow("in a real subdirectory") << "sub/deeper/ready" << "sub/deeper/ready";
    QTest::newRow("dot-dot that stays inside") << "sub/../sub/./ready" << "sub/ready";
    // Resolves to a sibling of the temporary directory.
    QTest::newRow("dot-dot that leaves") << "../ready" << "";
    QTest::newRow("missing directory") << "nowhere/ready" << "";
    // The test creates sub/file as a regular file, so the parent exists but is no directory.
    QTest::newRow("a file as directory") << "sub/file/ready" << "";
    QTest::newRow("the directory itself") << "" << "";
    QTest::newRow("elsewhere") << "/etc/ready" << "";
}

void TestReadinessMarker::markerPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFile file(tmp(QStringLiteral("sub/file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // An empty path stands for the temporary directory itself and is passed without the slash that
    // tmp() would append.
    const QString full = path.startsWith(u'/') ? path : (path.isEmpty() ? m_tmp->path() : tmp(path));
    const auto marker = Readiness::markerPath(full, m_tmp->path());
    // Refusal is an empty optional. If a path comes back after all, value_or puts it into the
    // failure message.
    if (expected.isEmpty()) {
        QVERIFY2(!marker, qPrintable(marker.value_or(QString())));
        return;
    }
    QVERIFY(marker);
    // The temporary directory may itself be reached through a symbolic link, as on macOS, so the
    // result is compared with its canonical path, not with the one passed in.
    QCOMPARE(*marker, QFileInfo(m_tmp->path()).canonicalFilePath() + u'/' + expected);
}

void TestReadinessMarker::parentThroughASymbolicLinkIsRefused()
{
    // Links to a directory inside the temporary directory, and to one outside it.
    QVERIFY(QFile::link(tmp(QStringLiteral("sub")), tmp(QStringLiteral("inside-link"))));
    QVERIFY(QFile::link(m_outside->path(), tmp(QStringLiteral("outside-link"))));
    // Refused although the link leads to a directory inside: what counts is that the parent is a
    // link, not where it ends.
    QVERIFY(!Readiness::markerPath(tmp(QStringLiteral("inside-link/ready")), m_tmp->path()));
    QVERIFY(!Readiness::markerPath(tmp(QStringLiteral("outside-link/ready")), m_tmp->path()));
    // Here the immediate parent, deeper, is a real directory and the link sits one level above it,
    // so looking at the last directory alone would not be enough.
    QVERIFY(!Readiness::markerPath(tmp(QStringLiteral("inside-link/deeper/ready")), m_tmp->path()));
}

void TestReadinessMarker::writesTheProcessIdentifierOnceWithOwnerOnlyAccess()
{
    const auto marker = Readiness::markerPath(tmp(QStringLiteral("sub/ready")), m_tmp->path());
    QVERIFY(marker);
    QVERIFY(Readiness::writeMarker(*marker, 4242, m_tmp->path()).ok());
    QCOMPARE(contents(*marker), QByteArray("4242\n"));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(*marker).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    // A different identifier, so that an overwrite would show as "7" in the contents.
    const auto again = Readiness::writeMarker(*marker, 7, m_tmp->path());
    QVERIFY(!again.ok());
    QCOMPARE(again.error().code, EEXIST);
    QCOMPARE(contents(*marker), QByteArray("4242\n"));
}

void TestReadinessMarker::existingFileIsNeverOverwritten()
{
    QFile existing(tmp(QStringLiteral("ready")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("someone else's");
    existing.close();
    // An occupied path still gets through markerPath; it is writeMarker that refuses it.
    const auto marker = Readiness::markerPath(existing.fileName(), m_tmp->path());
    QVERIFY(marker);
    QVERIFY(!Readiness::writeMarker(*marker, 99, m_tmp->path()).ok());
    QCOMPARE(contents(existing.fileName()), QByteArray("someone else's"));
}

void TestReadinessMarker::existingSymbolicLinkIsNotFollowed()
{
    // The target is never created, so the link dangles. A write that followed it would create the
    // file, which the last check would find.
    const QString target = m_outside->path() + QStringLiteral("/target");
    QVERIFY(QFile::link(target, tmp(QStringLiteral("ready"))));
    const auto marker = Readiness::markerPath(tmp(QStringLiteral("ready")), m_tmp->path());
    QVERIFY(marker);
    QVERIFY(!Readiness::writeMarker(*marker, 99, m_tmp->path()).ok());
    QVERIFY(!QFile::exists(target));
}

void TestReadinessMarker::failedWriteOrFlushLeavesNoMarker_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("expectedErrno");
    QTest::newRow("write fails") << 0 << ENOSPC;
    QTest::newRow("write stops half way") << 1 << EIO;
    QTest::newRow("flush fails") << 2 << EIO;
}

void TestReadinessMarker::failedWriteOrFlushLeavesNoMarker()
{
    QFETCH(int, failure);
    QFETCH(int, expectedErrno);
    // Starts from the real calls and replaces just one, so the steps before the failing one really
    // happen on disk.
    Readiness::FileCalls calls = Readiness::FileCalls::system();
    if (failure == 0)
        calls.write = &failingWrite;
    else if (failure == 1)
        calls.write = &shortThenFailingWrite;
    else
        calls.fsync = &failingFsync;

    const auto marker = Readiness::markerPath(tmp(QStringLiteral("ready")), m_tmp->path());
    QVERIFY(marker);
    // Six digits and a newline make the content longer than the single byte that
    // shortThenFailingWrite lets through.
    const auto written = Readiness::writeMarker(*marker, 123456, m_tmp->path(), calls);
    QVERIFY(!written.ok());
    QCOMPARE(written.error().code, expectedErrno);
    QVERIFY(!QFile::exists(*marker));
}

void TestReadinessMarker::interruptedWriteIsRepeated()
{
    Readiness::FileCalls calls = Readiness::FileCalls::system();
    calls.write = &interruptedWrite;
    const auto marker = Readiness::markerPath(tmp(QStringLiteral("ready")), m_tmp->path());
    QVERIFY(marker);
    QVERIFY(Readiness::writeMarker(*marker, 31, m_tmp->path(), calls).ok());
    QCOMPARE(contents(*marker), QByteArray("31\n"));
}

// MARK: the delegate's schedule

std::unique_ptr<AppDelegate> TestReadinessMarker::delegate(std::optional<QString> request)
{
    AppDelegate::Dependencies d;
    d.isUnitTestHost = [] { return true; };
    d.hasVisibleMainWindow = [this] { return m_visible; };
    d.activateOrCreateMainWindow = [] {};
    d.deliverToWaitingSignIn = [](const QUrl &) { return false; };
    d.rejectExternalCallback = [](const QUrl &) {};
    // Captures the request by value, because the closure outlives this function's parameter.
    d.readinessMarkerRequest = [request] { return request; };
    d.temporaryDirectory = m_tmp->path();
    d.processIdentifier = 5150;
    // The delegate gets a pointer to the fixture's clock, so it must not outlive the fixture. Time
    // passes for it only when a case calls advance().
    d.clock = &m_clock;
    return std::make_unique<AppDelegate>(std::move(d));
}

void TestReadinessMarker::delegateWritesAtTheFirstCheckThatSeesTheWindow()
{
    const QString path = tmp(QStringLiteral("ready"));
    auto app = delegate(path);
    QSignalSpy attempts(app.get(), &AppDelegate::readinessMarkerAttempted);
    app->applicationDidFinishLaunching();

    // The first check comes one second after launch and the later ones every 250 ms, so the seven
    // steps below end at 1 + 7 × 0.25 = 2.75 s.
    m_clock.advance(1s);
    for (int check = 0; check < 7; ++check) // checks at 1, 1.25 ... 2.75 s: no window yet
        m_clock.advance(250ms);
    QCOMPARE(attempts.count(), 0);
    m_visible = true;        // the window shows at 3 s
    // Stops 1 ms short of the next check: a visible window alone does not cause a write before the
    // check is due.
    m_clock.advance(249ms);
    QVERIFY(!QFile::exists(path));
    m_clock.advance(1ms);
    QCOMPARE(attempts.count(), 1);
    QCOMPARE(attempts.at(0).at(0).toBool(), true);
    QCOMPARE(contents(path), QByteArray("5150\n"));
    // After the marker is written no further check is scheduled.
    QCOMPARE(m_clock.pendingSleeps(), 0);
}

void TestReadinessMarker::delegateGivesUpAfterFifteenSeconds()
{
    const QString path = tmp(QStringLiteral("ready"));
    auto app = delegate(path);
    app->applicationDidFinishLaunching();
    m_clock.advance(1s);
    // 1 + 55 × 0.25 = 14.75 s, with one check still pending.
    for (int check = 0; check < 55; ++check) // checks up to 14.75 s
        m_clock.advance(250ms);
    QCOMPARE(m_clock.pendingSleeps(), 1);
    m_clock.advance(250ms); // the check at 15 s is the last
    QCOMPARE(m_clock.pendingSleeps(), 0);
    // A window that appears after the last check no longer leads to a marker.
    m_visible = true;
    m_clock.advance(10s);
    QVERIFY(!QFile::exists(path));
}

void TestReadinessMarker::delegateWithoutRequestSchedulesNothing()
{
    auto app = delegate(std::nullopt);
    m_visible = true;
    app->applicationDidFinishLaunching();
    QCOMPARE(m_clock.pendingSleeps(), 0);
}

void TestReadinessMarker::delegateRefusesAPathOutsideTheTemporaryDirectory()
{
    const QString path = m_outside->path() + QStringLiteral("/ready");
    auto app = delegate(path);
    // With the window visible, only the path can be the reason that nothing is written.
    m_visible = true;
    app->applicationDidFinishLaunching();
    // The refusal comes at launch, before any check is scheduled.
    QCOMPARE(m_clock.pendingSleeps(), 0);
    m_clock.advance(2s);
    QVERIFY(!QFile::exists(path));
}

void TestReadinessMarker::delegateSchedulesOncePerProcess()
{
    const QString path = tmp(QStringLiteral("ready"));
    auto app = delegate(path);
    QSignalSpy attempts(app.get(), &AppDelegate::readinessMarkerAttempted);
    m_visible = true;
    app->applicationDidFinishLaunching();
    m_clock.advance(1s);
    QCOMPARE(attempts.count(), 1);
    // With the marker gone, a second write would not be stopped by an existing file, so the checks
    // below show that none was attempted.
    QVERIFY(QFile::remove(path));

    app->scheduleReleaseQualificationReadinessIfRequested();
    // Goes well past the one second after which a newly scheduled first check would run.
    m_clock.advance(2s);
    QCOMPARE(attempts.count(), 1);
    QVERIFY(!QFile::exists(path));
}

PELLORA_TEST_MAIN(TestReadinessMarker)
#include "tst_readinessmarker.moc"
