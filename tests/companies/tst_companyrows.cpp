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
            names << row.company->name;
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
        // A word of the name starting with it outranks the name merely containing it.
        QCOMPARE(rowNames(f), QStringList({"Company 3", "Company 30", "Company 31", "Company 32", "Company 33",
                                           "Company 34", "Company 35", "Company 36", "Company 37", "Company 38",
                                           "Company 39", "Company 13", "Company 23"}));
        QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
        f.heldGates.insert("favorite");
        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(13));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 11);
        const QVariantMap busy = rows->get(11).toMap();
        QVERIFY(busy.value("isFavorite").toBool());
        QVERIFY(busy.value("favoriteUpdating").toBool());
        f.client.backend.releaseGate("favorite");
        QCOMPARE(toggle.result(), std::optional<bool>(true));
        QVERIFY(!rows->get(11).toMap().value("favoriteUpdating").toBool());

        f.model->setSearchText(QString());
        QCOMPARE(rows->rowCount(), 40);
        QCOMPARE(rows->get(12).toMap().value("id").toLongLong(), 13);
        QCOMPARE(resets.size(), 0);
    }

    // The list's order: more open roles first, then the name in the reader's collation with
    // case folded. Typing orders by the filter instead: the stronger match (with the recency
    // boost), then open roles, then the name without case, then the order of loading.
    void filteredOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("boosted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everything") << "" << qint64(0)
                                    << QStringList{"Beta Acme", "Acme", "acme", "Acme Labs", "\u00c9mile", "Zeta"};
        QTest::newRow("one letter") << "a" << qint64(0)
                                    << QStringList{"Acme Labs", "Acme", "acme", "Beta Acme", "Zeta"};
        QTest::newRow("a boost orders a tie") << "a" << qint64(2)
                                              << QStringList{"Acme Labs", "acme", "Acme", "Beta Acme", "Zeta"};
        QTest::newRow("a boost moves nothing else") << "a" << qint64(4)
                                                    << QStringList{"Acme Labs", "Acme", "acme", "Beta Acme", "Zeta"};
        QTest::newRow("no match") << "q" << qint64(0) << QStringList{};
        QTest::newRow("only separators match none") << "." << qint64(0) << QStringList{};
    }
    void filteredOrder()
    {
        QFETCH(QString, query);
        QFETCH(qint64, boosted);
        QFETCH(QStringList, expected);
        // Names are ordered as the reader's locale orders them: "\u00c9mile" comes before
        // "Zeta" in most, after it in the C locale.
        const qsizetype accented = expected.indexOf(QStringLiteral("\u00c9mile"));
        if (accented >= 0 && QString::localeAwareCompare(QStringLiteral("\u00e9mile"), QStringLiteral("zeta")) > 0)
            expected.move(accented, expected.indexOf(QStringLiteral("Zeta")));
        CompaniesFixture f;
        f.allCompanies = QJsonArray{CompaniesFixture::company(4, "Zeta", 5),
                                    CompaniesFixture::company(1, "Acme", 5),
                                    CompaniesFixture::company(2, "acme", 5),
                                    CompaniesFixture::company(6, QStringLiteral("\u00c9mile"), 5, true),
                                    CompaniesFixture::company(3, "Beta Acme", 9, true),
                                    CompaniesFixture::company(5, "Acme Labs", 5)};
        f.boosts.insert(boosted, 1.0);
        f.load();
        f.model->setSearchText(query);
        QCOMPARE(rowNames(f), expected);
        QCOMPARE(f.visibleNames(CompanyListMode::All), expected);
        // The other mode's rows come from the same filter, in the same order.
        QStringList favorites = expected;
        favorites.removeIf([](const QString &name) { return name != "Beta Acme" && name != "\u00c9mile"; });
        QCOMPARE(f.visibleNames(CompanyListMode::Favorites), favorites);
    }

    // A star changes its one row in place: the same row, key and place, no other row touched,
    // and the loaded company behind every later list carries the star too.
    void starKeepsTheRowsIdentity()
    {
        CompaniesFixture f;
        for (int id = 1; id <= 30; ++id)
            f.allCompanies.append(CompaniesFixture::company(id, QStringLiteral("Company %1").arg(id), 100 - id));
        f.load();
        f.model->setSearchText("2");
        RowListModel *rows = f.model->rowsModel();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int row = rows->indexOfKey(22);
        QVERIFY(row > 0);
        const QPersistentModelIndex kept(rows->index(row));
        const QPersistentModelIndex first(rows->index(0));
        const QVariantMap firstBefore = rows->get(0).toMap();
        QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy layout(rows, &QAbstractItemModel::layoutChanged);
        QSignalSpy moves(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy removes(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);

        Pending<std::optional<bool>> toggle(f.model->toggleFavorite(22));
        QCOMPARE(toggle.result(), std::optional<bool>(true));

        QVERIFY(changes.size() >= 1);
        for (const QList<QVariant> &change : std::as_const(changes)) {
            QCOMPARE(change.at(0).toModelIndex().row(), row);
            QCOMPARE(change.at(1).toModelIndex().row(), row);
        }
        QCOMPARE(layout.size() + moves.size() + removes.size() + resets.size(), 0);
        QVERIFY(kept.isValid());
        QCOMPARE(kept.row(), row);
        QCOMPARE(rows->get(row).toMap().value("id").toLongLong(), 22);
        QVERIFY(rows->get(row).toMap().value("isFavorite").toBool());
        QCOMPARE(first.row(), 0);
        QCOMPARE(rows->get(0).toMap(), firstBefore);

        f.model->setSearchText("22");
        f.model->setSearchText(QString());
        QVERIFY(rows->get(rows->indexOfKey(22)).toMap().value("isFavorite").toBool());
        QCOMPARE(f.visibleNames(CompanyListMode::Favorites), QStringList{"Company 22"});
        QVERIFY(f.model->favoriteState(22));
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
