/*
 * Pins down the fixed tables behind the sidebar sections: raw names, titles, icons, filters,
 * groups and the way one section stands in for another. Most checks go from a raw name to a
 * section and back to text, so a failing row prints readable names. Two kinds of folding are kept
 * apart, one for the folder whose count is shown and one for the page that opens. The functions
 * under test depend on their arguments alone, so the tests need no server, clock or order.
 */
#include "harness/TestRegistry.h"
#include "sidebar/AppMode.h"
#include "sidebar/SidebarSection.h"

#include <QTest>

using S = SidebarSection;
namespace SS = SidebarSections;

class TestSidebarSection : public QObject
{
    Q_OBJECT
private slots:
    void perCase_data();
    void perCase();
    void rawValuesParseExactly_data();
    void rawValuesParseExactly();
    void foldingIsIdempotent();
    void groupLists();
    void jobFolderOfStatus_data();
    void jobFolderOfStatus();
    void appModeRawValues();
};

void TestSidebarSection::perCase_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    // The filter is kept as a plain int so that -1 can stand for a section without one; perCase
    // turns an empty optional into the same -1.
    QTest::addColumn<int>("filter"); // -1: none
    QTest::addColumn<QString>("countSection");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("sortsByMatch");

    const int none = -1;
    QTest::newRow("newJobs") << "newJobs" << "New Jobs" << "tray.full" << int(JobStatusFilter::New) << "newJobs" << "newJobs" << false;
    // Best Match borrows the count of New Jobs but opens its own page, and it is the one row that
    // sorts by match.
    QTest::newRow("bestMatch") << "bestMatch" << "Best Match" << "star.fill" << int(JobStatusFilter::New) << "newJobs" << "bestMatch" << true;
    QTest::newRow("checkLater") << "checkLater" << "Check Later" << "clock.badge.questionmark" << int(JobStatusFilter::CheckLater) << "checkLater" << "checkLater" << false;
    // Looks like Check Later and shares its count, yet keeps its own destination. The two foldings
    // must not be merged into one.
    QTest::newRow("applying") << "applying" << "Check Later" << "clock.badge.questionmark" << int(JobStatusFilter::CheckLater) << "checkLater" << "applying" << false;
    QTest::newRow("applied") << "applied" << "Applied" << "checkmark.circle" << int(JobStatusFilter::Applied) << "applied" << "applied" << false;
    QTest::newRow("notInterested") << "notInterested" << "Not Interested" << "hand.thumbsdown" << int(JobStatusFilter::NotInterested) << "notInterested" << "notInterested" << false;
    QTest::newRow("companyAll") << "companyAll" << "All" << "building.2" << none << "companyAll" << "companyAll" << false;
    QTest::newRow("companyFavs") << "companyFavs" << "Favs" << "star.fill" << none << "companyFavs" << "companyFavs" << false;
    QTest::newRow("network") << "network" << "LinkedIn" << "person.2" << none << "network" << "network" << false;
    QTest::newRow("profile") << "profile" << "Profile" << "person.crop.circle" << none << "profile" << "profile" << false;
    // The reverse of "applying": the destination folds to the profile page while the count section
    // stays its own. Preferences folds to settings in the same way.
    QTest::newRow("resume") << "resume" << "Resume" << "doc.text" << none << "resume" << "profile" << false;
    QTest::newRow("settings") << "settings" << "Settings" << "gearshape" << none << "settings" << "settings" << false;
    QTest::newRow("preferences") << "preferences" << "Preferences" << "gearshape" << none << "preferences" << "settings" << false;
    QTest::newRow("tracker") << "tracker" << "Tracker" << "list.bullet.clipboard" << none << "tracker" << "tracker" << false;
}

void TestSidebarSection::perCase()
{
    QFETCH(QString, raw);
    const auto section = SS::fromRawValue(raw);
    // Stops a row with an unknown name here, before the optional is dereferenced below.
    QVERIFY(section);
    QCOMPARE(SS::rawValue(*section), raw);
    QTEST(SS::title(*section), "title");
    QTEST(SS::iconName(*section), "icon");
    QFETCH(int, filter);
    const auto statusFilter = SS::statusFilter(*section);
    QCOMPARE(statusFilter ? int(*statusFilter) : -1, filter);
    QTEST(SS::rawValue(SS::canonicalCountSection(*section)), "countSection");
    QTEST(SS::rawValue(SS::canonicalDestination(*section)), "destination");
    // The column tells match sorting from anything else; which other order a section uses is not
    // checked.
    QTEST(SS::defaultSort(*section) == JobSort::Match, "sortsByMatch");
}

