/*
 * Checks that the main window's route follows from six inputs by a fixed precedence, whether they
 * go to the static select function or one by one through the property setters. A table of states
 * drives the first test; the others pin the route names, the reading of onboarding as a variant,
 * and the change signals. Selectors are local to a test run, so no state is carried over. Qt Test
 * runs a _data slot before its namesake, and the column names there must match the QFETCH names.
 */
#include "harness/TestRegistry.h"
#include "shell/RootRouteSelector.h"

#include <QSignalSpy>
#include <QTest>

using Route = RootRouteSelector::RootRoute;

// The routes of the main window as a table of states: maintenance wins, then the sign-in,
// then an unsettled account, then onboarding, the completion bridge, the shell or the tour.
class TestRootRouteSelector : public QObject
{
    Q_OBJECT

private slots:
    void selectsTheRouteOfEachState_data();
    void selectsTheRouteOfEachState();
    void routeNamesAreTheCaseNames();
    void qmlInputsReadUnknownOnboardingAsUnknown_data();
    void qmlInputsReadUnknownOnboardingAsUnknown();
    void announcesOnlyRouteChanges();
};

void TestRootRouteSelector::selectsTheRouteOfEachState_data()
{
    QTest::addColumn<bool>("maintenance");
    QTest::addColumn<bool>("authenticated");
    QTest::addColumn<bool>("unresolved");
    // Three states are needed: an empty optional means the answer is not known, and it routes
    // differently from false.
    QTest::addColumn<std::optional<bool>>("onboarded");
    QTest::addColumn<bool>("bridge");
    QTest::addColumn<bool>("mainShell");
    QTest::addColumn<Route>("route");

    // A typed empty optional, because Qt Test requires the streamed type to equal the column's; a
    // bare std::nullopt would not.
    const std::optional<bool> unknown;
    //                                      maint  auth   unres  onboarded  bridge mainShell
    QTest::newRow("maintenance, signed out") << true << false << false << unknown << false << false << Route::maintenance;
    QTest::newRow("maintenance, account unresolved") << true << true << true << unknown << false << false << Route::maintenance;
    QTest::newRow("maintenance during onboarding") << true << true << false << std::optional(false) << false << false << Route::maintenance;
    // Without the notice these inputs give mainShell, as the "main shell" row shows.
    QTest::newRow("maintenance over the main shell") << true << true << false << std::optional(true) << false << true << Route::maintenance;
    QTest::newRow("signed out") << false << false << false << unknown << false << false << Route::signedOut;
    // The later inputs are all set here, yet without a sign-in they count for nothing.
    QTest::newRow("signed out with a stale onboarded account") << false << false << true << std::optional(true) << true << true << Route::signedOut;
    QTest::newRow("account unresolved, onboarded") << false << true << true << std::optional(true) << false << true << Route::resolvingAccount;
    QTest::newRow("account unresolved, not onboarded") << false << true << true << std::optional(false) << false << false << Route::resolvingAccount;
    // The unresolved flag is clear, but an unknown answer still holds the route back instead of
    // being read as false.
    QTest::newRow("resolved, onboarding unknown") << false << true << false << unknown << false << true << Route::resolvingAccount;
    QTest::newRow("not onboarded") << false << true << false << std::optional(false) << false << false << Route::onboarding;
    // The bridge counts only once onboarded is true.
    QTest::newRow("not onboarded, bridge pending") << false << true << false << std::optional(false) << true << true << Route::onboarding;
    QTest::newRow("bridge pending over the main shell") << false << true << false << std::optional(true) << true << true << Route::completionBridge;
    QTest::newRow("bridge pending, tour not done") << false << true << false << std::optional(true) << true << false << Route::completionBridge;
    QTest::newRow("main shell") << false << true << false << std::optional(true) << false << true << Route::mainShell;
    QTest::newRow("feature tour") << false << true << false << std::optional(true) << false << false << Route::tutorial;
}

