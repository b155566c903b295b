/*
 * Checks the rules that turn sets of company ids, typed company names and write outcomes into what
 * onboarding shows, and the ranking of suggested companies. Qt Test calls a `_data` slot before
 * the slot it is named after; the first fills a table and the second runs once per row, reading
 * columns by name with QFETCH. The rules get their input as arguments, so the tests share no state
 * and can run in any order. Two helpers build companies in memory and reduce a result to its ids.
 */
#include "harness/TestRegistry.h"

#include "companies/BulkCompanyIdentity.h"
#include "onboardingfavorites/OnboardingCompanyFavoriteState.h"
#include "onboardingfavorites/RankedCompanySuggestions.h"

#include <QTest>

namespace Rules = OnboardingCompanyFavoriteState;

namespace {

using Ids = QSet<qint64>;

// Leaves the name to a default when a test doesn't care: id 7 becomes "Co 7". The favourite flag
// and whether it is known are separate arguments, so a test can build a company marked favourite
// whose mark is not yet known to be true.
CompanyListItem company(qint64 id, const QString &name = {}, qint64 jobs = 0, bool favorite = false,
                        bool favoriteKnown = false)
{
    CompanyListItem item(BulkCompanyIdentity{id, name.isEmpty() ? QStringLiteral("Co %1").arg(id) : name, {}});
    item.totalJobCount = jobs;
    item.isFavorite = favorite;
    item.isFavoriteKnown = favoriteKnown;
    return item;
}

// Keeps order and repeats, so comparing the result also checks the ranking and catches an entry
// listed twice, which comparing sets would miss.
QList<qint64> idsOf(const QList<CompanyListItem> &companies)
{
    QList<qint64> ids;
    for (const CompanyListItem &c : companies)
        ids << c.id;
    return ids;
}

} // namespace

