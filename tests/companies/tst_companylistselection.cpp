/*
 * Checks CompanyListSelection::resolve from a table. A row gives a pending id, a selected id, two
 * flags and the search text, and names the Decision expected back. The resolve slot builds an
 * Input from it, deriving the loaded and shown lists from the loaded flag and the search, then
 * compares whole decisions.
 */
#include "harness/TestRegistry.h"

#include "companyscreens/CompanyListSelection.h"

#include <QTest>

using SelectionDecision = CompanyListSelection::Decision;
using SelectionKind = CompanyListSelection::Decision::Kind;

// The company list's selection rules on small fixtures: rows 1, 2, 3 loaded, 2 and 3 shown.
class TestCompanyListSelection : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<QVariant>("pending");
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("search");
        QTest::addColumn<SelectionDecision>("decision");
        const QVariant none;
        // Decision is filled by position: kind, id, clear pending, clear search, then a last flag
        // that is true only in the give-up row below.
        const auto select = [](qint64 id, bool clearPending = false, bool clearSearch = false) {
            return SelectionDecision{SelectionKind::Select, id, clearPending, clearSearch, false};
        };
        const SelectionDecision keep{};
        const SelectionDecision clear{SelectionKind::Clear};

        QTest::newRow("nothing selected, nothing typed: the first shown row") << none << none << true << true << "" << select(2);
        QTest::newRow("a shown row stays") << none << QVariant(3) << true << true << "" << keep;
        // 9 is in neither the loaded nor the shown list, only among the similar ids, and that is
        // enough to keep it.
        QTest::newRow("a similar-name suggestion stays") << none << QVariant(9) << true << true << "pm" << keep;
        // A search of blanks counts as none, so 2 and 3 are shown; 1 is loaded but not shown, and
        // the selection moves to 2.
        QTest::newRow("a row the list no longer shows: the first row") << none << QVariant(1) << true << true << " \n" << select(2);
        QTest::newRow("hidden by a typed search: dropped") << none << QVariant(1) << true << true << "acme" << clear;
        QTest::newRow("a search typed, nothing selected: none") << none << none << true << true << "acme" << clear;
        QTest::newRow("empty list: dropped") << none << QVariant(2) << true << false << "" << clear;
        QTest::newRow("pending waits for the mode") << QVariant(1) << QVariant(2) << false << true << "" << keep;
        // The search leaves only row 2 shown, but 1 is loaded, so it is selected and the search
        // that hides it is cleared.
        QTest::newRow("pending hidden by the search is found") << QVariant(1) << QVariant(2) << true << true << "zz" << select(1, true, true);
        QTest::newRow("pending shown") << QVariant(3) << none << true << true << "" << select(3, true, false);
        QTest::newRow("pending not loaded: give up")
            << QVariant(7) << QVariant(2) << true << true << ""
            << SelectionDecision{SelectionKind::Clear, std::nullopt, true, false, true};
        // The same pending id as in the row above, but while nothing is loaded its absence proves
        // nothing, so it is kept.
        QTest::newRow("pending before anything loaded waits") << QVariant(7) << none << true << false << "" << keep;
    }

    void resolve()
    {
        QFETCH(QVariant, pending);
        QFETCH(QVariant, selected);
        QFETCH(bool, settled);
        QFETCH(bool, loaded);
        QFETCH(QString, search);
        QFETCH(SelectionDecision, decision);
        CompanyListSelection::Input in;
        // An invalid QVariant has to leave the field unset, since toLongLong would turn it into id
        // 0.
        if (pending.isValid())
            in.pending = pending.toLongLong();
        if (selected.isValid())
            in.selected = selected.toLongLong();
        in.modeSettled = settled;
        if (loaded) {
            in.companies = {1, 2, 3};
            // A typed search shows nothing of the list in these fixtures but row 2.
            in.displayed = search.trimmed().isEmpty() ? QList<qint64>{2, 3} : QList<qint64>{2};
        }
        in.similar = {9};
        in.searchText = search;
        QCOMPARE(CompanyListSelection::resolve(in), decision);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestCompanyListSelection)
#include "tst_companylistselection.moc"
