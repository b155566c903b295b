/*
 * Checks how per-company job counts become the slices, totals and selection that
 * JobDistributionViewModel exposes. Slice building, window names and the request address are
 * called directly on plain values. Loading goes through DistributionFixture: a test queues a reply
 * on the fake backend, awaits load(), then reads the model, so the reply must be queued before the
 * load that needs it. Slots ending in _data fill the table whose rows QTest feeds one by one to
 * the slot of the same name.
 */
#include "description/JobDistributionViewModel.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/JobPreferences.h"

#include <QJsonArray>
#include <QTest>

#include <limits>

namespace {

// A company as the reply spells it. The counts are passed as all time, day, week, the same order
// as in company() below, so rows of both kinds read alike.
QJsonObject distributionCompany(qint64 id, qint64 all, qint64 day, qint64 week, const QString &domain = {})
{
    return {{"company_id", id}, {"company_name", QStringLiteral("Company %1").arg(id)}, {"domain", domain},
            {"job_count", all}, {"last_24h", day}, {"last_7d", week}};
}

// The decoded counterpart of distributionCompany(). Day and week default to zero, for rows that
// look only at the all-time window.
CompanyDistribution company(qint64 id, qint64 all, qint64 day = 0, qint64 week = 0)
{
    return {id, QStringLiteral("Company %1").arg(id), {}, all, day, week};
}

// Flattens each slice to id:value:colorIndex, so one string list pins order, amount and colour
// together: "3:9:0" is company 3 with 9 jobs in the first colour.
QStringList sliceIds(const QList<JobDistributionViewModel::Slice> &slices)
{
    QStringList ids;
    for (const auto &slice : slices)
        ids.append(slice.id + u':' + QString::number(slice.value) + u':' + QString::number(slice.colorIndex));
    return ids;
}

// The model is built with a reference to the filters, so the filters must stay declared before it:
// members are made in declaration order and destroyed in reverse.
struct DistributionFixture : ClientFixture
{
    BrowseFilterState filters{[] { return JobPreferences(); }};
    JobDistributionViewModel model{*client, filters};

    // Stops the whole run if the client can't be signed in. A QTest check here would only return
    // from the constructor and let the test go on without tokens.
    DistributionFixture()
    {
        if (!client->setTokens("access", "refresh", false))
            qFatal("no tokens");
    }

    void answer(const QJsonObject &reply, int status = 200)
    {
        backend.enqueue("GET", "/api/roleseek/jobs/distribution", FakeReply::json(status, reply));
    }
};

} // namespace

class TestJobDistribution : public QObject
{
    Q_OBJECT
private slots:
    void slices_data()
    {
        QTest::addColumn<QList<CompanyDistribution>>("companies");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("slices");
        // Counts rise from 10 to 80 with the id, so the expected lists, which start at company 8,
        // can only come from sorting.
        QList<CompanyDistribution> eight;
        for (int i = 1; i <= 8; ++i)
            eight.append(company(i, 10 * i));
        QTest::newRow("eight, no other") << eight << "allTime"
                                         << QStringList{"8:80:0", "7:70:1", "6:60:2", "5:50:3", "4:40:4", "3:30:5", "2:20:6", "1:10:7"};
        // The two smallest companies fall past the eighth place and are summed into one slice: 5 +
        // 1 gives "other:6:8", with the colour index after the eight.
        QList<CompanyDistribution> ten = eight + QList<CompanyDistribution>{company(9, 5), company(10, 1)};
        QTest::newRow("top eight and other") << ten << "allTime"
                                             << QStringList{"8:80:0", "7:70:1", "6:60:2", "5:50:3", "4:40:4", "3:30:5", "2:20:6", "1:10:7", "other:6:8"};
        // A ninth company exists but has no jobs, so the rest sums to 0 and no "other" slice is
        // added.
        QList<CompanyDistribution> zeroRest = eight + QList<CompanyDistribution>{company(9, 0)};
        QTest::newRow("no other of zero") << zeroRest << "allTime"
                                          << QStringList{"8:80:0", "7:70:1", "6:60:2", "5:50:3", "4:40:4", "3:30:5", "2:20:6", "1:10:7"};
        // Companies 1 and 2 tie at 5 and must come out in input order, which needs a stable sort.
        QTest::newRow("ties keep order") << QList<CompanyDistribution>{company(1, 5), company(2, 5), company(3, 9)} << "allTime"
                                         << QStringList{"3:9:0", "1:5:1", "2:5:2"};
        // The 24-hour counts are 0, 3 and 7: company 1 leads over all time with 50 but vanishes
        // here, and company 3 moves to the front.
        QTest::newRow("24h re-ranks and drops zeros")
            << QList<CompanyDistribution>{company(1, 50, 0, 4), company(2, 10, 3, 3), company(3, 5, 7, 7)} << "last24h"
            << QStringList{"3:7:0", "2:3:1"};
        QTest::newRow("all zero window") << QList<CompanyDistribution>{company(1, 5, 0, 0)} << "last7d" << QStringList{};
    }
    void slices()
    {
        QFETCH(QList<CompanyDistribution>, companies);
        QFETCH(QString, window);
        QFETCH(QStringList, slices);
        // The window name is dereferenced unchecked, so every row must use a raw value that
        // fromRawValue() knows.
        QCOMPARE(sliceIds(JobDistributionViewModel::buildSlices(companies, *DistributionTimeWindows::fromRawValue(window))),
                 slices);
    }

