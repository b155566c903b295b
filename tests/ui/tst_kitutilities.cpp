/*
 * Checks four small helpers apart from one another: the rule for repeating motion, text copying,
 * the public page addresses and the reduced-motion preference. The preference tests use an
 * in-memory store and compare with the desktop's current answer, so they do not assume which
 * answer that is. The clipboard test writes to the application's real clipboard object and leaves
 * an empty text there.
 */
#include "harness/TestRegistry.h"
#include "ui/AmbientMotionPolicy.h"
#include "ui/Clipboard.h"
#include "ui/MotionPreferences.h"
#include "ui/PelloraPublicURLs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

class TestKitUtilities : public QObject
{
    Q_OBJECT

private slots:
    void repeatingMotionNeedsMotionAndAnActiveWindow_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("appearsActive");
        QTest::addColumn<bool>("allowed");

        // The four rows are the whole truth table; one combination alone allows the motion.
        QTest::newRow("motion, active") << false << true << true;
        QTest::newRow("motion, inactive") << false << false << false;
        QTest::newRow("reduced, active") << true << true << false;
        QTest::newRow("reduced, inactive") << true << false << false;
    }
    void repeatingMotionNeedsMotionAndAnActiveWindow()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(bool, appearsActive);
        QFETCH(bool, allowed);
        QCOMPARE(AmbientMotionPolicy::allowsRepeatingMotion(reduceMotion, appearsActive), allowed);
    }

    void copyTextReplacesEveryFormat()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        auto *previous = new QMimeData;
        previous->setHtml(QStringLiteral("<b>old</b>"));
        previous->setUrls({QUrl(QStringLiteral("file:///tmp/a.pdf"))});
        // The clipboard takes ownership of the mime data, so previous is not deleted here.
        clipboard->setMimeData(previous);

        Clipboard::copyText(QStringLiteral("Software Engineer at Acme"));
        const QMimeData *now = clipboard->mimeData();
        QCOMPARE(now->text(), QStringLiteral("Software Engineer at Acme"));
        QVERIFY(!now->hasHtml());
        QVERIFY(!now->hasUrls());

        // Copying an empty text must still leave a text entry on the clipboard, not an absence of
        // text.
        Clipboard::copyText(QString());
        QVERIFY(clipboard->mimeData()->hasText());
        QCOMPARE(clipboard->text(), QString());
    }

    void publicPagesAreFixedHttpsAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path");

        QTest::newRow("privacy") << PelloraPublicURLs::privacy() << "/privacy";
        QTest::newRow("terms") << PelloraPublicURLs::terms() << "/terms";
        QTest::newRow("support") << PelloraPublicURLs::support() << "/support";
    }
    void publicPagesAreFixedHttpsAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("pellora.app"));
        QCOMPARE(url.path(), path);
    }

    void applicationSettingOverridesTheDesktop()
    {
        UserDefaults *defaults = UserDefaults::inMemory(this);
        MotionPreferences preferences(*defaults);
        QSignalSpy changed(&preferences, &MotionPreferences::prefersReducedMotionChanged);
        QCOMPARE(preferences.prefersReducedMotion(), MotionPreferences::desktopReducesMotion());

        preferences.setReduceMotion(true);
        QVERIFY(preferences.prefersReducedMotion());
        // One signal is expected even when the desktop already reduces motion and the answer stays
        // true: it follows the setting, not the resulting value.
        QCOMPARE(changed.count(), 1);
        preferences.setReduceMotion(false);
        QVERIFY(!preferences.prefersReducedMotion());
        // Read on every query: a change made elsewhere is seen at once.
        defaults->setValue(MotionPreferences::settingKey, true);
        QVERIFY(preferences.prefersReducedMotion());

        preferences.followDesktop();
        QCOMPARE(preferences.prefersReducedMotion(), MotionPreferences::desktopReducesMotion());
        // Four signals in all: set to true, set to false, the direct write to the store, and the
        // return to the desktop.
        QCOMPARE(changed.count(), 4);
    }

    void malformedSettingFollowsTheDesktop()
    {
        UserDefaults *defaults = UserDefaults::inMemory(this);
        // A string where a bool belongs. QVariant converts "yes" to true, so reading it with a
        // plain toBool would give a wrong answer wherever the desktop does not reduce motion.
        defaults->setValue(MotionPreferences::settingKey, QStringLiteral("yes"));
        MotionPreferences preferences(*defaults);
        QCOMPARE(preferences.prefersReducedMotion(), MotionPreferences::desktopReducesMotion());
    }
};

PELLORA_TEST_MAIN(TestKitUtilities)
#include "tst_kitutilities.moc"