void TestSidebarSection::rawValuesParseExactly_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("known");
    // A valid name, so that a parser which refuses everything cannot pass.
    QTest::newRow("applying") << "applying" << true;
    QTest::newRow("capitalised") << "NewJobs" << false;
    QTest::newRow("snake case") << "new_jobs" << false;
    QTest::newRow("empty") << "" << false;
    // Input is matched as it stands, without trimming. The rows above ask the same for letter case
    // and word separators.
    QTest::newRow("trailing space") << "newJobs " << false;
}

void TestSidebarSection::rawValuesParseExactly()
{
    QFETCH(QString, raw);
    QTEST(SS::fromRawValue(raw).has_value(), "known");
}

void TestSidebarSection::foldingIsIdempotent()
{
    for (S section : SS::allCases()) {
        // Folding a second time must change nothing: resume becomes profile, and profile stays
        // profile. If a target folded further, a single call would stop halfway and two sections
        // meant to be equal would compare as different.
        QCOMPARE(SS::canonicalDestination(SS::canonicalDestination(section)), SS::canonicalDestination(section));
        QCOMPARE(SS::canonicalCountSection(SS::canonicalCountSection(section)), SS::canonicalCountSection(section));
    }
}

void TestSidebarSection::groupLists()
{
    // Equal to the number of rows in perCase_data. A new section changes this number and needs a
    // row there, since nothing else links the two.
    QCOMPARE(SS::allCases().size(), 14);
    QCOMPARE(SS::allCases().first(), S::NewJobs);
    QCOMPARE(SS::allCases().last(), S::Tracker);
    // Lists are compared element by element, so the order is fixed here as well as the content.
    QCOMPARE(SS::countedJobFolders(), (QList<S>{S::NewJobs, S::CheckLater, S::Applied, S::NotInterested}));
    QCOMPARE(SS::jobInboxItems(), QList<S>{S::NewJobs});
    // Tracker has a row in this group although it is neither a counted folder nor one of the job
    // items below.
    QCOMPARE(SS::jobPipelineItems(), (QList<S>{S::CheckLater, S::Applied, S::Tracker}));
    QCOMPARE(SS::jobArchiveItems(), QList<S>{S::NotInterested});
    // Best Match is listed here even though it has no row of its own, so this list is not simply
    // the three job groups joined together.
    QCOMPARE(SS::jobItems(), (QList<S>{S::NewJobs, S::BestMatch, S::CheckLater, S::Applied, S::NotInterested}));
    QCOMPARE(SS::companyItems(), (QList<S>{S::CompanyAll, S::CompanyFavs}));
    QCOMPARE(SS::networkItems(), QList<S>{S::Network});
    QCOMPARE(SS::accountItems(), (QList<S>{S::Profile, S::Settings}));
    // Sections without a row of their own.
    for (S hidden : {S::BestMatch, S::Applying, S::Resume, S::Preferences}) {
        // Takes the address of what each call returns, so these functions have to return
        // references to lists that live on after the call.
        for (const auto *group : {&SS::jobInboxItems(), &SS::jobPipelineItems(), &SS::jobArchiveItems(),
                                  &SS::companyItems(), &SS::networkItems(), &SS::accountItems()})
            QVERIFY(!group->contains(hidden));
    }
}

void TestSidebarSection::jobFolderOfStatus_data()
{
    QTest::addColumn<int>("status"); // -1: no status
    QTest::addColumn<QString>("folder");
    // A job without a status counts as new.
    QTest::newRow("none") << -1 << "newJobs";
    QTest::newRow("applying") << int(JobUserStatus::Applying) << "checkLater";
    QTest::newRow("appliedConfirmed") << int(JobUserStatus::AppliedConfirmed) << "applied";
    QTest::newRow("checkLater") << int(JobUserStatus::CheckLater) << "checkLater";
    QTest::newRow("notInterested") << int(JobUserStatus::NotInterested) << "notInterested";
}

void TestSidebarSection::jobFolderOfStatus()
{
    QFETCH(int, status);
    // A negative value becomes an empty optional and is never cast to the enum.
    const auto folder = SS::jobFolder(status < 0 ? std::nullopt : std::optional(JobUserStatus(status)));
    QTEST(SS::rawValue(folder), "folder");
    // The folder must be one that carries a count, otherwise moving a job there would change a
    // number nobody shows.
    QVERIFY(SS::countedJobFolders().contains(folder));
}

void TestSidebarSection::appModeRawValues()
{
    QCOMPARE(AppModes::rawValue(AppMode::Jobs), QStringLiteral("jobs"));
    QCOMPARE(AppModes::rawValue(AppMode::Pellora), QStringLiteral("pellora"));
    QCOMPARE(AppModes::fromRawValue(u"pellora"), std::optional(AppMode::Pellora));
    // The capital letter makes this an unknown mode; as with the sections, the raw name has to
    // match exactly.
    QVERIFY(!AppModes::fromRawValue(u"Jobs"));
}

PELLORA_TEST_APPLESS_MAIN(TestSidebarSection)
#include "tst_sidebarsection.moc"