    void windows()
    {
        QCOMPARE(DistributionTimeWindows::fromRawValue(u"last24h"), DistributionTimeWindow::Last24h);
        // Raw values are matched by case: "allTime" is the accepted spelling, and "AllTime" gives
        // no window.
        QCOMPARE(DistributionTimeWindows::fromRawValue(u"AllTime"), std::nullopt);
        QCOMPARE(DistributionTimeWindows::displayName(DistributionTimeWindow::AllTime), u"All"_qs);
    }

    void request()
    {
        BrowseFilterState filters{[] { return JobPreferences(); }};
        // An empty location list is sent as locationFilter=all rather than left out.
        filters.setLocationFilterValues({});
        filters.setModalityValue(u"internship"_qs);
        // With these four arrangements chosen together the filter narrows nothing, so the
        // parameter is dropped from the address, as checked at the end.
        filters.setWorkArrangementValues({u"remote"_qs, u"hybrid"_qs, u"in_person"_qs, u"unspecified"_qs});
        const QString endpoint = JobDistributionViewModel::requestEndpoint(filters);
        QVERIFY2(endpoint.startsWith(u"/api/roleseek/jobs/distribution?locationFilter=all&jobModality=internship"_qs),
                 qPrintable(endpoint));
        QVERIFY(!endpoint.contains(u"jobFunction"_qs));
        QVERIFY(!endpoint.contains(u"workArrangements"_qs));
    }

    // Four loads on one model, each starting from what the one before left. This reply carries no
    // total, so the model adds the counts: 4 + 6 = 10.
    void loadsAndTotals()
    {
        DistributionFixture f;
        f.answer({{"success", true},
                  {"distribution", QJsonArray{distributionCompany(1, 4, 0, 0), distributionCompany(2, 6, 0, 0)}}});
        await(f.model.load());
        QCOMPARE(f.model.distribution().size(), 2);
        QCOMPARE(f.model.total(), 10);
        QCOMPARE(f.model.errorMessage(), std::nullopt);
        QVERIFY(!f.model.isLoading());
        const auto sent = f.backend.lastRequest();
        QCOMPARE(sent.path, u"/api/roleseek/jobs/distribution"_qs);

        f.answer({{"success", false}});
        await(f.model.load());
        QCOMPARE(f.model.distribution().size(), 2); // kept, no error
        QCOMPARE(f.model.errorMessage(), std::nullopt);

        // The company has an id but no name or counts, so decoding fails: the error is set, while
        // the two companies already loaded stay.
        f.answer({{"success", true}, {"distribution", QJsonArray{QJsonObject{{"company_id", 1}}}}});
        await(f.model.load());
        QCOMPARE(f.model.errorMessage(), std::optional<QString>(u"Failed to load distribution"_qs));
        QCOMPARE(f.model.distribution().size(), 2);

        // A successful reply without a distribution differs from a malformed one: it sets the same
        // error but also empties the list and the total.
        f.answer({{"success", true}});
        await(f.model.load());
        QVERIFY(f.model.distribution().isEmpty());
        QCOMPARE(f.model.total(), 0);
        QCOMPARE(f.model.errorMessage(), std::optional<QString>(u"Failed to load distribution"_qs));
    }

    // The second load() starts while the first is still in flight and must finish without a
    // request of its own; only one reply is queued.
    void oneRequestAtATime()
    {
        DistributionFixture f;
        f.answer({{"success", true}, {"total", 3}, {"distribution", QJsonArray{distributionCompany(1, 4, 1, 2)}}});
        auto first = f.model.load();
        auto second = f.model.load();
        await(std::move(second));
        await(std::move(first));
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/jobs/distribution"), 1);
        // The reply's own total of 3 wins over the sum of the companies, which would be 4.
        QCOMPARE(f.model.total(), 3);
    }

