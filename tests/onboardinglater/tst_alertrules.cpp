/*
 * Checks the alerts step's decisions as plain function calls: choices, scope status and session
 * ids go in, and settings, labels, job lists or a permission route come out. Enum values travel
 * through the test tables as int and are cast back in the test body, which spares registering them
 * as Qt metatypes. Settings are compared as short texts such as "realtime/1/0", so a failed row
 * shows the whole choice at once. No test depends on another having run.
 */
#include "harness/TestRegistry.h"

#include "PreviewJobs.h"
#include "onboardinglater/NotificationAlertRules.h"
#include "onboardinglater/NotificationPermissionRoute.h"
#include "onboardinglater/AlertPermissionAccess.h"

#include <QTest>

namespace Rules = NotificationAlertRules;
using Status = FavoriteAlertScopeStatus;
using Cadence = NotificationCadence;
using Settings = NotificationSettingsSelection;

namespace {

// Writes frequency, favourite-only and daily digest in that order, with the booleans as 1 or 0. An
// absent selection becomes "none", which keeps it apart from one with both options off.
QString text(const std::optional<Settings> &s)
{
    if (!s)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3").arg(s->notificationFrequency).arg(s->notificationsFavoritesOnly).arg(s->favoritesDailyDigest);
}

} // namespace

