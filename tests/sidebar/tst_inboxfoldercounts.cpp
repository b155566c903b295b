/*
 * Drives InboxFolderCounts with one-line scripts and compares what it ends up with as plain
 * strings. Each data row runs on a fresh object, step by step, and checks three results: the
 * folder states, the folders the last step reported as touched, and the folders still waiting for
 * a server count. Both kinds of string list folders in the order of countedJobFolders(), so the
 * expected text is stable. A last test compares two scripts that must end alike.
 */
#include "harness/TestRegistry.h"
#include "sidebar/InboxFolderCounts.h"

#include <QTest>

using S = SidebarSection;

namespace {

// A tiny script of operations on the counts, one per ";"-separated step:
//   set F N|loading|unavailable     server F N|fail     invalidate F...
//   move OP JOB FROM TO opt|done[@T] confirm OP JOB TO   revert OP JOB BACK   settle T
// OP and JOB are "-" when absent; FROM is "?" when unknown; statuses are new, applying,
// check, applied, not. F is a section's raw value.
std::optional<JobUserStatus> countsScriptStatus(const QString &word)
{
    if (word == u"applying")
        return JobUserStatus::Applying;
    if (word == u"check")
        return JobUserStatus::CheckLater;
    if (word == u"applied")
        return JobUserStatus::AppliedConfirmed;
    if (word == u"not")
        return JobUserStatus::NotInterested;
    // "new" lands here as well as "?": a new job has no user status. The move step therefore
    // passes a separate flag to tell the two apart.
    return std::nullopt;
}

std::optional<QString> countsScriptOperation(const QString &word)
{
    return word == u"-" ? std::nullopt : std::optional<QString>(word);
}

std::optional<qint64> countsScriptJob(const QString &word)
{
    return word == u"-" ? std::nullopt : std::optional<qint64>(word.toLongLong());
}

S countsScriptSection(const QString &word)
{
    // The name must be a section's raw value, as the optional is dereferenced unchecked.
    return *SidebarSections::fromRawValue(word);
}

// Walks the folders rather than the set, whose order is not fixed. A section that is not a counted
// folder is left out of the text.
QString countsScriptSet(const QSet<S> &sections)
{
    QStringList names;
    for (S section : SidebarSections::countedJobFolders()) {
        if (sections.contains(section))
            names << SidebarSections::rawValue(section);
    }
    return names.join(u' ');
}

// Runs the script; returns the touched set of the last step.
QSet<S> runCountsScript(InboxFolderCounts &counts, const QString &script)
{
    QSet<S> touched;
    // Skipping empty parts lets a base script end in ";" and have more steps appended.
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList w = step.simplified().split(u' ');
        // Cleared for each step, so a script that ends in "set" or "server" returns an empty set
        // whatever the moves before it touched.
        touched.clear();
        if (w[0] == u"set") {
            const S section = countsScriptSection(w[1]);
            if (w[2] == u"loading")
                counts.set(SidebarCountState::loading(), section);
            else if (w[2] == u"unavailable")
                counts.set(SidebarCountState::unavailable(), section);
            else
                counts.set(SidebarCountState::exact(w[2].toLongLong()), section);
        } else if (w[0] == u"server") {
            // "fail" becomes an empty optional, which stands for a load that brought no count.
            counts.applyServerCount(w[2] == u"fail" ? std::nullopt : std::optional<qint64>(w[2].toLongLong()),
                                    countsScriptSection(w[1]));
        } else if (w[0] == u"invalidate") {
            QSet<S> sections;
            for (const QString &name : w.mid(1))
                sections.insert(countsScriptSection(name));
            touched = counts.invalidate(sections);
        } else if (w[0] == u"move") {
            // "opt@100" splits into the mode and the time 100; without "@" the move is made at
            // time 0. A mode other than "opt" is passed as non-optimistic.
            const QStringList mode = w[5].split(u'@');
            touched = counts.move(countsScriptOperation(w[1]), countsScriptJob(w[2]), countsScriptStatus(w[3]),
                                  w[3] != u"?", countsScriptStatus(w[4]), mode[0] == u"opt",
                                  mode.size() > 1 ? mode[1].toDouble() : 0.0);
        } else if (w[0] == u"confirm") {
            touched = counts.confirm(countsScriptOperation(w[1]), countsScriptJob(w[2]), countsScriptStatus(w[3]));
        } else if (w[0] == u"revert") {
            touched = counts.revert(countsScriptOperation(w[1]), countsScriptJob(w[2]), countsScriptStatus(w[3]));
        } else if (w[0] == u"settle") {
            touched = counts.settleExpiredMoves(w[1].toDouble());
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
    return touched;
}

QString countsScriptStates(const InboxFolderCounts &counts)
{
    QStringList out;
    for (S folder : SidebarSections::countedJobFolders()) {
        const SidebarCountState state = *counts.state(folder);
        out << (state.isExact() ? QString::number(state.value) : state.kindName());
    }
    return out.join(u' ');
}

} // namespace

class TestInboxFolderCounts : public QObject
{
    Q_OBJECT
private slots:
    void freshModel();
    void scripts_data();
    void scripts();
    void nonOptimisticEndsLikeOptimistic();
};

void TestInboxFolderCounts::freshModel()
{
    InboxFolderCounts counts;
    QCOMPARE(countsScriptStates(counts), QStringLiteral("loading loading loading loading"));
    QVERIFY(!counts.state(S::CompanyAll));
    // Applying has no count of its own; it reads the checkLater one.
    QCOMPARE(counts.state(S::Applying), counts.state(S::CheckLater));
    QVERIFY(counts.invalidatedSections().isEmpty());
    QCOMPARE(counts.states().size(), 4);
}

void TestInboxFolderCounts::scripts_data()
{
    QTest::addColumn<QString>("script");
    // newJobs checkLater applied notInterested
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("lastTouched");
    QTest::addColumn<QString>("invalidated");

    // The starting numbers in column order are 10 3 5 2, so one move from new to check should read
    // 9 4 5 2.
    const QString base = "set newJobs 10; set checkLater 3; set applied 5; set notInterested 2;";
    QTest::newRow("unavailable never hides a number")
        << "set newJobs 12; set newJobs unavailable" << "12 loading loading loading" << "" << "";
    QTest::newRow("loading forgets the base")
        << "set newJobs 12; set newJobs loading" << "loading loading loading loading" << "" << "";
    // A count set on bestMatch lands in newJobs, and one set on applying in checkLater.
    QTest::newRow("best match and applying fold")
        << "set bestMatch 7; set applying 4" << "7 4 loading loading" << "" << "";
    QTest::newRow("optimistic move shows at once")
        << base + "move op1 42 new check opt" << "9 4 5 2" << "newJobs checkLater" << "newJobs checkLater";
    // The repeat must not count again, which would give 8 5.
    QTest::newRow("same operation announced twice")
        << base + "move op1 42 new check opt; move op1 42 new check opt" << "9 4 5 2" << "newJobs checkLater"
        << "newJobs checkLater";
    QTest::newRow("same move without operation id announced twice")
        << base + "move - 42 new check opt; move - 42 new check opt" << "9 4 5 2" << "newJobs checkLater"
        << "newJobs checkLater";
    // The server's 10 may predate the move. newJobs stays invalidated, which shows that the count
    // was not taken as a refresh.
    QTest::newRow("server count discarded while unresolved")
        << base + "move op1 42 new check opt; server newJobs 10" << "9 4 5 2" << "" << "newJobs checkLater";
    // After the confirmation the server's 9 already includes the move, so newJobs shows 9 and not
    // 8. checkLater has not been refreshed and still shows 3 + 1.
    QTest::newRow("confirmed then refreshed folder by folder")
        << base + "move op1 42 new check opt; confirm op1 42 check; server newJobs 9" << "9 4 5 2" << ""
        << "checkLater";
    // The closing set shows whether the move still adjusts checkLater: 6 means it is gone, 7 would
    // mean it is still added.
    QTest::newRow("confirmed move dropped once both refreshed")
        << base + "move op1 42 new check opt; confirm op1 42 check; server newJobs 9; server checkLater 4; set checkLater 6"
        << "9 6 5 2" << "" << "";
    // Once confirmed, a refreshed folder shows the server's number as it is: checkLater reads 3,
    // not 3 + 1.
    QTest::newRow("confirmed move keeps adjusting an unrefreshed folder")
        << base + "move op1 42 new check opt; confirm op1 42 check; server newJobs 9; server checkLater 3"
        << "9 3 5 2" << "" << "";
    // newJobs stops at 0 instead of going to -1, while checkLater still gains one.
    QTest::newRow("move out of an empty folder")
        << "set newJobs 0; set checkLater 3; move op1 42 new check opt" << "0 4 loading loading"
        << "newJobs checkLater" << "newJobs checkLater";
    // Job 42 came from new, so a revert that puts it back to "not" matches no recorded move and
    // changes nothing.
    QTest::newRow("revert without id matches by source only")
        << base + "move - 42 new check opt; revert - 42 not" << "9 4 5 2" << "" << "newJobs checkLater";
    // The numbers return to 10 and 3, but both folders stay invalidated until the server has
    // counted them again.
    QTest::newRow("revert restores")
        << base + "move op1 42 new check opt; revert op1 42 new" << "10 3 5 2" << "newJobs checkLater"
        << "newJobs checkLater";
    // The moves add up: newJobs 10 - 1, checkLater 3 + 1 - 1, applied 5 + 1. Only the second
    // move's two folders count as touched last.
    QTest::newRow("chain of moves of one job")
        << base + "move op1 42 new check opt; move op2 42 check applied opt" << "9 3 6 2" << "checkLater applied"
        << "newJobs checkLater applied";
    // With the source unknown even the known destination is not raised; all four folders are
    // invalidated so that the server's counts decide.
    QTest::newRow("unknown source changes nothing")
        << base + "move op1 42 ? check opt" << "10 3 5 2" << "newJobs checkLater applied notInterested"
        << "newJobs checkLater applied notInterested";
    QTest::newRow("non-optimistic shifts the bases")
        << base + "move op1 42 new check done" << "9 4 5 2" << "newJobs checkLater" << "newJobs checkLater";
    // The second move replaces the first, giving 9 4 and not 8 5. With no unresolved move left,
    // the server's 9 is accepted and only checkLater still waits.
    QTest::newRow("non-optimistic supersedes recorded moves")
        << base + "move op1 42 new check opt; move op2 42 new check done; server newJobs 9" << "9 4 5 2" << ""
        << "checkLater";
    QTest::newRow("failed load while loading")
        << "server applied fail" << "loading loading unavailable loading" << "" << "";
    // A number already shown outlives a failed load, unlike the loading state in the row above,
    // which turns unavailable.
    QTest::newRow("failed load keeps a number and stays invalidated")
        << "set applied 5; invalidate applied; server applied fail" << "loading loading 5 loading" << "" << "applied";
    QTest::newRow("move without job id shifts bases")
        << base + "move - - new not opt" << "9 3 5 3" << "newJobs notInterested" << "newJobs notInterested";
    QTest::newRow("confirm and revert without job id do nothing")
        << base + "move op1 42 new check opt; confirm op1 - check; revert op1 - new" << "9 4 5 2" << ""
        << "newJobs checkLater";
    QTest::newRow("confirm of an unknown operation")
        << base + "move op1 42 new check opt; confirm op9 42 check" << "9 4 5 2" << "" << "newJobs checkLater";
    // Both moves concern job 42; the destination picks op2. Its folder then accepts the server's 6
    // without adding one more, while op1 keeps newJobs and checkLater waiting.
    QTest::newRow("confirm without id prefers the matching destination")
        << base + "move op1 42 new check opt; move op2 42 check applied opt; confirm - 42 applied; server applied 6"
        << "9 3 6 2" << "" << "newJobs checkLater";
    QTest::newRow("invalidate folds and ignores non-folders")
        << "invalidate bestMatch companyAll" << "loading loading loading loading" << "newJobs" << "newJobs";
    // The age limit is 60, inclusive: made at 100, the move is 59 old at 159 and stays, but
    // settles at 160 in the next row.
    QTest::newRow("young unresolved move is not settled")
        << base + "move op1 42 new check opt@100; settle 159" << "9 4 5 2" << "" << "newJobs checkLater";
    // Settling lets the server's counts in again. Here they show the move did not take effect, so
    // the numbers go back to 10 and 3.
    QTest::newRow("unanswered move settles after its age")
        << base + "move op1 42 new check opt@100; settle 160; server newJobs 10; server checkLater 3"
        << "10 3 5 2" << "" << "";
    // A settled move still adjusts a folder that has not been refreshed: newJobs takes the
    // server's 10, checkLater keeps 3 + 1.
    QTest::newRow("settled move no longer blocks its folder")
        << base + "move op1 42 new check opt@0; settle 60; server newJobs 10" << "10 4 5 2" << "" << "checkLater";
    QTest::newRow("confirmed move is never settled again")
        << base + "move op1 42 new check opt@0; confirm op1 42 check; settle 500" << "9 4 5 2" << ""
        << "newJobs checkLater";
}

void TestInboxFolderCounts::scripts()
{
    QFETCH(QString, script);
    InboxFolderCounts counts;
    const QSet<S> touched = runCountsScript(counts, script);
    QTEST(countsScriptStates(counts), "states");
    QTEST(countsScriptSet(touched), "lastTouched");
    QTEST(countsScriptSet(counts.invalidatedSections()), "invalidated");
}

// A move already done on the server must leave the same numbers whether or not an optimistic one
// for the same job came first. Both scripts end at 9 4 5 2, and no move may remain recorded, or a
// later count could be held back or adjusted by it.
void TestInboxFolderCounts::nonOptimisticEndsLikeOptimistic()
{
    const QString base = "set newJobs 10; set checkLater 3; set applied 5; set notInterested 2;";
    InboxFolderCounts direct;
    runCountsScript(direct, base + "move op2 42 new check done");
    InboxFolderCounts afterOptimistic;
    runCountsScript(afterOptimistic, base + "move op1 42 new check opt; move op2 42 new check done");
    QCOMPARE(countsScriptStates(afterOptimistic), countsScriptStates(direct));
    QCOMPARE(afterOptimistic.movesInFlight(), 0);
}

PELLORA_TEST_APPLESS_MAIN(TestInboxFolderCounts)
#include "tst_inboxfoldercounts.moc"
