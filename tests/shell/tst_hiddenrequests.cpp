// A hidden screen asks the server for nothing, and a shown one asks once: the real main
// window over the sample data, signed in, on a manual clock (the process's shared clock), with
// every request the loopback backend hears logged at the clock's time. A section left for
// another sends nothing over ten minutes, even as app-wide events arrive; a job folder shown
// again reads each job's detail once; a signed-out window reads nothing more.
#include "harness/TestRegistry.h"

#include "ClockedRequestLog.h"
#include "FakeBackend.h"
#include "SignedInMainWindow.h"
#include "chat/ChatConfirmInvalidation.h"
#include "core/AppEvents.h"
#include "core/ManualClock.h"

#include <QHash>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// What the window may ask for with nothing shown changing: the sidebar's folder counts.
bool isAppWide(const QString &line)
{
    return line == u"GET /api/roleseek/jobs/count" || line == u"GET /api/roleseek/counts";
}

} // namespace

class TestHiddenRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aHiddenSectionAsksForNothing_data();
    void aHiddenSectionAsksForNothing();
    void aShownJobFolderReadsEachJobOnce_data();
    void aShownJobFolderReadsEachJobOnce();
    void openingASectionAsksTheImportStatusOnce_data();
    void openingASectionAsksTheImportStatusOnce();
    void leavingTheFavouritesLoadsNoCompanyList();
    void openingProfileFromAJobFolderReadsNoFeed_data();
    void openingProfileFromAJobFolderReadsNoFeed();
    void aConfirmedStatusChangeReadsEachFolderCountOnce_data();
    void aConfirmedStatusChangeReadsEachFolderCountOnce();
    // Signs out: last.
    void aSignedOutWindowReadsNothing();

private:
    bool show(const QString &section);

    ManualClock m_clock;
    FakeBackend m_backend;
    SignedInMainWindow m_main;
    ClockedRequestLog *m_log = nullptr;
};

void TestHiddenRequests::initTestCase()
{
    QVERIFY(Clock::setSharedForProcess(&m_clock));
    m_log = new ClockedRequestLog(m_backend, m_clock, this);
    QVERIFY(m_main.startOverSampleData(m_backend));
    QVERIFY(m_log->run(30s));
}

void TestHiddenRequests::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

// Shows `section` and lets what it starts (and the reads ahead after it) finish. The clock
// moves a second at a time, as if each answer took that long to come.
bool TestHiddenRequests::show(const QString &section)
{
    m_log->clear();
    QObject *sidebar = m_main.sidebar();
    return sidebar
        && QMetaObject::invokeMethod(sidebar, "setSection", Q_ARG(QString, section), Q_ARG(bool, true), Q_ARG(bool, true))
        && m_log->runUntil([&] {
               return sidebar->property("selectedSection").toString() == section && !m_main.showsPlaceholder();
           })
        && m_log->run(20s);
}

void TestHiddenRequests::aHiddenSectionAsksForNothing_data()
{
    QTest::addColumn<QString>("section");
    for (const char *section : {"newJobs", "applied", "notInterested", "companyAll", "companyFavs", "tracker",
                                "network", "profile", "settings"})
        QTest::newRow(section) << section;
}

void TestHiddenRequests::aHiddenSectionAsksForNothing()
{
    QFETCH(QString, section);
    QVERIFY(show(section));
    QVERIFY(show(QStringLiteral("checkLater")));
    m_log->clear();
    const double since = m_clock.monotonicSeconds();
    QVERIFY(m_log->run(5min, 10s));
    // A new score reloads the job open in the shown folder's detail, and nothing hidden.
    emit AppEvents::shared().pelloraResumeScoringDidComplete({});
    QVERIFY(m_log->run(5min, 10s));
    const QString shownJob = m_main.sidebar()->property("detailJobId").toString();
    for (const QString &line : m_log->lines())
        QVERIFY2(isAppWide(line) || line.section(u'/', 4, 4) == shownJob || line.section(u'/', 5, 5) == shownJob,
                 qPrintable(m_log->describe(since)));
}

void TestHiddenRequests::aShownJobFolderReadsEachJobOnce_data()
{
    QTest::addColumn<QString>("section");
    for (const char *section : {"applied", "notInterested", "newJobs", "checkLater"})
        QTest::newRow(section) << section;
}

// The job the detail opens is read fresh beside the feed's warm-up of its first row; every
// other job's detail, warmed ahead for ↓ and the triage keys, is asked for once.
void TestHiddenRequests::aShownJobFolderReadsEachJobOnce()
{
    QFETCH(QString, section);
    QVERIFY(show(QStringLiteral("tracker")));
    QVERIFY(show(section));
    const qint64 opened = m_main.sidebar()->property("detailJobId").toLongLong();
    static const QRegularExpression detail(QStringLiteral("^GET /api/roleseek/jobs/(\\d+)$"));
    QHash<qint64, int> reads;
    for (const QString &line : m_log->lines()) {
        const QRegularExpressionMatch match = detail.match(line);
        if (match.hasMatch())
            ++reads[match.captured(1).toLongLong()];
    }
    QVERIFY2(reads.size() > 1, qPrintable(m_log->describe()));
    for (auto read = reads.cbegin(); read != reads.cend(); ++read)
        QVERIFY2(read.value() <= (read.key() == opened ? 2 : 1), qPrintable(m_log->describe()));
}