// The alerts step's rules: cadence, the settings written to the wizard under every scope,
// the company-name texts, the preview choice and the permission routes.
class TestAlertRules : public QObject
{
    Q_OBJECT
private slots:
    void cadenceFromFrequency_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("cadence");
        QTest::newRow("daily") << "daily" << int(Cadence::MorningDigest);
        QTest::newRow("daily_digest") << "daily_digest" << int(Cadence::MorningDigest);
        // The match is case-sensitive: just the two exact words above give the digest, and the
        // other inputs, even an empty one, fall back to realtime.
        QTest::newRow("capitalised") << "Daily" << int(Cadence::Realtime);
        QTest::newRow("empty") << "" << int(Cadence::Realtime);
        QTest::newRow("realtime") << "realtime" << int(Cadence::Realtime);
        QTest::newRow("other word") << "weekly" << int(Cadence::Realtime);
    }
    void cadenceFromFrequency()
    {
        QFETCH(QString, frequency);
        QFETCH(int, cadence);
        QCOMPARE(int(NotificationCadences::fromNotificationFrequency(frequency)), cadence);
    }

    void resolvedSettings_data()
    {
        QTest::addColumn<int>("cadence");
        QTest::addColumn<bool>("favoriteOnly");
        QTest::addColumn<bool>("digest");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // An empty scope is a definite answer, so the choice resolves, with favourite-only
        // switched off since there is no favourite to apply it to.
        QTest::newRow("favourite-only, empty scope: both off") << int(Cadence::Realtime) << true << false
                                                               << int(Status::Empty) << "realtime/0/0";
        // After a failed check it is unknown whether favourites exist, so a choice that relies on
        // them gives no selection at all.
        QTest::newRow("favourite-only, failed scope: none") << int(Cadence::Realtime) << true << false
                                                            << int(Status::Failed) << "none";
        QTest::newRow("digest, checking: none") << int(Cadence::Realtime) << false << true << int(Status::Checking)
                                                << "none";
        // With both favourite options off the scope doesn't matter, and the choice resolves even
        // while the check is running.
        QTest::newRow("no favourites while checking") << int(Cadence::MorningDigest) << false << false
                                                      << int(Status::Checking) << "daily_digest/0/0";
        // Both options are requested and the scope is confirmed, yet favourite-only comes out as
        // 0: it has no place beside the digest cadence, while the daily digest stays 1.
        QTest::newRow("digest cadence drops favourite-only") << int(Cadence::MorningDigest) << true << true
                                                             << int(Status::Confirmed) << "daily_digest/0/1";
        QTest::newRow("instant, both confirmed") << int(Cadence::Realtime) << true << true << int(Status::Confirmed)
                                                 << "realtime/1/1";
    }
    void resolvedSettings()
    {
        QFETCH(int, cadence);
        QFETCH(bool, favoriteOnly);
        QFETCH(bool, digest);
        QFETCH(int, status);
        QFETCH(QString, expected);
        const auto resolved = Rules::resolvedNotificationSelection(Cadence(cadence), favoriteOnly, digest, Status(status));
        // Only the settings are compared; the resolved cadence is left out of the text.
        QCOMPARE(text(resolved ? std::optional(resolved->settings) : std::nullopt), expected);
    }

    void committedSettings_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cadence");
        QTest::addColumn<bool>("editedFavoriteOnly");
        QTest::addColumn<bool>("editedDigest");
        QTest::addColumn<QString>("expected");
        // Existing ("realtime", true, true); the resolved choice has both favourite values off.
        for (Status status : {Status::Checking, Status::Failed}) {
            // Both unsettled states must give the same four results, so the rows are built once
            // for each, with the state's name in front.
            const QByteArray name = status == Status::Checking ? "checking" : "failed";
            // Nothing was edited, so the existing 1/1 wins over the resolved 0/0: an unsettled
            // scope must not wipe out choices the user didn't touch.
            QTest::addRow("%s, untouched values survive", name.constData())
                << int(status) << int(Cadence::Realtime) << false << false << "realtime/1/1";
            // Only the edited digest takes the resolved 0, and favourite-only keeps its existing
            // 1. The next row is the mirror case.
            QTest::addRow("%s, a touched digest follows the choice", name.constData())
                << int(status) << int(Cadence::Realtime) << false << true << "realtime/1/0";
            QTest::addRow("%s, a touched favourite-only follows the choice", name.constData())
                << int(status) << int(Cadence::Realtime) << true << false << "realtime/0/1";
            // Favourite-only goes to 0 without having been edited because the cadence rules it
            // out; the untouched digest keeps its 1.
            QTest::addRow("%s, the digest cadence has no favourite-only", name.constData())
                << int(status) << int(Cadence::MorningDigest) << false << false << "daily_digest/0/1";
        }
        // Once the scope is settled, the resolved settings are taken whole and the edit flags no
        // longer protect the existing values, here and in the confirmed row.
        QTest::newRow("empty: the resolved settings") << int(Status::Empty) << int(Cadence::Realtime) << false << false
                                                      << "realtime/0/0";
        QTest::newRow("confirmed: the resolved settings") << int(Status::Confirmed) << int(Cadence::Realtime) << false
                                                          << false << "realtime/0/0";
    }
    void committedSettings()
    {
        QFETCH(int, status);
        QFETCH(int, cadence);
        QFETCH(bool, editedFavoriteOnly);
        QFETCH(bool, editedDigest);
        QFETCH(QString, expected);
        ResolvedNotificationSelection resolved;
        resolved.cadence = Cadence(cadence);
        // The frequency is derived from the cadence, so the two can't disagree. Both favourite
        // values are off, the opposite of the existing ones, which shows for each value where it
        // came from.
        resolved.settings = {NotificationCadences::notificationFrequency(Cadence(cadence)), false, false};
        // In these rows the result must not depend on whether anything at all was edited, so both
        // values are tried.
        for (bool editedAny : {false, true}) {
            const Settings committed = Rules::committedNotificationSettings(
                resolved, {QStringLiteral("realtime"), true, true}, editedAny, editedFavoriteOnly, editedDigest,
                Status(status));
            QCOMPARE(text(committed), expected);
        }
    }

    void contextLabels_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringList{} << "your favorite companies";
        // Blank names are dropped before counting, so this list falls back to the same general
        // wording as an empty one.
        QTest::newRow("only blanks") << QStringList{" ", ""} << "your favorite companies";
        // Names are trimmed and compared without case, and the first spelling is shown: " Stripe"
        // and "stripe " become one "Stripe".
        QTest::newRow("case and blanks count once")
            << QStringList{" Stripe", "stripe ", "  ", "Figma"} << "Stripe, Figma";
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "A, B, C";
        // Three names are still listed in full; of six, two are shown and 6 - 2 = 4 are counted.
        QTest::newRow("six") << QStringList{"A", "B", "C", "D", "E", "F"} << "A, B +4 more";
        // The last "a" repeats "A", so there are still six names and the rest stays at 4, not 5.
        QTest::newRow("six with a repeat") << QStringList{"A", "B", "C", "D", "E", "F", "a"} << "A, B +4 more";
    }
    void contextLabels()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, label);
        QCOMPARE(Rules::notificationFavoriteContextLabel(names), label);
    }

    void scopeStatusAndSelection_data()
    {
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("keepsFlags");
        // The count of 3 is ignored when the refresh failed.
        QTest::newRow("failed") << false << 3 << int(Status::Failed) << false;
        QTest::newRow("empty") << true << 0 << int(Status::Empty) << false;
        QTest::newRow("confirmed") << true << 2 << int(Status::Confirmed) << true;
    }
    void scopeStatusAndSelection()
    {
        QFETCH(bool, succeeded);
        QFETCH(int, count);
        QFETCH(int, status);
        QFETCH(bool, keepsFlags);
        const Status result = Rules::favoriteAlertScopeStatus(succeeded, count);
        QCOMPARE(int(result), status);
        // Both flags go in as true, so a false coming out was cleared by the rule.
        const FavoriteAlertSelection kept = Rules::favoriteAlertSelectionAfterScopeRefresh(true, true, result);
        QCOMPARE(kept.favoriteOnlyEnabled, keepsFlags);
        QCOMPARE(kept.favoriteDigestEnabled, keepsFlags);
        // A check still in progress doesn't clear the choice; only a failed or empty result does.
        QVERIFY(Rules::favoriteAlertSelectionAfterScopeRefresh(true, true, Status::Checking).favoriteOnlyEnabled);
    }

    void toggles()
    {
        QVERIFY(Rules::shouldEnableFavoriteOnlyToggle(Cadence::Realtime, false, Status::Confirmed));
        // The second argument says whether the option is on now. One that is on stays operable
        // during a check, so it can still be turned off, while the next line shows that one that
        // is off can't be turned on yet.
        QVERIFY(Rules::shouldEnableFavoriteOnlyToggle(Cadence::Realtime, true, Status::Checking));
        QVERIFY(!Rules::shouldEnableFavoriteOnlyToggle(Cadence::Realtime, false, Status::Checking));
        // The digest cadence disables the toggle even when it is on and the scope is confirmed.
        QVERIFY(!Rules::shouldEnableFavoriteOnlyToggle(Cadence::MorningDigest, true, Status::Confirmed));
        // The digest toggle works the same way: being on keeps it usable after a failed check, and
        // being off with no favourites disables it.
        QVERIFY(Rules::shouldEnableFavoriteDigestToggle(true, Status::Failed));
        QVERIFY(!Rules::shouldEnableFavoriteDigestToggle(false, Status::Empty));
        QCOMPARE(Rules::visibleFavoriteAlertRows(Cadence::MorningDigest),
                 QList<FavoriteAlertRowKind>{FavoriteAlertRowKind::DailyFavoriteDigest});
        // An opt-out is recorded only when both hold: the cadence is the digest and the second
        // argument is true. The two lines below take away one condition each.
        QVERIFY(Rules::shouldRecordFavoriteOnlyOptOut(Cadence::MorningDigest, true));
        QVERIFY(!Rules::shouldRecordFavoriteOnlyOptOut(Cadence::Realtime, true));
        QVERIFY(!Rules::shouldRecordFavoriteOnlyOptOut(Cadence::MorningDigest, false));
    }

    void sessionSeed()
    {
        // The two candidates differ in every field, so a mix of them could not pass for either.
        const Settings bound{QStringLiteral("realtime"), true, false};
        const Settings reset{QStringLiteral("daily_digest"), false, true};
        // With no earlier session, or the same one, the bound settings stay and the flag is false.
        // Only a change of session, "s1" to "s2" below, switches to the reset settings and sets
        // the flag.
        QCOMPARE(Rules::onboardingNotificationSessionSeed(std::nullopt, "s1", bound, reset),
                 (OnboardingNotificationSessionSeed{bound, false}));
        QCOMPARE(Rules::onboardingNotificationSessionSeed(QStringLiteral("s1"), "s1", bound, reset),
                 (OnboardingNotificationSessionSeed{bound, false}));
        QCOMPARE(Rules::onboardingNotificationSessionSeed(QStringLiteral("s1"), "s2", bound, reset),
                 (OnboardingNotificationSessionSeed{reset, true}));
    }

    void previewSelection()
    {
        using namespace PreviewJobs;
        // Jobs 1 and 3 are repeated on purpose: the selection must list a job once, keeping the
        // order in which jobs first appear.
        const QList<JobPosting> favorites{job(card(1)), job(card(1)), job(card(2))};
        const QList<JobPosting> top{job(card(3)), job(card(3))};
        const auto withContext = Rules::onboardingNotificationPreviewSelection(favorites, top, true);
        QCOMPARE(ids(withContext.jobs), (QList<qint64>{1, 2}));
        QVERIFY(withContext.showsFavoriteStar);
        // The same favourite jobs are passed again, but without a confirmed context they are left
        // out, star included, and the top jobs take their place.
        const auto unconfirmed = Rules::onboardingNotificationPreviewSelection(favorites, top, false);
        QCOMPARE(ids(unconfirmed.jobs), QList<qint64>{3});
        QVERIFY(!unconfirmed.showsFavoriteStar);
        // A confirmed context isn't enough for the star; there must be favourite jobs to show as
        // well.
        const auto noFavoriteJobs = Rules::onboardingNotificationPreviewSelection({}, top, true);
        QVERIFY(!noFavoriteJobs.showsFavoriteStar);
    }

    void disclosures()
    {
        // The first argument outranks the status, so even a failed check gives this text. Only the
        // opening words are compared, which leaves the rest of the wording free to change.
        QVERIFY(Rules::notificationFavoriteContextDisclosure(true, Status::Failed).startsWith("Using the companies"));
        QVERIFY(Rules::notificationFavoriteContextDisclosure(false, Status::Confirmed).startsWith("Using your saved"));
        QVERIFY(Rules::notificationFavoriteContextDisclosure(false, Status::Empty).startsWith("Add a favorite"));
        QVERIFY(Rules::notificationFavoriteContextDisclosure(false, Status::Checking).contains("verifies"));
    }

    // How each permission state is acted on, and how this desktop's states map onto them.
    void permissionRoutes_data()
    {
        using P = RemoteNotificationPlatform::AuthorizationStatus;
        using A = NotificationPermissionRoute::Action;
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("source");
        QTest::newRow("server answers") << int(P::Authorized) << int(A::MakeDeliveryReady) << true
                                        << "already_authorized";
        QTest::newRow("provisional") << int(P::Provisional) << int(A::MakeDeliveryReady) << true << "already_authorized";
        QTest::newRow("ephemeral") << int(P::Ephemeral) << int(A::MakeDeliveryReady) << true << "already_authorized";
        // Not granted at this point, because the answer comes only from the prompt that this route
        // asks for.
        QTest::newRow("never asked") << int(P::NotDetermined) << int(A::Prompt) << false << "system_prompt";
        // Nobody refused: no server answers, and there is no settings page to open.
        QTest::newRow("no server") << int(P::Denied) << int(A::None) << false << "unknown_status";
    }
    void permissionRoutes()
    {
        QFETCH(int, platform);
        QFETCH(int, action);
        QFETCH(bool, granted);
        QFETCH(QString, source);
        // Two steps are tested together: the desktop's state is first mapped to a permission
        // status, and the route is chosen from that. The mapping is why a platform "Denied" ends
        // as "unknown_status" in the table.
        const auto route = NotificationPermissionRoute::forStatus(
            AlertPermissionAccess::desktopStatus(RemoteNotificationPlatform::AuthorizationStatus(platform)));
        QCOMPARE(int(route.action), action);
        QCOMPARE(route.granted, granted);
        QCOMPARE(route.source, source);
    }

    void refusalElsewhereOpensSettings()
    {
        // Passes the status in directly, without the desktop mapping, because a "Denied" from this
        // desktop's platform doesn't lead to the settings route.
        const auto route = NotificationPermissionRoute::forStatus(NotificationPermissionStatus::Denied);
        QCOMPARE(route.action, NotificationPermissionRoute::Action::OpenSettings);
        QCOMPARE(route.source, QStringLiteral("denied_open_settings"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestAlertRules)
#include "tst_alertrules.moc"
