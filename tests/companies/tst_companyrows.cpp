#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The company list's rows as the list view sees them: one model for the screen's life,
// changed row by row through loads, typing, stars and clearing.
class TestCompanyRows : public QObject
{
    Q_OBJECT

    static QStringList rowNames(const CompaniesFixture &f)
    {
        QStringList names;
        for (const CompanyRow &row : f.model->rowModel().rows())
            names << row.company.name;
        return names;
    }

private slots:
    void changesRowByRowAndStaysSound()
    {
        CompaniesFixture f;
        for (int id = 1; id <= 40; ++id)
            f.allCompanies.append(CompaniesFixture::company(id, QStringLiteral("Company %1").arg(id), 100 - id));
        RowListModel *rows = f.model->rowsModel();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        f.load();
        QCOMPARE(rows->rowCount(), 40);

        f.type("3", 0); // one character: the local filter only
        QCOMPARE(rowNames(f), QStringList({"Company 3", "Company 13", "Company 23", "Company 30", "Company 31",
                                           "Company 32", "Company 33", "Company 34", "Company 35", "Company 36",
                                           "Company 37", "Company 38", "Company 39"}));
        QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
        f.heldGates.insert("favorite");
        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(13));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        const QVariantMap busy = rows->get(1).toMap();
        QVERIFY(busy.value("isFavorite").toBool());
        QVERIFY(busy.value("favoriteUpdating").toBool());
        f.client.backend.releaseGate("favorite");
        QCOMPARE(toggle.result(), std::optional<bool>(true));
        QVERIFY(!rows->get(1).toMap().value("favoriteUpdating").toBool());

        f.model->setSearchText(QString());
        QCOMPARE(rows->rowCount(), 40);
        QCOMPARE(rows->get(12).toMap().value("id").toLongLong(), 13);
        QCOMPARE(resets.size(), 0);
    }

    // The rows are sorted once per change, and only the shown list is: the selection reads
    // the same list the screen shows.
    void visibleCompaniesAreTheModelsRows()
    {
        CompaniesFixture f;
        f.allCompanies = QJsonArray{CompaniesFixture::company(1, "beta", 4), CompaniesFixture::company(2, "Alpha", 4),
                                    CompaniesFixture::company(3, "Zed", 9)};
        f.load();
        QCOMPARE(rowNames(f), QStringList({"Zed", "Alpha", "beta"}));
        QCOMPARE(f.visibleNames(CompanyListMode::All), rowNames(f));
    }
};

PELLORA_TEST_MAIN(TestCompanyRows)
#include "tst_companyrows.moc"