void TestHiddenRequests::openingASectionAsksTheImportStatusOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("section");
    QTest::newRow("applied") << "notInterested" << "applied";
    QTest::newRow("notInterested") << "applied" << "notInterested";
    QTest::newRow("checkLater") << "applied" << "checkLater";
    QTest::newRow("network after a job folder") << "notInterested" << "network";
    for (const char *folder : {"newJobs", "checkLater", "applied"})
        QTest::newRow(qPrintable(QStringLiteral("%1 back from profile").arg(QLatin1String(folder)))) << folder << folder;
}

// The job folders' detail asks for its first job's import invitation, the network screen for
// its own panel; the moment between two sections, with no job shown, asks for nothing. A
// folder left for Profile and shown again asks once for the job it shows again.
void TestHiddenRequests::openingASectionAsksTheImportStatusOnce()
{
    QFETCH(QString, from);
    QFETCH(QString, section);
    QVERIFY(show(from));
    if (from == section)
        QVERIFY(show(QStringLiteral("profile")));
    QVERIFY(show(section));
    const QString status = QStringLiteral("GET /api/linkedin/import/connections-vault/status");
    QVERIFY2(m_log->matching(status).size() == 1, qPrintable(m_log->describe()));
}

// The company list's mode follows the section, so leaving the favourites turns it to all
// companies as the list goes off screen; that list waits until it is shown. The sidebar's
// company totals read both lists together, so any lone all-companies read is the hidden list's.
void TestHiddenRequests::leavingTheFavouritesLoadsNoCompanyList()
{
    QVERIFY(show(QStringLiteral("companyFavs")));
    QVERIFY(show(QStringLiteral("checkLater")));
    const auto all = m_log->matching(QStringLiteral("GET /api/roleseek/companies"));
    const auto favourites = m_log->matching(QStringLiteral("GET /api/roleseek/companies/favorites"));
    QVERIFY2(all.size() == favourites.size(), qPrintable(m_log->describe()));
    QVERIFY(show(QStringLiteral("companyAll")));
    QVERIFY2(m_log->matching(QStringLiteral("GET /api/roleseek/companies")).size() >= 1, qPrintable(m_log->describe()));
}

void TestHiddenRequests::openingProfileFromAJobFolderReadsNoFeed_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("section");
    for (const char *from : {"newJobs", "checkLater", "applied"}) {
        for (const char *section : {"profile", "settings"})
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(from, section))) << from << section;
    }
}

// Profile and Settings show no job list: the folder's list, going as they open, reads no feed.
void TestHiddenRequests::openingProfileFromAJobFolderReadsNoFeed()
{
    QFETCH(QString, from);
    QFETCH(QString, section);
    QVERIFY(show(from));
    QVERIFY(show(section));
    QVERIFY2(m_log->matching(QStringLiteral("GET /api/roleseek/jobs")).isEmpty(), qPrintable(m_log->describe()));
}

void TestHiddenRequests::aConfirmedStatusChangeReadsEachFolderCountOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("check later") << "check_later";
    QTest::newRow("not interested") << "not_interested";
}

// An action the assistant proposed and the user confirmed tells the window twice, that the
// job's status changed and that the change is confirmed: the folders' counts are read once.
void TestHiddenRequests::aConfirmedStatusChangeReadsEachFolderCountOnce()
{
    QFETCH(QString, action);
    QVERIFY(show(QStringLiteral("newJobs")));
    ConfirmationPreview preview;
    preview.jobId = m_main.sidebar()->property("detailJobId").toLongLong();
    preview.action = action;
    m_log->clear();
    ChatConfirmInvalidation::invalidateAfterConfirm(QStringLiteral("update_application_status"), preview);
    QVERIFY(m_log->run(20s));
    QHash<QString, int> reads;
    for (const ClockedRequestLog::Entry &entry : m_log->entries()) {
        if (entry.request.path == u"/api/roleseek/jobs/count")
            ++reads[QString::fromUtf8(entry.request.rawQuery)];
    }
    QVERIFY2(!reads.isEmpty(), qPrintable(m_log->describe()));
    for (const int count : std::as_const(reads))
        QVERIFY2(count == 1, qPrintable(m_log->describe()));
}

// Sign Out from the main window's settings, with the company list and a job folder kept:
// past the sign-out's own clean-up of the device, nothing is asked of the server for the
// account that left (its reads would go without a token, with its saved filters already
// gone), over ten minutes.
void TestHiddenRequests::aSignedOutWindowReadsNothing()
{
    for (const char *section : {"companyAll", "companyFavs", "newJobs", "settings"})
        QVERIFY(show(QString::fromLatin1(section)));
    QQuickItem *signOut = m_main.shownItemNamed(QStringLiteral("settings.account.sign-out"));
    QVERIFY(signOut);
    m_log->clear();
    QVERIFY(QMetaObject::invokeMethod(signOut, "clicked"));
    QVERIFY(m_log->runUntil([this] { return !m_main.shownItemNamed(QStringLiteral("mainwindow")); }));
    QVERIFY(m_log->run(10min, 10s));
    for (const ClockedRequestLog::Entry &entry : m_log->entries()) {
        const bool cleanUp = entry.request.path.startsWith(u"/api/roleseek/device-token");
        const bool signedOutRead = entry.request.method == u"GET" && entry.request.path == u"/api/maintenance-status";
        QVERIFY2(cleanUp || signedOutRead, qPrintable(m_log->describe()));
    }
}

PELLORA_TEST_MAIN(TestHiddenRequests)

#include "tst_hiddenrequests.moc"
