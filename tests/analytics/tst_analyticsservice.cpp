// Which events the analytics service lets through, with which properties and under which
// identity, and when it sends the launch and first-launch events. Runs as a unit-test host,
// so only the hooks see events; delivery is tested in tst_analyticsdelivery.

#include "harness/TestRegistry.h"
#include "analytics/AnalyticsFixture.h"

#include "core/AppStateKeys.h"

#include <QRegularExpression>
#include <QTest>

// Feeds events and sign-in changes into the service that the fixture builds and judges the outcome
// from two lists: debugEvents, filled by track() even while analytics is off, and capturedEvents,
// holding what was let through. Settings are split as well: the on/off switch is looked up in
// f->standard, the first-launch marks in the f->flags store that the tests pass in. The order of
// calls carries much of the meaning, because the launch event goes out once per run, and both
// identify() and a signed-out start can use it up. Tests that are not about that event therefore
// set the launch flag by hand or count app_launched among the expected names.
class TestAnalyticsService : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnalyticsFixture> f;

    // Accepts the bare lower-case 8-4-4-4-12 form. QUuid::toString() adds braces by default, so an
    // id written that way would not match. Version and variant digits are not checked.
    static bool isLowerUuid(const QString &text)
    {
        // Static, so the pattern is compiled once and shared by all later calls.
        static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        return uuid.match(text).hasMatch();
    }

