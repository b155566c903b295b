// The shared application store as sign-out resets it: the companies this machine's user
// opened are forgotten with the account, in memory and in the settings store.
#include "harness/TestRegistry.h"

#include "companies/CompanyRecencyService.h"
#include "core/UserDefaults.h"
#include "shell/ServiceWiring.h"
#include "state/AppState.h"

#include <QTest>

class TestSharedStoreReset : public QObject
{
    Q_OBJECT

private slots:
    // Before any shared service exists, so that they all keep to memory.
    void initTestCase() { UserDefaults::setStandard(UserDefaults::inMemory(this)); }

    void signOutForgetsTheCompaniesOpened()
    {
        const QString key = QStringLiteral("pellora_company_recency");
        CompanyRecencyService &recency = CompanyRecencyService::shared();
        recency.recordView(42);
        recency.recordView(7);
        QCOMPARE(recency.recentCompanyIds(5).size(), 2);
        QVERIFY(UserDefaults::standard().contains(key));

        // What sign-out runs on the application's side.
        AuthService::Dependencies signOut;
        ServiceWiring::bindApplicationState(signOut);
        signOut.resetApplicationState();

        QVERIFY(recency.recentCompanyIds(5).isEmpty());
        QCOMPARE(recency.personalBoost(42), 0.0);
        QVERIFY(!UserDefaults::standard().contains(key));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSharedStoreReset)
#include "tst_sharedstorereset.moc"
