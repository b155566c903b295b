#include "harness/TestRegistry.h"
#include "core/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Item
{
    int id = 0;
    QString text;
    bool operator==(const Item &) const = default;
};

using Model = KeyedListModel<Item, int>;

Model *makeModel(QObject *parent)
{
    return new Model([](const Item &item) { return item.id; },
                     [](const Item &item) { return QVariantMap{{"id", item.id}, {"text", item.text}}; }, parent);
}

// "1a 2b 3" -> items 1 "a", 2 "b", 3 "".
QList<Item> parse(const QString &spec)
{
    QList<Item> out;
    for (const QString &token : spec.split(u' ', Qt::SkipEmptyParts)) {
        int digits = 0;
        while (digits < token.size() && token.at(digits).isDigit())
            ++digits;
        out.append({token.left(digits).toInt(), token.mid(digits)});
    }
    return out;
}

} // namespace

class TestKeyedListModel : public QObject
{
    Q_OBJECT

private slots:
    void reachesTheNewRowsWithoutAReset_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("changed");
        QTest::newRow("fill an empty list") << "" << "1 2 3" << 1 << 0 << 0 << 0;
        QTest::newRow("clear") << "1 2 3" << "" << 0 << 1 << 0 << 0;
        QTest::newRow("narrow by a filter") << "1 2 3 4 5" << "2 4" << 0 << 3 << 0 << 0;
        QTest::newRow("widen again") << "2 4" << "1 2 3 4 5" << 3 << 0 << 0 << 0;
        QTest::newRow("one row changes") << "1 2 3" << "1 2x 3" << 0 << 0 << 0 << 1;
        QTest::newRow("a run changes") << "1 2 3 4" << "1 2x 3x 4" << 0 << 0 << 0 << 1;
        QTest::newRow("a page appended") << "1 2" << "1 2 3 4" << 1 << 0 << 0 << 0;
        QTest::newRow("a row moves up") << "1 2 3 4" << "4 1 2 3" << 0 << 0 << 1 << 0;
        QTest::newRow("reversed") << "1 2 3" << "3 2 1" << 0 << 0 << 2 << 0;
        QTest::newRow("everything at once") << "1 2 3 4 5" << "6 5y 3 1 7" << 2 << 2 << 2 << 1;
        QTest::newRow("repeated keys keep the first") << "1" << "1 2a 2b" << 1 << 0 << 0 << 0;
        QTest::newRow("nothing changes") << "1 2" << "1 2" << 0 << 0 << 0 << 0;
    }

    void reachesTheNewRowsWithoutAReset()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QObject owner;
        Model *model = makeModel(&owner);
        model->setRows(parse(from));
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

        model->setRows(parse(to));

        QList<Item> expected = parse(to);
        expected.removeIf([seen = QSet<int>()](const Item &item) mutable {
            const bool repeated = seen.contains(item.id);
            seen.insert(item.id);
            return repeated;
        });
        QCOMPARE(model->rows(), expected);
        QCOMPARE(resets.size(), 0);
        QTEST(int(inserts.size()), "inserted");
        QTEST(int(removes.size()), "removed");
        QTEST(int(moves.size()), "moved");
        QTEST(int(changes.size()), "changed");
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(model->get(i).toMap().value("text").toString(), expected.at(i).text);
    }

    // Random edits of a long list, each checked by Qt's model tester and against the target.
    void randomEditsKeepTheModelSound()
    {
        QObject owner;
        Model *model = makeModel(&owner);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QRandomGenerator random(32);
        for (int round = 0; round < 200; ++round) {
            QList<Item> next;
            for (int id = 0; id < 60; ++id)
                if (random.bounded(3) != 0)
                    next.append({id, random.bounded(4) == 0 ? QStringLiteral("x%1").arg(round) : QString()});
            for (int swaps = random.bounded(4); swaps > 0 && next.size() > 1; --swaps)
                next.swapItemsAt(random.bounded(int(next.size())), random.bounded(int(next.size())));
            model->setRows(next);
            QCOMPARE(model->rows(), next);
        }
    }

    // A change too scattered to report row by row: a reset by default, or, where the list
    // asks for it, rows rewritten in place (one removal at the end or one insert there, and
    // changed runs), never a reset.
    void scatteredChanges_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("resets");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("removes");
        QTest::newRow("reset") << false << 2 << 0 << 0;
        QTest::newRow("in place") << true << 0 << 1 << 1;
    }
    void scatteredChanges()
    {
        QFETCH(bool, inPlace);
        QObject owner;
        Model *model = makeModel(&owner);
        if (inPlace)
            model->setScatteredChange(Model::ScatteredChange::RewriteInPlace);
        QList<Item> all;
        QList<Item> odd;
        for (int id = 0; id < 600; ++id) {
            all.append({id, QString()});
            if (id % 2)
                odd.append({id, QStringLiteral("odd")});
        }
        model->setRows(all);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        model->setRows(odd); // 300 runs removed
        QCOMPARE(model->rows(), odd);
        model->setRows(all);
        QCOMPARE(model->rows(), all);
        QTEST(int(resets.size()), "resets");
        QTEST(int(inserts.size()), "inserts");
        QTEST(int(removes.size()), "removes");
        QCOMPARE(moves.size(), 0);
        if (inPlace) {
            QCOMPARE(removes.first().at(1).toInt(), 300);
            QCOMPARE(removes.first().at(2).toInt(), 599);
            QCOMPARE(inserts.first().at(1).toInt(), 300);
        }
    }

    void findsRowsByKeyAndUpdatesOne()
    {
        QObject owner;
        Model *model = makeModel(&owner);
        model->setRows(parse("1 2 3"));
        QCOMPARE(model->indexOfKey(3), 2);
        QCOMPARE(model->indexOfKey(9), -1);
        QVERIFY(!model->get(3).isValid());
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        model->updateRow({2, "b"});
        model->updateRow({9, "z"});
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(model->at(1).text, QStringLiteral("b"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyedlistmodel.moc"