class TestFavoriteIntentRules : public QObject
{
    Q_OBJECT
private slots:
    void presentedErrorPrefersReconciliation_data()
    {
        QTest::addColumn<QString>("reconciliation");
        QTest::addColumn<QString>("contextual");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("retry");
        // A null QString() stands for "no message" here, and the test body turns it into an empty
        // optional.
        QTest::newRow("neither") << QString() << QString() << QString() << false;
        // A contextual error is shown but brings no retry; retry goes with the reconciliation
        // message alone.
        QTest::newRow("contextual only") << QString() << "Search failed" << "Search failed" << false;
        QTest::newRow("both") << "Could not confirm" << "Search failed" << "Could not confirm" << true;
        QTest::newRow("reconciliation only") << "Could not confirm" << QString() << "Could not confirm" << true;
    }
    void presentedErrorPrefersReconciliation()
    {
        QFETCH(QString, reconciliation);
        QFETCH(QString, contextual);
        QFETCH(QString, shown);
        QFETCH(bool, retry);
        // Tests isNull() rather than isEmpty(), so only a null string means absent; an empty but
        // non-null string would still count as a message.
        const auto opt = [](const QString &s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); };
        QCOMPARE(Rules::presentedErrorMessage(opt(reconciliation), opt(contextual)), opt(shown));
        QCOMPARE(Rules::shouldPresentReconciliationRetry(opt(reconciliation)), retry);
    }

    void busyWhenAnyFlagIsSet_data()
    {
        QTest::addColumn<int>("flags");
        // Covers the 16 combinations of four flags, one bit for each argument: row 5 (binary 0101)
        // sets the first and the third.
        for (int flags = 0; flags < 16; ++flags)
            QTest::addRow("flags %d", flags) << flags;
    }
    void busyWhenAnyFlagIsSet()
    {
        QFETCH(int, flags);
        // Every mask converts to bool, so 8 counts as true just as 1 does. Only row 0, with no bit
        // set, expects an idle button.
        QCOMPARE(Rules::isPrimaryActionBusy(flags & 1, flags & 2, flags & 4, flags & 8), flags != 0);
    }

    void membershipIds_data()
    {
        QTest::addColumn<Ids>("favorites");
        QTest::addColumn<Ids>("unfavorites");
        QTest::addColumn<Ids>("inFlight");
        QTest::addColumn<Ids>("additional");
        QTest::addColumn<Ids>("expected");
        // Favourites and unfavourites together give {1, 2, 3}; taking out the in-flight {2, 3}
        // leaves {1}; the additional {3} then comes back, giving {1, 3}. The additional ids must
        // therefore be added after the in-flight ones are removed, or 3 would be lost.
        QTest::newRow("in flight left to the write, unless uncertain")
            << Ids{1, 2} << Ids{3} << Ids{2, 3} << Ids{3} << Ids{1, 3};
        // An id that is only in flight adds nothing to the result.
        QTest::newRow("nothing pending") << Ids{} << Ids{} << Ids{4} << Ids{} << Ids{};
        QTest::newRow("additional alone") << Ids{} << Ids{} << Ids{} << Ids{9} << Ids{9};
        QTest::newRow("both sets") << Ids{1} << Ids{2} << Ids{} << Ids{} << Ids{1, 2};
    }
    void membershipIds()
    {
        QFETCH(Ids, favorites);
        QFETCH(Ids, unfavorites);
        QFETCH(Ids, inFlight);
        QFETCH(Ids, additional);
        QFETCH(Ids, expected);
        QCOMPARE(Rules::pendingMembershipReconciliationIds(favorites, unfavorites, inFlight, additional), expected);
    }

    void reconciliationFailureMessage_data()
    {
        QTest::addColumn<Ids>("pending");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("message");
        // A loaded list yields no message even while ids are pending; it takes both a failed load
        // and a pending id.
        QTest::newRow("loaded with pending") << Ids{1} << true << false;
        QTest::newRow("not loaded, nothing pending") << Ids{} << false << false;
        QTest::newRow("not loaded with pending") << Ids{1} << false << true;
    }
    void reconciliationFailureMessage()
    {
        QFETCH(Ids, pending);
        QFETCH(bool, loaded);
        QFETCH(bool, message);
        const auto text = Rules::pendingReconciliationFailureMessage(pending, loaded);
        // QCOMPARE returns from the test on a mismatch, so the dereference below is reached only
        // when the optional holds a text.
        QCOMPARE(text.has_value(), message);
        if (message)
            QCOMPARE(*text, QStringLiteral("Could not confirm your favorite companies. Check your connection and try again."));
    }

    void recordedRequestNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("submitted");
        QTest::addColumn<QStringList>("expected");
        // A name that differs only in case is a repeat, and the spelling recorded first stays.
        QTest::newRow("other case") << QStringList{"Acme Labs"} << "ACME labs" << QStringList{"Acme Labs"};
        QTest::newRow("inner blanks") << QStringList{"Acme Labs"} << "Acme    Labs" << QStringList{"Acme Labs"};
        QTest::newRow("outer blanks") << QStringList{"Acme Labs"} << "  Acme Labs\t" << QStringList{"Acme Labs"};
        // Unmatched names go to the end of the list, trimmed; the line break counts as a blank.
        QTest::newRow("new with line break") << QStringList{"Acme Labs"} << "Globex\n"
                                             << QStringList{"Acme Labs", "Globex"};
        // U+FF21 is the full-width letter A. It matches the plain "A" only if names are compared
        // in Unicode compatibility form, so no second entry appears.
        QTest::newRow("compatibility form") << QStringList{"Acme"} << QString::fromUtf16(u"\uFF21cme")
                                            << QStringList{"Acme"};
        QTest::newRow("first") << QStringList{} << " Initech " << QStringList{"Initech"};
    }
    void recordedRequestNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, submitted);
        QFETCH(QStringList, expected);
        QCOMPARE(Rules::recordedRequestNames(existing, submitted), expected);
    }

    void canonicalRequestNamesCollapseSpellings()
    {
        // Canonical names serve for comparison, not display: trimmed, inner blanks collapsed,
        // lower case. Three inputs give two names here, whereas recordedRequestNames keeps the
        // spelling that was typed.
        QCOMPARE(Rules::canonicalRequestNames({"Acme  Labs", "acme labs", " Globex\n"}),
                 (QSet<QString>{"acme labs", "globex"}));
    }

    void requiresServerUnfavorite_data()
    {
        QTest::addColumn<Ids>("newly");
        QTest::addColumn<Ids>("preexisting");
        QTest::addColumn<Ids>("pending");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("expected");
        // The favourite flag is true but not known, so it doesn't count; with no set holding the
        // id, there is nothing to undo on the server.
        QTest::newRow("only local, unknown favourite flag") << Ids{} << Ids{} << Ids{} << true << false << false;
        QTest::newRow("only local, known not favourite") << Ids{} << Ids{} << Ids{} << false << true << false;
        // In this row and the next two the record's own flag says nothing useful, and membership
        // of a single set is enough.
        QTest::newRow("newly favourited") << Ids{7} << Ids{} << Ids{} << false << false << true;
        QTest::newRow("pre-existing") << Ids{} << Ids{7} << Ids{} << false << false << true;
        QTest::newRow("pending") << Ids{} << Ids{} << Ids{7} << false << false << true;
        QTest::newRow("record says favourite") << Ids{} << Ids{} << Ids{} << true << true << true;
    }
    void requiresServerUnfavorite()
    {
        QFETCH(Ids, newly);
        QFETCH(Ids, preexisting);
        QFETCH(Ids, pending);
        QFETCH(bool, favorite);
        QFETCH(bool, known);
        QFETCH(bool, expected);
        // The company's id is fixed at 7, so a row's sets hold either 7 or nothing.
        QCOMPARE(Rules::requiresServerUnfavorite(company(7, {}, 0, favorite, known), newly, preexisting, pending),
                 expected);
    }

    void reconcilingTouchesEveryEntryOfTheId()
    {
        // Id 1 appears twice to show that the update doesn't stop at the first match. Company 2
        // starts as favourite but unknown, so a stray change to either flag would show in the
        // comparison below.
        const QList<CompanyListItem> list{company(1), company(2, {}, 0, true, false), company(1)};
        const QList<CompanyListItem> out = Rules::reconciling(1, true, list);
        QCOMPARE(idsOf(out), QList<qint64>({1, 2, 1}));
        QVERIFY(out[0].isFavorite && out[0].isFavoriteKnown && out[2].isFavorite && out[2].isFavoriteKnown);
        QCOMPARE(out[1], list[1]);
        QVERIFY(Rules::reconciling(1, false, {}).isEmpty());
    }

    void pendingIntentResolution_data()
    {
        QTest::addColumn<Ids>("pending");
        QTest::addColumn<Ids>("authoritative");
        QTest::addColumn<Ids>("confirmed");
        QTest::addColumn<Ids>("rejected");
        QTest::newRow("nothing pending") << Ids{} << Ids{1, 2} << Ids{} << Ids{};
        // Only 2 is both pending and in the authoritative set, so it is confirmed, and 1 and 3 are
        // rejected. The authoritative 9 was not pending and appears in neither result.
        QTest::newRow("split") << Ids{1, 2, 3} << Ids{2, 9} << Ids{2} << Ids{1, 3};
        QTest::newRow("none listed") << Ids{4} << Ids{} << Ids{} << Ids{4};
    }
    void pendingIntentResolution()
    {
        QFETCH(Ids, pending);
        QFETCH(Ids, authoritative);
        QFETCH(Ids, confirmed);
        QFETCH(Ids, rejected);
        // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, and
        // would split the macro's argument at the comma.
        QCOMPARE(Rules::pendingIntentResolution(pending, authoritative), (Rules::PendingIntentResolution{confirmed, rejected}));
    }

    void rollbackOnlyForRefusal()
    {
        // A refused write undoes the selection, while an uncertain one leaves it standing.
        QVERIFY(Rules::shouldRollbackSelection(Rules::WriteOutcome::Rejected));
        QVERIFY(!Rules::shouldRollbackSelection(Rules::WriteOutcome::Uncertain));
    }

    // Companies are written "id:name:jobs" and joined by commas.
    void rankedSuggestions_data()
    {
        QTest::addColumn<QString>("companies");
        QTest::addColumn<QString>("favorites");
        QTest::addColumn<QList<qint64>>("expected");
        QStringList seven;
        QStringList silent;
        for (int i = 1; i <= 7; ++i) {
            // arg() replaces both %1 markers at once, so 5 becomes "5:N5:4" and the other six get
            // zero jobs.
            seven << QStringLiteral("%1:N%1:%2").arg(i).arg(i == 5 ? 4 : 0);
            silent << QStringLiteral("%1:N%1:0").arg(i);
        }
        QStringList twenty;
        QList<qint64> firstTwelve;
        // Job counts fall from 99 to 80 without a tie, and zero-padded names such as "C01" sort
        // like the ids, so the expected order is simply 1, 2, 3 and on.
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("%1:C%2:%3").arg(i).arg(i, 2, 10, QLatin1Char('0')).arg(100 - i);
        for (int i = 1; i <= 12; ++i)
            firstTwelve << i;
        // B leads with 3 jobs; A and C tie at zero and follow by name.
        QTest::newRow("short list keeps zero-job companies") << "1:A:0,2:B:3,3:C:0" << "" << QList<qint64>{2, 1, 3};
        // One company has roles, so the six without any drop out, unlike in the three-company row
        // above.
        QTest::newRow("seven, only companies with roles") << seven.join(',') << "" << QList<qint64>{5};
        // Favourites come first and are exempt from that filter: 2 stays with zero roles, ahead of
        // 5 with four.
        QTest::newRow("seven, favourite kept without roles") << seven.join(',') << "2:N2:0" << QList<qint64>{2, 5};
        // With no roles anywhere the filter would leave nothing, so the whole list stays, in name
        // order.
        QTest::newRow("no signal keeps all") << silent.join(',') << "" << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
        // Company 2 comes first with 5 jobs against 9 because it is a favourite, and its second
        // entry is dropped.
        QTest::newRow("favourite listed once, in the favourites' place") << "1:A:9,2:B:5" << "2:B:5"
                                                                        << QList<qint64>{2, 1};
        QTest::newRow("ties by name, case-insensitive") << "1:beta:5,2:Alpha:5,3:gamma:9" << ""
                                                        << QList<qint64>{3, 2, 1};
        QTest::newRow("at most twelve") << twenty.join(',') << "" << firstTwelve;
    }
    void rankedSuggestions()
    {
        QFETCH(QString, companies);
        QFETCH(QString, favorites);
        QFETCH(QList<qint64>, expected);
        const auto parse = [](const QString &text, bool favorite) {
            QList<CompanyListItem> list;
            // SkipEmptyParts makes an empty text an empty list. Without it split() would return
            // one empty entry, and reading f[1] would run past its end.
            for (const QString &entry : text.split(',', Qt::SkipEmptyParts)) {
                const QStringList f = entry.split(':');
                list << company(f[0].toLongLong(), f[1], f[2].toLongLong(), favorite, favorite);
            }
            return list;
        };
        QCOMPARE(idsOf(RankedCompanySuggestions::ranked(parse(companies, false), parse(favorites, true))), expected);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestFavoriteIntentRules)
#include "tst_favoriteintentrules.moc"
