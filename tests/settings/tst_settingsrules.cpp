// The settings' fixed rules: what a test push answer says, the version lines and their
// fallbacks, the updates line, the search focus preview gate, and where the desktop
// assistant's entry is found.

#include "harness/TestRegistry.h"

#include "core/UserDefaults.h"
#include "settings/DesktopAssistant.h"
#include "settings/SearchFocusPreviewGate.h"
#include "settings/SettingsText.h"
#include "settings/TestPushOutcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs static settings functions against fixed inputs and compares exact results. Each slot with a
// `_data` partner runs once per row, and QFETCH reads the columns by the names given to addColumn,
// so the two must match. The slots share no state: the flag test builds its own in-memory
// UserDefaults and the entry test its own temporary folders, so they can run in any order. The two
// enums are declared as metatypes because test table columns travel through Qt's meta-type system.
Q_DECLARE_METATYPE(SidebarSection)
Q_DECLARE_METATYPE(AppMode)

class TestSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    void testPushMessages_data();
    void testPushMessages();
    void versionLines_data();
    void versionLines();
    void updatesLine();
    void previewGate_data();
    void previewGate();
    void previewFlagDefaultsOffAndIsAnnounced();
    void desktopAssistantEntry();
};

void TestSettingsRules::testPushMessages_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isError");
    QTest::newRow("success, nothing else") << QJsonObject{{"success", true}} << "Test push targeted DESKTOP." << false;
    QTest::newRow("success with a message") << QJsonObject{{"success", true}, {"message", "Queued"}} << "Queued" << false;
    // A positive sent count is enough for success when the flag is absent.
    QTest::newRow("sent and failed, no success flag")
        << QJsonObject{{"sent", 2}, {"failed", 0}} << "Test push targeted DESKTOP (sent: 2, failed: 0)." << false;
    // The token count leads the parentheses, though it comes last in the answer.
    QTest::newRow("with the token count")
        << QJsonObject{{"sent", 2}, {"failed", 0}, {"tokenCount", 3}}
        << "Test push targeted DESKTOP (tokens: 3, sent: 2, failed: 0)." << false;
    // With both counts present, "Queued" is dropped.
    QTest::newRow("counts win over the message")
        << QJsonObject{{"success", true}, {"sent", 1}, {"failed", 0}, {"message", "Queued"}}
        << "Test push targeted DESKTOP (sent: 1, failed: 0)." << false;
    // Three sent outweighs the false flag. The parentheses need both counts, so without "failed"
    // the line stays bare.
    QTest::newRow("success false but sent") << QJsonObject{{"success", false}, {"sent", 3}}
                                            << "Test push targeted DESKTOP." << false;
    // With no flag, a sent count of 0 reads as a failure, and the fixed text stands in for the
    // missing error and message.
    QTest::newRow("nothing sent, no text") << QJsonObject{{"sent", 0}} << "Failed to send DESKTOP test push." << true;
    // The error is preferred to the message; the next row shows the message used when there is no
    // error.
    QTest::newRow("refused with an error") << QJsonObject{{"success", false}, {"error", "No tokens"}, {"message", "m"}}
                                           << "No tokens" << true;
    QTest::newRow("refused with a message") << QJsonObject{{"success", false}, {"message", "Try later"}}
                                            << "Try later" << true;
    // The service names the desktop client "macos" wherever it runs: the result names the
    // desktop app, never a Mac (nor this computer, which remote push does not reach). Other
    // platforms read as the service names them.
    QTest::newRow("platform named as this client registers")
        << QJsonObject{{"success", true}, {"platform", "macos"}} << "Test push targeted DESKTOP." << false;
    QTest::newRow("this client's platform, nothing sent")
        << QJsonObject{{"sent", 0}, {"platform", "macos"}} << "Failed to send DESKTOP test push." << true;
    QTest::newRow("another platform") << QJsonObject{{"success", true}, {"platform", "ios"}}
                                      << "Test push targeted IOS." << false;
    // Only the exact name "macos" becomes DESKTOP; "mac_os" is upper-cased and its underscore
    // turned into a hyphen.
    QTest::newRow("platform with underscores") << QJsonObject{{"success", true}, {"platform", "mac_os"}}
                                               << "Test push targeted MAC-OS." << false;
    // 12345 must not become "12,345", as locale-aware formatting could make it.
    QTest::newRow("large counts, no grouping")
        << QJsonObject{{"sent", 12345}, {"failed", 1000}} << "Test push targeted DESKTOP (sent: 12345, failed: 1000)." << false;
}

void TestSettingsRules::testPushMessages()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, text);
    QFETCH(bool, isError);
    // The result is checked before it is dereferenced, so an answer that fails to decode ends the
    // row here.
    const auto decoded = TestPushResponse::fromJson(answer);
    QVERIFY(decoded);
    QCOMPARE(TestPushOutcome::describe(*decoded), (TestPushOutcome::Message{text, isError}));
    QCOMPARE(TestPushOutcome::failure(), (TestPushOutcome::Message{QStringLiteral("Failed to send test push."), true}));
}