private slots:
    // Qt Test calls this before each data row too, so no row inherits events, settings or an
    // identity from the one before.
    void init() { f = std::make_unique<AnalyticsFixture>(); }
    // Runs after a failed check as well, so the fixture is gone before the next row builds its
    // own.
    void cleanup() { f.reset(); }

    void enrichmentReplacesCallerValues()
    {
        // The first three properties clash with values the service sets itself and must lose;
        // "kept" clashes with nothing and must come through unchanged.
        f->service->track(QStringLiteral("app_launched"),
                          {{"platform", "linux"}, {"analytics_schema_version", "9"}, {"app_version", "0"}, {"kept", 1}});
        QCOMPARE(f->debugEvents.size(), 1);
        const QVariantMap properties = f->debugEvents[0].properties;
        QCOMPARE(properties.value("platform").toString(), "macos");
        // The type is checked on its own because toInt() would also turn the text "2" into 2.
        QCOMPARE(properties.value("analytics_schema_version").metaType().id(), QMetaType::Int);
        QCOMPARE(properties.value("analytics_schema_version").toInt(), 2);
        QVERIFY(properties.value("app_version").toString() != u"0");
        // A missing property reads as a null string, which also differs from "0", so the check
        // above would pass without this one.
        QVERIFY(!properties.value("app_version").toString().isEmpty());
        QVERIFY(!properties.value("build_number").toString().isEmpty());
        QCOMPARE(properties.value("kept").toInt(), 1);
    }

    void allowListBeforeIdentification_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("delivered");
        // These names pass before anyone is identified, and each row's name doubles as the event
        // name.
        for (const char *allowed : {"app_launched", "app_first_launch", "auth_sign_in_start", "auth_sign_in_failed",
                                    "auth_invitation_required", "auth_access_check_unavailable"})
            QTest::newRow(allowed) << allowed << true;
        // The match is on the exact name: "auth_sign_in_success" is dropped although other auth_
        // events pass, and "App_Launched" is dropped for its capitals.
        for (const char *dropped : {"inbox_reliability_outcome", "auth_sign_in_success", "api_error", "App_Launched"})
            QTest::newRow(dropped) << dropped << false;
    }
    void allowListBeforeIdentification()
    {
        QFETCH(QString, event);
        QFETCH(bool, delivered);
        f->service->track(event, {{"source", "x"}});
        QCOMPARE(f->debugEvents.size(), 1);
        // The debug hook receives the event without the anonymous keys, even when the captured
        // copy of the same event carries them.
        QVERIFY(!f->debugEvents[0].properties.contains("pre_auth"));
        QCOMPARE(f->capturedEvents.size(), delivered ? 1 : 0);
        // A dropped event leaves capturedEvents empty, so indexing it below would be out of range.
        if (!delivered)
            return;
        const QVariantMap properties = f->capturedEvents[0].properties;
        QCOMPARE(properties.value("pre_auth").toBool(), true);
        // toBool() on a missing key also gives false, so the type check is what proves that the
        // property was really sent as a bool.
        QCOMPARE(properties.value("$process_person_profile").metaType().id(), QMetaType::Bool);
        QCOMPARE(properties.value("$process_person_profile").toBool(), false);
        QVERIFY(isLowerUuid(properties.value("$session_id").toString()));
        QVERIFY(isLowerUuid(properties.value("$device_id").toString()));
        QCOMPARE(properties.value("source").toString(), "x");
    }

    void anonymousIdentitiesBelongToTheRun()
    {
        // The caller's "$session_id" must be replaced. The second event passes none, so the two
        // can agree below only if "caller" was overwritten.
        f->service->track(QStringLiteral("auth_sign_in_start"), {{"$session_id", "caller"}});
        f->service->track(QStringLiteral("auth_sign_in_failed"));
        // A second service from the same fixture plays the part of another run. Its event lands in
        // the same list, as the third entry.
        auto other = f->makeService();
        other->track(QStringLiteral("auth_sign_in_start"));
        QCOMPARE(f->capturedEvents.size(), 3);
        const QVariantMap first = f->capturedEvents[0].properties;
        const QVariantMap second = f->capturedEvents[1].properties;
        const QVariantMap otherRun = f->capturedEvents[2].properties;
        // Session and device ids are separate values, so one cannot stand in for the other.
        QVERIFY(first.value("$session_id") != first.value("$device_id"));
        QCOMPARE(second.value("$session_id"), first.value("$session_id"));
        QCOMPARE(second.value("$device_id"), first.value("$device_id"));
        QVERIFY(otherRun.value("$session_id") != first.value("$session_id"));
        QVERIFY(otherRun.value("$device_id") != first.value("$device_id"));
    }

    void identifiedEventsGoOutWithoutAnonymousKeys()
    {
        // Marks the launch event as already sent. Otherwise identify() would add app_launched, and
        // the list of names below would hold two entries.
        f->service->setLaunchEventEmittedForTesting(true);
        f->service->trackInboxReliabilityOutcome(InboxReliabilityOutcome::StaleDropped,
                                                 InboxReliabilitySurface::SidebarCountRetry);
        // The early event is dropped, not queued: after identify() the list holds one outcome
        // event, the one from the second call.
        QVERIFY(f->capturedEvents.isEmpty());
        f->service->identify(QStringLiteral("42"));
        f->service->trackInboxReliabilityOutcome(InboxReliabilityOutcome::StaleDropped,
                                                 InboxReliabilitySurface::SidebarCountRetry);
        QCOMPARE(f->capturedNames(), QStringList{"inbox_reliability_outcome"});
        const QVariantMap properties = f->capturedEvents[0].properties;
        QCOMPARE(properties.value("outcome").toString(), "stale_dropped");
        QCOMPARE(properties.value("surface").toString(), "sidebar_count_retry");
        QVERIFY(!properties.contains("pre_auth"));
        QVERIFY(!properties.contains("$session_id"));
    }

    void identifyTrimsTheId_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<QString>("stored");
        // Trimming covers tabs and line breaks as well as spaces, so " \t42 \n" is stored as "42".
        QTest::newRow("surrounded by blanks and a line break") << " \t42 \n" << true << "42";
        // An id that is blank after trimming counts as no id at all, just like the empty one in
        // the next row.
        QTest::newRow("blanks only") << "  \n " << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void identifyTrimsTheId()
    {
        QFETCH(QString, given);
        QFETCH(bool, identified);
        QFETCH(QString, stored);
        f->service->identify(given, {{"email", "ada@example.com"}});
        QCOMPARE(f->service->isIdentified(), identified);
        // value_or() gives the same text for no id and for an id that is empty, so has_value() is
        // compared separately on the next line.
        QCOMPARE(f->service->currentDistinctId().value_or(QString()), stored);
        QCOMPARE(f->service->currentDistinctId().has_value(), identified);
        // A successful identify() sends the launch event that is still due; a rejected id must
        // send nothing.
        QCOMPARE(f->capturedNames(), identified ? QStringList{"app_launched"} : QStringList{});
        // The platform was not among the properties passed to identify(), so it has to come from
        // the service.
        if (identified)
            QCOMPARE(f->service->personProperties().value("platform").toString(), "macos");
    }

    // A blank id is ignored and does not sign the current account out; ending an identity takes
    // reset().
    void blankIdKeepsTheCurrentAccount()
    {
        f->service->identify(QStringLiteral("7"));
        f->service->identify(QStringLiteral("   "));
        QCOMPARE(f->service->currentDistinctId().value_or(QString()), "7");
    }

    // The switch stops capture but not bookkeeping: the identity is still recorded while analytics
    // is off.
    void analyticsOffReachesTheDebugHookOnly()
    {
        f->service->setEnabled(false, false, f->flags.get());
        f->service->track(QStringLiteral("app_first_launch"));
        f->service->identify(QStringLiteral("42"));
        f->service->track(QStringLiteral("job_opened"));
        // The two entries are the two track() calls. identify() adds no app_launched while
        // analytics is off, not even for the debug hook.
        QCOMPARE(f->debugEvents.size(), 2);
        QVERIFY(f->capturedEvents.isEmpty());
        QVERIFY(f->service->isIdentified());
        QCOMPARE(f->service->currentDistinctId().value_or(QString()), "42");
    }

    void storedSwitch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        // A stored text does not switch analytics off, even if it reads "false".
        // QVariant::toBool() would turn that text into false, so the service cannot rely on plain
        // conversion.
        QTest::newRow("text") << QVariant(QStringLiteral("false")) << true;
    }
    void storedSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        // The "absent" row holds an invalid QVariant and writes nothing, so the service meets a
        // missing key and must default to on.
        if (stored.isValid())
            f->standard->setValue(AnalyticsService::enabledKey(), stored);
        QCOMPARE(f->service->isEnabled(), enabled);
        f->service->track(QStringLiteral("app_launched"));
        QCOMPARE(f->capturedEvents.size(), enabled ? 1 : 0);
    }

    // Of these calls the first sends the event. Neither the repeat, nor two identifications, nor
    // the reset() between them makes another one due.
    void launchEventOncePerRun()
    {
        f->service->trackLaunchForSignedOutStart();
        f->service->trackLaunchForSignedOutStart();
        f->service->identify(QStringLiteral("1"));
        f->service->reset();
        f->service->trackLaunchForSignedOutStart();
        f->service->identify(QStringLiteral("2"));
        QCOMPARE(f->capturedNames(), QStringList{"app_launched"});
        // pre_auth shows that the event came from the signed-out start and not from one of the
        // later identify() calls.
        QCOMPARE(f->capturedEvents[0].properties.value("pre_auth").toBool(), true);
        QVERIFY(!f->capturedEvents[0].properties.value("os_version").toString().isEmpty());
    }

    // The counterpart of the test above: here identify() sends the launch event, so it carries no
    // pre_auth, and reset() does not make it due again.
    void signInAndOutAgainSendsOneLaunchEvent()
    {
        f->service->identify(QStringLiteral("1"));
        f->service->reset();
        f->service->identify(QStringLiteral("1"));
        QCOMPARE(f->capturedNames(), QStringList{"app_launched"});
        QVERIFY(!f->capturedEvents[0].properties.contains("pre_auth"));
    }

    void signedOutLaunchNeedsAnonymousEnabledRun()
    {
        // Setting the flag lets identify() pass without sending; clearing it afterwards makes the
        // event due again. What holds it back in the next call is then the identity alone.
        f->service->setLaunchEventEmittedForTesting(true);
        f->service->identify(QStringLiteral("1"));
        f->service->setLaunchEventEmittedForTesting(false);
        f->service->trackLaunchForSignedOutStart();
        QVERIFY(f->capturedEvents.isEmpty());
        f->service->reset();
        f->service->setIsEnabled(false);
        f->service->trackLaunchForSignedOutStart();
        // A refused launch call stops before the debug hook, unlike track(), which reaches that
        // hook while analytics is off.
        QVERIFY(f->debugEvents.isEmpty());
        f->service->setIsEnabled(true);
        f->service->trackLaunchForSignedOutStart();
        // The refused calls did not use up the launch event, so it can still go out once the run
        // is anonymous and enabled.
        QCOMPARE(f->capturedNames(), QStringList{"app_launched"});
    }

    void switchingOnSendsTheSignedOutLaunch_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("signed out") << false << QStringList{"app_launched"};
        // With a session present the anonymous launch event is withheld although nobody is
        // identified yet; identify() sends one itself if it is still due.
        QTest::newRow("signed in, not yet identified") << true << QStringList{};
    }
    void switchingOnSendsTheSignedOutLaunch()
    {
        QFETCH(bool, session);
        QFETCH(QStringList, events);
        f->service->setEnabled(false, session, f->flags.get());
        f->service->setEnabled(true, session, f->flags.get());
        QCOMPARE(f->capturedNames(), events);
        // The switch is written to f->standard even though f->flags is passed in. The passed store
        // is used for the first-launch marks.
        QCOMPARE(f->standard->value(AnalyticsService::enabledKey()), QVariant(true));
        QVERIFY(!f->flags->contains(AnalyticsService::enabledKey()));
    }

    void sessionDefaultsToTheInjectedCheck()
    {
        f->authenticated = true;
        // Without a session argument the service asks the fixture's check, here f->authenticated.
        // It is already on before both calls, so sending does not depend on a change from off to
        // on.
        f->service->setEnabled(true);
        QVERIFY(f->capturedEvents.isEmpty());
        f->authenticated = false;
        f->service->setEnabled(true);
        QCOMPARE(f->capturedNames(), QStringList{"app_launched"});
    }

    void firstLaunchEvidence_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("identity"); // 0 none, 1 stored, 2 lookup fails
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("sent");
        QTest::newRow("nothing") << QString() << QVariant() << 0 << false << true;
        QTest::newRow("signed in") << QString() << QVariant() << 0 << true << false;
        QTest::newRow("legacy distinct id") << AnalyticsService::legacyDistinctIdKey() << QVariant("x") << 0 << false << false;
        // For this legacy key its presence is the evidence, so a stored false still suppresses the
        // event.
        QTest::newRow("legacy initialised") << AnalyticsService::legacyInitializedKey() << QVariant(false) << 0 << false
                                            << false;
        QTest::newRow("onboarded") << AppStateKeys::isOnboarded() << QVariant(true) << 0 << false << false;
        // Here the value counts: a stored false is no evidence, and the event is sent.
        QTest::newRow("onboarded false") << AppStateKeys::isOnboarded() << QVariant(false) << 0 << false << true;
        QTest::newRow("preferences") << AppStateKeys::preferences() << QVariant(QByteArray("{}")) << 0 << false << false;
        QTest::newRow("onboarding session") << AppStateKeys::onboardingSessionId() << QVariant("s") << 0 << false
                                            << false;
        QTest::newRow("installation identity") << QString() << QVariant() << 1 << false << false;
        // A failed lookup is treated like a found identity. An existing install is thus not
        // reported as new because its identity could not be read.
        QTest::newRow("keychain failure") << QString() << QVariant() << 2 << false << false;
    }
    void firstLaunchEvidence()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, identity);
        QFETCH(bool, authenticated);
        QFETCH(bool, sent);
        if (!key.isEmpty())
            f->flags->setValue(key, value);
        f->authenticated = authenticated;
        if (identity == 1)
            f->installationIdentity = std::optional<QString>(QStringLiteral("installation"));
        if (identity == 2)
            f->installationIdentity = Result<std::optional<QString>, int>(-25291);
        f->service->trackFirstLaunchIfNeeded(f->flags.get());
        QCOMPARE(f->capturedNames(), sent ? QStringList{"app_first_launch"} : QStringList{});
        // The mark is set whether or not the event went out, which makes the decision final: the
        // second call below must add nothing.
        QCOMPARE(f->flags->value(AnalyticsService::firstLaunchTrackedKey()), QVariant(true));
        QVERIFY(!f->flags->contains(AnalyticsService::firstLaunchPendingKey()));
        QVERIFY(!f->standard->contains(AnalyticsService::firstLaunchTrackedKey()));

        f->service->trackFirstLaunchIfNeeded(f->flags.get());
        QCOMPARE(f->capturedEvents.size(), sent ? 1 : 0);
    }

    void firstLaunchProperties()
    {
        f->service->trackFirstLaunchIfNeeded(f->flags.get());
        QCOMPARE(f->capturedNames(), QStringList{"app_first_launch"});
        const QVariantMap properties = f->capturedEvents[0].properties;
        QCOMPARE(properties.value("distribution_channel").toString(), "dmg");
        // Comparing whole QVariants makes a missing key fail, since an invalid QVariant is not
        // equal to QVariant(false); toBool() would hide the gap.
        QCOMPARE(properties.value("has_app_store_receipt"), QVariant(false));
        QCOMPARE(properties.value("is_upgrade"), QVariant(false));
        QVERIFY(!properties.value("os_version").toString().isEmpty());
        QCOMPARE(properties.value("pre_auth").toBool(), true);
    }

    void onboardingSessionHint_data()
    {
        QTest::addColumn<QVariant>("hint");
        QTest::addColumn<bool>("keyPresent");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no hint, key present") << QVariant() << true << false;
        // A given hint replaces the stored key in both directions: false sends despite the key,
        // and true in the next row suppresses without it.
        QTest::newRow("hint false beats the key") << QVariant(false) << true << true;
        QTest::newRow("hint true without the key") << QVariant(true) << false << false;
    }
    void onboardingSessionHint()
    {
        QFETCH(QVariant, hint);
        QFETCH(bool, keyPresent);
        QFETCH(bool, sent);
        if (keyPresent)
            f->flags->setValue(AppStateKeys::onboardingSessionId(), QStringLiteral("s"));
        // An invalid QVariant must become nullopt. With toBool() alone, "no hint" would turn into
        // a hint of false and override the stored key.
        const std::optional<bool> had = hint.isValid() ? std::optional(hint.toBool()) : std::nullopt;
        f->service->trackFirstLaunchIfNeeded(f->flags.get(), std::nullopt, had);
        QCOMPARE(f->capturedEvents.size(), sent ? 1 : 0);
    }

    void installHintSkipsTheEvidence_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("existing install") << true;
        QTest::newRow("fresh install despite evidence") << false;
    }
    void installHintSkipsTheEvidence()
    {
        QFETCH(bool, existing);
        // Stored preferences normally suppress the event, so the "fresh install" row passes only
        // if the hint outranks the evidence.
        f->flags->setValue(AppStateKeys::preferences(), QStringLiteral("{}"));
        f->service->trackFirstLaunchIfNeeded(f->flags.get(), existing);
        QCOMPARE(f->capturedEvents.size(), existing ? 0 : 1);
        // With the install question answered by the caller, the installation identity is not
        // looked up at all.
        QCOMPARE(f->identityLookups, 0);
        QCOMPARE(f->flags->value(AnalyticsService::firstLaunchTrackedKey()), QVariant(true));
    }

    void firstLaunchWaitsWhileOffAndFollowsTheSwitch()
    {
        f->service->setIsEnabled(false);
        f->service->trackFirstLaunchIfNeeded(f->flags.get());
        QVERIFY(f->capturedEvents.isEmpty());
        // While analytics is off a due event is noted as pending and not marked as tracked, so it
        // is not lost.
        QCOMPARE(f->flags->value(AnalyticsService::firstLaunchPendingKey()), QVariant(true));
        QVERIFY(!f->flags->contains(AnalyticsService::firstLaunchTrackedKey()));
        QCOMPARE(f->identityLookups, 1);

        // Evidence that appears later is not consulted again.
        f->flags->setValue(AppStateKeys::isOnboarded(), true);
        // Passing true for the session keeps app_launched back, which leaves app_first_launch as
        // the one expected name.
        f->service->setEnabled(true, true, f->flags.get());
        QCOMPARE(f->capturedNames(), QStringList{"app_first_launch"});
        // Still one lookup: the pending mark carries the earlier decision, so switching on does
        // not gather evidence again.
        QCOMPARE(f->identityLookups, 1);
        QCOMPARE(f->flags->value(AnalyticsService::firstLaunchTrackedKey()), QVariant(true));
        QVERIFY(!f->flags->contains(AnalyticsService::firstLaunchPendingKey()));
    }

    void givenIdentityAnswerSkipsTheLookup_data()
    {
        QTest::addColumn<bool>("hasIdentity");
        QTest::newRow("identity") << true;
        QTest::newRow("no identity") << false;
    }
    void givenIdentityAnswerSkipsTheLookup()
    {
        QFETCH(bool, hasIdentity);
        f->installationIdentity = Result<std::optional<QString>, int>(-25291);
        int lookups = 0;
        // The lookup passed in would fail, and a failure counts as evidence. The "no identity" row
        // can therefore return false only if the lookup is skipped.
        const bool evidence = AnalyticsService::hasPriorInstallEvidence(*f->flags, false, hasIdentity, false, [&] {
            ++lookups;
            return Result<std::optional<QString>, int>(-25291);
        });
        QCOMPARE(evidence, hasIdentity);
        QCOMPARE(lookups, 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it;
// without that the meta-object would be missing at link time.
PELLORA_TEST_GUILESS_MAIN(TestAnalyticsService)
#include "tst_analyticsservice.moc"