void TestRootRouteSelector::selectsTheRouteOfEachState()
{
    QFETCH(bool, maintenance);
    QFETCH(bool, authenticated);
    QFETCH(bool, unresolved);
    QFETCH(std::optional<bool>, onboarded);
    QFETCH(bool, bridge);
    QFETCH(bool, mainShell);
    QFETCH(Route, route);

    // The braces fill the inputs by position, so they must keep this order; two swapped bools
    // would still compile.
    QCOMPARE(RootRouteSelector::select({maintenance, authenticated, unresolved, onboarded, bridge, mainShell}), route);

    // The same through the properties the root view binds.
    RootRouteSelector selector;
    selector.setHasMaintenanceNotice(maintenance);
    selector.setIsAuthenticated(authenticated);
    selector.setIsAccountLoadUnresolved(unresolved);
    // An empty optional becomes an invalid QVariant, the form QML's undefined takes.
    selector.setOnboarded(onboarded ? QVariant(*onboarded) : QVariant());
    selector.setHasPendingOnboardingCompletionBridge(bridge);
    selector.setShouldPresentMainShell(mainShell);
    QCOMPARE(selector.rootRoute(), route);
    QCOMPARE(selector.routeName(), RootRouteSelector::name(route));
}

void TestRootRouteSelector::routeNamesAreTheCaseNames()
{
    const QStringList expected{QStringLiteral("maintenance"), QStringLiteral("signedOut"),
                               QStringLiteral("resolvingAccount"), QStringLiteral("onboarding"),
                               QStringLiteral("completionBridge"), QStringLiteral("mainShell"),
                               QStringLiteral("tutorial")};
    QStringList names;
    // Counts on contiguous enumerators from maintenance to tutorial. A case added between them
    // makes the list longer than the seven names expected; one added after tutorial would not be
    // visited.
    for (int i = int(Route::maintenance); i <= int(Route::tutorial); ++i)
        names << RootRouteSelector::name(Route(i));
    QCOMPARE(names, expected);
}

void TestRootRouteSelector::qmlInputsReadUnknownOnboardingAsUnknown_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Route>("route");
    QTest::newRow("undefined") << QVariant() << Route::resolvingAccount;
    // A QVariant made from nullptr is valid, so a check of isValid() alone would take it for a
    // known answer.
    QTest::newRow("null") << QVariant::fromValue(nullptr) << Route::resolvingAccount;
    QTest::newRow("false") << QVariant(false) << Route::onboarding;
    QTest::newRow("true") << QVariant(true) << Route::tutorial;
}

void TestRootRouteSelector::qmlInputsReadUnknownOnboardingAsUnknown()
{
    QFETCH(QVariant, value);
    QFETCH(Route, route);
    RootRouteSelector selector;
    // Signed out, all four rows would give signedOut whatever the value.
    selector.setIsAuthenticated(true);
    selector.setOnboarded(value);
    QCOMPARE(selector.rootRoute(), route);
    // The getter hands both unknown forms back as an invalid variant, null included.
    QCOMPARE(selector.onboarded().isValid(), route != Route::resolvingAccount);
}

void TestRootRouteSelector::announcesOnlyRouteChanges()
{
    RootRouteSelector selector;
    QCOMPARE(selector.rootRoute(), Route::signedOut);
    QSignalSpy routeSpy(&selector, &RootRouteSelector::rootRouteChanged);
    QSignalSpy inputSpy(&selector, &RootRouteSelector::inputsChanged);

    selector.setShouldPresentMainShell(true); // signed out still
    QCOMPARE(routeSpy.count(), 0);
    QCOMPARE(inputSpy.count(), 1);
    selector.setShouldPresentMainShell(true); // no change at all
    QCOMPARE(inputSpy.count(), 1);

    selector.setIsAuthenticated(true);
    QCOMPARE(selector.rootRoute(), Route::resolvingAccount);
    // The shell flag set while signed out now takes effect; without it this step would give
    // tutorial.
    selector.setOnboarded(true);
    QCOMPARE(selector.rootRoute(), Route::mainShell);
    selector.setHasMaintenanceNotice(true);
    QCOMPARE(selector.rootRoute(), Route::maintenance);
    // One signal per step since the sign-in: signedOut to resolvingAccount, then to mainShell,
    // then to maintenance.
    QCOMPARE(routeSpy.count(), 3);
}

PELLORA_TEST_GUILESS_MAIN(TestRootRouteSelector)
#include "tst_rootrouteselector.moc"
