/*
 * Checks FileDialogAdapter::folderUrl against a throwaway home. Before each data row, init points
 * HOME and XDG_CONFIG_HOME into a new temporary directory and writes a user-dirs.dirs there. The
 * row then makes one folder and compares the URL it gets back, and cleanup restores both
 * variables.
 */
#include "harness/TestRegistry.h"
#include "ui/FileDialogAdapter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using StartFolder = FileDialogAdapter::StartFolder;

// Where a file dialog starts: the user's own folder of the kind (as their desktop names it
// in user-dirs.dirs), or their home when that folder does not exist.
class TestFileDialogFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsInTheUsersFolder_data();
    void startsInTheUsersFolder();

private:
    // A fresh home and configuration for each case.
    std::unique_ptr<QTemporaryDir> m_scratchDir;
    QDir m_scratch;
    QByteArray m_configHome;
    QByteArray m_home;
};

void TestFileDialogFolders::init()
{
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    m_home = qgetenv("HOME");
    // Assigning the new directory deletes the one of the previous case, so a folder made by one
    // row cannot satisfy the next.
    m_scratchDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratchDir->isValid());
    m_scratch.setPath(m_scratchDir->path());
    QVERIFY(m_scratch.mkpath("config"));
    QVERIFY(m_scratch.mkpath("home"));
    qputenv("XDG_CONFIG_HOME", m_scratch.filePath("config").toLocal8Bit());
    qputenv("HOME", m_scratch.filePath("home").toLocal8Bit());
    QFile dirs(m_scratch.filePath("config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // $HOME is written literally, for the reader of the file to expand to the scratch home. The
    // text is flushed when dirs closes at the end of init, before the case runs.
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
}

void TestFileDialogFolders::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_configHome);
    qputenv("HOME", m_home);
}

void TestFileDialogFolders::startsInTheUsersFolder_data()
{
    QTest::addColumn<StartFolder>("folder");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("expected");

    QTest::newRow("downloads") << StartFolder::Downloads << "Fetched" << "Fetched";
    QTest::newRow("documents") << StartFolder::Documents << "Papers" << "Papers";
    // Only the other kind's folder is made: Downloads is configured as Fetched but just Papers
    // exists, so the home itself is expected.
    QTest::newRow("downloads missing: home") << StartFolder::Downloads << "Papers" << "";
    QTest::newRow("documents missing: home") << StartFolder::Documents << "Fetched" << "";
}

void TestFileDialogFolders::startsInTheUsersFolder()
{
    QFETCH(StartFolder, folder);
    QFETCH(QString, made);
    QFETCH(QString, expected);
    const QDir home(m_scratch.filePath("home"));
    QVERIFY(home.mkpath(made));
    QCOMPARE(FileDialogAdapter::folderUrl(folder), QUrl::fromLocalFile(home.filePath(expected)));
}

PELLORA_TEST_GUILESS_MAIN(TestFileDialogFolders)
#include "tst_filedialogfolders.moc"