    // Counts are never below zero: a company that says so is malformed like any other, and
    // fails the reply. Sums of huge counts stop at the largest count, so the hole never
    // shows a negative total and no bar is longer than its track.
    void countsStayInRange_data()
    {
        QTest::addColumn<QJsonArray>("companies");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("windowTotal");
        // Two counts of 2^62 add up to 2^63, one more than a qint64 holds, so a plain sum would
        // overflow.
        const qint64 huge = qint64(1) << 62;
        const qint64 most = std::numeric_limits<qint64>::max();
        QTest::newRow("a negative count") << QJsonArray{distributionCompany(1, 10, 0, 0), distributionCompany(2, -5, 0, 0)}
                                          << true << qint64(0);
        QTest::newRow("a negative count beyond the rest")
            << QJsonArray{distributionCompany(1, 10, 0, 0), distributionCompany(2, -20, 0, 0)} << true << qint64(0);
        // The all-time count is fine and the negative one is in the 24-hour window, which isn't
        // the one shown: the reply is refused all the same.
        QTest::newRow("a negative count in another window") << QJsonArray{distributionCompany(1, 10, -1, 0)} << true
                                                            << qint64(0);
        QTest::newRow("two huge counts") << QJsonArray{distributionCompany(1, huge, 0, 0), distributionCompany(2, huge, 0, 0)}
                                         << false << most;
        // Ten huge counts make both sums overflow: the total, and the "other" slice built from the
        // ninth and tenth.
        QJsonArray ten;
        for (int id = 1; id <= 10; ++id)
            ten.append(distributionCompany(id, huge, 0, 0));
        QTest::newRow("huge counts past the eighth") << ten << false << most;
    }
    void countsStayInRange()
    {
        QFETCH(QJsonArray, companies);
        QFETCH(bool, refused);
        QFETCH(qint64, windowTotal);
        DistributionFixture f;
        f.answer({{"success", true}, {"distribution", companies}});
        await(f.model.load());
        QCOMPARE(f.model.errorMessage().has_value(), refused);
        QCOMPARE(f.model.hasDistribution(), !refused);
        QCOMPARE(f.model.windowTotal(), windowTotal);
        QVERIFY(f.model.total() >= 0);
        const QVariantList slices = f.model.slices();
        QCOMPARE(slices.isEmpty(), refused);
        // A refused reply leaves no slices, so this loop checks only the accepted rows.
        for (const QVariant &slice : slices) {
            const double fraction = slice.toMap().value(u"fraction"_qs).toDouble();
            QVERIFY2(fraction >= 0 && fraction <= 1, qPrintable(QString::number(fraction)));
        }
    }

    // A slice without a logo shows its company's first character whole, an emoji or an
    // accented letter as much as a plain one.
    void aSliceInitialIsItsFirstCharacter()
    {
        DistributionFixture f;
        // The counts 6 and 4 fix the slice order, so the emoji's initial comes first in the list
        // compared below.
        QJsonObject emoji = distributionCompany(1, 6, 0, 0);
        // This emoji takes two UTF-16 units, so taking the first QChar would give half a
        // character.
        emoji["company_name"] = QStringLiteral("\U0001F680 Rocket Labs");
        QJsonObject accent = distributionCompany(2, 4, 0, 0);
        // The accent is a separate combining mark after the e. The initial must keep both, and is
        // upper-cased too.
        accent["company_name"] = QStringLiteral("e\u0301toile");
        f.answer({{"success", true}, {"distribution", QJsonArray{emoji, accent}}});
        await(f.model.load());
        QStringList initials;
        for (const QVariant &slice : f.model.slices())
            initials.append(slice.toMap().value(u"initial"_qs).toString());
        QCOMPARE(initials, (QStringList{QStringLiteral("\U0001F680"), QStringLiteral("E\u0301")}));
    }

    // Toggling the selected id again clears it, and so does changing the window, where the chosen
    // slice may not exist. Nothing is loaded here, so ids are taken without being looked up among
    // the slices.
    void selection()
    {
        DistributionFixture f;
        f.model.toggleCompany(u"7"_qs);
        QCOMPARE(f.model.selectedCompanyId(), u"7"_qs);
        f.model.toggleCompany(u"7"_qs);
        QCOMPARE(f.model.selectedCompanyId(), QString());
        f.model.toggleCompany(u"other"_qs);
        f.model.setSelectedWindowValue(u"last24h"_qs);
        QCOMPARE(f.model.selectedCompanyId(), QString());
        QCOMPARE(f.model.selectedWindow(), DistributionTimeWindow::Last24h);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
PELLORA_TEST_MAIN(TestJobDistribution)
#include "tst_jobdistribution.moc"