void TestSettingsRules::versionLines_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("updates");
    QTest::newRow("both") << "2.4.1" << "318" << "2.4.1 (318)" << "Version 2.4.1 (318)";
    // The fallbacks differ: the about line puts in 1.0.0 and an en dash, while the updates line
    // leaves both places empty, hence the two spaces in "Version  ()".
    QTest::newRow("neither") << "" << "" << QStringLiteral("1.0.0 (\u2013)") << "Version  ()";
    // Each part falls back on its own: the known version stays beside the dash.
    QTest::newRow("no build") << "2.4.1" << "" << QStringLiteral("2.4.1 (\u2013)") << "Version 2.4.1 ()";
}

void TestSettingsRules::versionLines()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, about);
    QFETCH(QString, updates);
    QCOMPARE(SettingsText::aboutVersion(version, build), about);
    QCOMPARE(SettingsText::updatesVersion(version, build), updates);
}

void TestSettingsRules::updatesLine()
{
    // Both texts leave installing to the package manager; true adds only the check for new
    // versions.
    QCOMPARE(SettingsText::updatesStatus(true), QStringLiteral("Checks for new versions; your package manager installs them"));
    QCOMPARE(SettingsText::updatesStatus(false), QStringLiteral("Updates come from your package manager"));
}

void TestSettingsRules::previewGate_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<SidebarSection>("section");
    QTest::addColumn<AppMode>("mode");
    QTest::addColumn<bool>("shows");
    // The one row that shows the workspace. Each row below changes a single input from it, so a
    // failure points at one condition.
    QTest::newRow("on, New Jobs, jobs") << true << SidebarSection::NewJobs << AppMode::Jobs << true;
    QTest::newRow("off") << false << SidebarSection::NewJobs << AppMode::Jobs << false;
    QTest::newRow("on, Best Match") << true << SidebarSection::BestMatch << AppMode::Jobs << false;
    QTest::newRow("on, Check Later") << true << SidebarSection::CheckLater << AppMode::Jobs << false;
    QTest::newRow("on, assistant mode") << true << SidebarSection::NewJobs << AppMode::Pellora << false;
}

void TestSettingsRules::previewGate()
{
    QFETCH(bool, enabled);
    QFETCH(SidebarSection, section);
    QFETCH(AppMode, mode);
    QFETCH(bool, shows);
    QCOMPARE(SearchFocusPreviewGate::shouldShowWorkspace(enabled, section, mode), shows);
}

void TestSettingsRules::previewFlagDefaultsOffAndIsAnnounced()
{
    // A fresh store holds no flag, so the first check reads the default.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    QVERIFY(!SearchFocusPreviewGate::isEnabled(*defaults));
    QStringList changed;
    // Connected before the flag is set, or the change would be missed. Comparing with a one-item
    // list also catches a second announcement.
    connect(defaults.get(), &UserDefaults::valueChanged, this, [&changed](const QString &key) { changed << key; });
    SearchFocusPreviewGate::setEnabled(true, *defaults);
    QVERIFY(SearchFocusPreviewGate::isEnabled(*defaults));
    QCOMPARE(changed, QStringList{QStringLiteral("pellora.searchFocusPreview.enabled")});
}

void TestSettingsRules::desktopAssistantEntry()
{
    QTemporaryDir user;
    QTemporaryDir system;
    // Order is precedence: the user's folder is searched before the system's.
    const QStringList folders{user.path(), system.path()};
    QVERIFY(!DesktopAssistant::findEntry(folders));

    // Returns true only if the file opened and bytes were written, since write gives -1 on
    // failure. The file closes as the lambda returns, so its content is on disk before the lookup.
    const auto place = [](const QString &folder, const QString &name) {
        QDir().mkpath(folder + "/applications");
        QFile entry(folder + "/applications/" + name);
        return entry.open(QIODevice::WriteOnly) && entry.write("[Desktop Entry]\nType=Application\n") > 0;
    };
    // The system entry goes in first, while the user's folder is still empty, to show the search
    // moving on to the second folder.
    QVERIFY(place(system.path(), "claude-desktop.desktop"));
    QCOMPARE(DesktopAssistant::findEntry(folders), system.path() + "/applications/claude-desktop.desktop");
    // The user's own install of the same name comes first.
    QVERIFY(place(user.path(), "claude-desktop.desktop"));
    // Both entries now exist, and the same call changes its answer, so an earlier find must not be
    // remembered.
    QCOMPARE(DesktopAssistant::findEntry(folders), user.path() + "/applications/claude-desktop.desktop");
    // A folder of that name is no entry.
    QTemporaryDir other;
    // mkpath makes a directory at the entry's path, which a bare existence check would accept.
    QDir().mkpath(other.path() + "/applications/claude.desktop");
    QVERIFY(!DesktopAssistant::findEntry({other.path()}));
    QVERIFY(!DesktopAssistant::launch(QString(), user.path() + "/applications/claude-desktop.desktop"));

    // These folders depend on the machine running the test, so only their form is checked: a
    // relative one would resolve against the current directory.
    for (const QString &folder : DesktopAssistant::dataDirectories())
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
}

PELLORA_TEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
