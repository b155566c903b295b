// Two reads of one company list at the same moment (the browsing warm-up and the sidebar's
// totals at sign-in) send one request; a read that must not take the other's answer (other
// filters, the favourites, a forced read, one after an invalidation) sends its own.
#include "harness/TestRegistry.h"

#include "companies/CompanyEndpoints.h"
#include "net/ClientFixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

enum class Second { SameList, CountOfTheList, Favorites, OtherFilters, Forced, AfterInvalidation };

QJsonObject companies(int count)
{
    QJsonArray list;
    for (int id = 1; id <= count; ++id)
        list.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Company %1").arg(id)}});
    return QJsonObject{{"success", true}, {"companies", list}};
}

CompanyDiscoveryFilters usFullTime()
{
    CompanyDiscoveryFilters filters;
    filters.locationFilter = QStringLiteral("us");
    filters.jobModality = QStringLiteral("full_time");
    return filters;
}

// How many companies a read's answer lists; -1 for a failure.
QCoro::Task<int> listed(QCoro::Task<Result<CompaniesResponse, APIError>> read)
{
    const auto reply = co_await read;
    co_return reply.ok() ? int(reply.value().companies.size()) : -1;
}

QCoro::Task<int> counted(QCoro::Task<Result<int, APIError>> read)
{
    const auto reply = co_await read;
    co_return reply.ok() ? reply.value() : -1;
}

} // namespace

Q_DECLARE_METATYPE(Second)

class TestCompanyListReads : public QObject
{
    Q_OBJECT
private slots:
    void aReadOnItsWayServesTheSameList_data();
    void aReadOnItsWayServesTheSameList();
    void aFailedReadLeavesTheNextToAskAgain();
};

void TestCompanyListReads::aReadOnItsWayServesTheSameList_data()
{
    QTest::addColumn<Second>("second");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("secondListed");
    QTest::newRow("the same list") << Second::SameList << 1 << 3;
    QTest::newRow("the count of the same list") << Second::CountOfTheList << 1 << 3;
    QTest::newRow("the favourites") << Second::Favorites << 2 << 1;
    QTest::newRow("other filters") << Second::OtherFilters << 2 << 2;
    QTest::newRow("forced") << Second::Forced << 2 << 2;
    QTest::newRow("after an invalidation") << Second::AfterInvalidation << 2 << 2;
}

// The first read's answer is held while the second one starts; the backend answers each
// later request with a shorter list, so the second read's length tells whose answer it got.
void TestCompanyListReads::aReadOnItsWayServesTheSameList()
{
    QFETCH(Second, second);
    QFETCH(int, requests);
    QFETCH(int, secondListed);
    ClientFixture f;
    f.backend.enqueue("GET", "/api/roleseek/companies", FakeReply::json(200, companies(3)).heldUntil("first"));
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, companies(2)));
    f.backend.on("GET", "/api/roleseek/companies/favorites", FakeReply::json(200, companies(1)));

    Pending<int> first(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime())));
    QVERIFY(f.backend.waitForRequestCount(1));
    CompanyDiscoveryFilters otherFilters = usFullTime();
    otherFilters.jobModality = QStringLiteral("internship");
    std::optional<Pending<int>> later;
    switch (second) {
    case Second::SameList:
        later.emplace(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime())));
        break;
    case Second::CountOfTheList:
        later.emplace(counted(CompanyEndpoints::getCachedCompaniesCount(*f.client, usFullTime())));
        break;
    case Second::Favorites:
        later.emplace(listed(CompanyEndpoints::getFavoriteCompanies(*f.client, usFullTime())));
        break;
    case Second::OtherFilters:
        later.emplace(listed(CompanyEndpoints::getCompanies(*f.client, otherFilters)));
        break;
    case Second::Forced:
        later.emplace(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime(), true)));
        break;
    case Second::AfterInvalidation:
        f.client->invalidateCountsCache(); // a favourite changed while the first read was out
        later.emplace(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime())));
        break;
    }
    if (requests > 1)
        QVERIFY(f.backend.waitForRequestCount(requests));
    f.backend.releaseGate("first");
    QCOMPARE(first.result(), 3);
    QCOMPARE(later->result(), secondListed);
    QCOMPARE(f.backend.requestCount(), requests);
}

// Both waiters of a refused read hear the refusal; nothing is kept, so the next read asks.
void TestCompanyListReads::aFailedReadLeavesTheNextToAskAgain()
{
    ClientFixture f;
    f.backend.enqueue("GET", "/api/roleseek/companies", FakeReply::json(500, QJsonObject{}).heldUntil("first"));
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, companies(2)));
    Pending<int> first(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime())));
    QVERIFY(f.backend.waitForRequestCount(1));
    Pending<int> joined(counted(CompanyEndpoints::getCachedCompaniesCount(*f.client, usFullTime())));
    f.backend.releaseGate("first");
    QCOMPARE(first.result(), -1);
    QCOMPARE(joined.result(), -1);
    QCOMPARE(await(listed(CompanyEndpoints::getCompanies(*f.client, usFullTime()))), 2);
    QCOMPARE(f.backend.requestCount(), 2);
}

PELLORA_TEST_MAIN(TestCompanyListReads)

#include "tst_companylistreads.moc"
