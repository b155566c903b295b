/*
 * Checks the exact text FeedQueryBuilder makes from filter structs: query items for the job feed
 * and company discovery, the count path, and the cache keys. Qt Test runs each _data slot first,
 * then calls the slot of the same name once per row, which rebuilds the text from that row's
 * filters and compares it with the expected string. Feed rows start from one base filter and
 * change some fields, so comparing two expected strings shows what a field does. Queries and keys
 * normalise the same input differently, so they have separate tables or columns.
 */
#include "harness/TestRegistry.h"
#include "jobs/FeedQueryBuilder.h"

#include <QTest>

using FeedQueryBuilder::jobsQueryItems;

namespace {

// Returns a fresh struct per call, so a block can change its copy without touching other rows. The
// limit=50 and offset=0 in the expected strings come from the struct's own defaults, since neither
// is set here; changing those defaults breaks the rows that rely on them.
JobFeedFilters newestNew()
{
    JobFeedFilters f;
    f.locationFilter = QStringLiteral("us");
    f.status = QStringLiteral("new");
    f.sort = QStringLiteral("newest");
    return f;
}

// Joins without encoding or sorting, so the percent escapes and parameter order seen in a
// comparison are the builder's own work.
QString joined(const QStringList &items) { return items.join(u'&'); }

} // namespace

// Qt Test links a table to its test by name: feedCacheKey_data() feeds feedCacheKey(). Renaming
// one without the other leaves QFETCH with no column to read. Q_OBJECT in a .cpp file also needs
// the .moc include at the end.
class TestFeedQueryBuilder : public QObject
{
    Q_OBJECT
private slots:
    void feedQueryItems_data();
    void feedQueryItems();
    void feedCacheKey_data();
    void feedCacheKey();
    void countEndpoint_data();
    void countEndpoint();
    void companyQueries_data();
    void companyQueries();
    void workflowFoldersShareOneKey();
};

void TestFeedQueryBuilder::feedQueryItems_data()
{
    QTest::addColumn<JobFeedFilters>("filters");
    QTest::addColumn<QString>("expected");

    QTest::newRow("new, plain") << newestNew()
                                << "countMode=separate_v1&locationFilter=us&status=new&sort=newest&limit=50&offset=0";
    {
        JobFeedFilters f = newestNew();
        // With status check_later, sponsorship, location, modality, role and state must all vanish
        // from the query, leaving status, sort and paging.
        f.status = QStringLiteral("check_later");
        f.sponsorship = SponsorshipFilterMode::OnlyYes;
        f.jobModality = QStringLiteral("internship");
        f.jobFunctions = QStringList{QStringLiteral("design")};
        f.usState = QStringLiteral("CA");
        QTest::newRow("workflow folder drops discovery filters")
            << f << "countMode=separate_v1&status=check_later&sort=newest&limit=50&offset=0";
    }
    {
        JobFeedFilters f = newestNew();
        f.sponsorship = SponsorshipFilterMode::ExcludeNo;
        QTest::newRow("sponsorship for new")
            << f << "countMode=separate_v1&sponsorship=exclude_no&locationFilter=us&status=new&sort=newest&limit=50&offset=0";
        // Streaming f into a row stores a copy, so changing f afterwards leaves the earlier row
        // intact. ExcludeNo is still set here, yet no sponsorship parameter is expected once the
        // status is unset.
        f.status.reset();
        QTest::newRow("sponsorship without status")
            << f << "countMode=separate_v1&locationFilter=us&sort=newest&limit=50&offset=0";
    }
    {
        JobFeedFilters f = newestNew();
        // An empty list differs from an unset one: empty sends "jobFunction=", while unset leaves
        // the parameter out, as in the first row.
        f.jobFunctions = QStringList{};
        QTest::newRow("empty role list means all roles")
            << f << "countMode=separate_v1&locationFilter=us&jobFunction=&status=new&sort=newest&limit=50&offset=0";
        // Entries are trimmed, lower-cased and checked one by one: " Data" becomes data, design
        // stays, and bogus is dropped without rejecting the list.
        f.jobFunctions = QStringList{QStringLiteral(" Data"), QStringLiteral("design"), QStringLiteral("bogus")};
        QTest::newRow("role list canonical")
            << f << "countMode=separate_v1&locationFilter=us&jobFunction=data,design&status=new&sort=newest&limit=50&offset=0";
    }
    {
        JobFeedFilters f = newestNew();
        // Trimming, lower-casing, removing duplicates and sorting turn three entries into
        // "hybrid,remote".
        f.workArrangements = QStringLiteral(" Remote,hybrid, remote ");
        QTest::newRow("work arrangements normalised")
            << f << "countMode=separate_v1&locationFilter=us&workArrangements=hybrid,remote&status=new&sort=newest&limit=50&offset=0";
        // Nothing remains after splitting and trimming, so the parameter must be absent. The
        // expected text comes from the builder itself; the literal in the first row is what pins
        // its content.
        f.workArrangements = QStringLiteral(" , ");
        QTest::newRow("blank work arrangements") << f << joined(jobsQueryItems(newestNew()));
    }
    {
        JobFeedFilters f = newestNew();
        f.search = QStringLiteral("  Product Manager & Co ");
        f.favoriteCompaniesOnly = true;
        QTest::newRow("search encoded, favourites after it")
            << f << "countMode=separate_v1&locationFilter=us&status=new&sort=newest&search=Product%20Manager%20%26%20Co"
                    "&favoriteCompaniesOnly=true&limit=50&offset=0";
        // Search is free text, so it is escaped rather than checked against a vocabulary. The &
        // becomes %26 and the = becomes %3D, which keeps "status=applied_confirmed" inside the
        // search value.
        f.search = QStringLiteral("a=1&status=applied_confirmed#x?y+z/../");
        f.favoriteCompaniesOnly = false;
        QTest::newRow("search cannot add a parameter")
            << f << "countMode=separate_v1&locationFilter=us&status=new&sort=newest"
                    "&search=a%3D1%26status%3Dapplied_confirmed%23x%3Fy%2Bz%2F..%2F&limit=50&offset=0";
        f.search = QStringLiteral("   ");
        QTest::newRow("blank search") << f << joined(jobsQueryItems(newestNew()));
    }
    {
        JobFeedFilters f = newestNew();
        // Fields keep or change order differently. Internship levels and experience ranges stay in
        // the caller's order (mba before graduate, 6+ before 0-2), while "ny, CA" is sorted and
        // lower-cased to ca,ny. Location keeps its capitals, and the plus sign in 6+ is sent as
        // %2B.
        f.locationFilter = QStringLiteral("US");
        f.region = QStringLiteral("europe");
        f.jobModality = QStringLiteral("full_time");
        f.internshipLevels = QStringList{QStringLiteral("mba"), QStringLiteral("graduate")};
        f.experienceRanges = QStringList{QStringLiteral("6+"), QStringLiteral("0-2")};
        f.usState = QStringLiteral("ny, CA");
        f.caProvinces = QStringLiteral("ON");
        f.companyId = 42;
        QTest::newRow("every discovery filter")
            << f << "countMode=separate_v1&locationFilter=US&region=europe&jobModality=full_time"
                    "&internshipLevels=mba,graduate&workArrangements=&experienceRanges=6%2B,0-2"
                    "&usStates=ca,ny&caProvinces=on&status=new&sort=newest&companyId=42&limit=50&offset=0";
    }
    {
        JobFeedFilters f = newestNew();
        f.locationFilter = QStringLiteral("us&status=applied_confirmed");
        f.jobModality = QStringLiteral("full_time&x=1");
        f.internshipLevels = QStringList{QStringLiteral("mba&x=1")};
        // A comma list is filtered per entry: CA survives as ca and "ZZ&x=1" is dropped. The
        // single-valued fields in this block are dropped whole, so status and sort disappear too.
        f.usState = QStringLiteral("CA,ZZ&x=1");
        f.sort = QStringLiteral("newest&limit=1000");
        f.status = QStringLiteral("new&x=1");
        QTest::newRow("values outside the vocabulary are not sent")
            << f << "countMode=separate_v1&usStates=ca&limit=50&offset=0";
    }
}

void TestFeedQueryBuilder::feedQueryItems()
{
    QFETCH(JobFeedFilters, filters);
    // The replacement below needs an empty value with & on both sides, so a row expecting
    // "workArrangements=hybrid,remote" is unaffected.
    QFETCH(QString, expected);
    // "every discovery filter" has no work arrangements: drop the placeholder.
    expected.replace(QStringLiteral("&workArrangements=&"), QStringLiteral("&"));
    QCOMPARE(joined(jobsQueryItems(filters)), expected);
}

void TestFeedQueryBuilder::feedCacheKey_data()
{
    QTest::addColumn<JobFeedFilters>("filters");
    QTest::addColumn<QString>("expected");

    // A key keeps its segments in fixed order even when they are empty, unlike the query. An unset
    // role list reads role:saved and a missing company reads c:-.
    QTest::newRow("new, plain")
        << newestNew() << "v4:sp:all|l:us|r:|m:all|role:saved|il:|wa:|er:|st:new|so:newest|c:-|q:|fav:false|usStates:|caProvinces:|li:50|o:0";
    {
        JobFeedFilters f = newestNew();
        // In a workflow folder, location, modality and role collapse to the word workflow, while
        // sponsorship falls back to all and work arrangements to blank. Filters the query ignores
        // therefore cannot split the cache.
        f.status = QStringLiteral("check_later");
        f.sponsorship = SponsorshipFilterMode::OnlyYes;
        f.jobModality = QStringLiteral("internship");
        f.workArrangements = QStringLiteral("remote");
        QTest::newRow("workflow folds discovery")
            << f << "v4:sp:all|l:workflow|r:|m:workflow|role:workflow|il:|wa:|er:|st:check_later|so:newest|c:-|q:|fav:false|usStates:|caProvinces:|li:50|o:0";
    }
    {
        JobFeedFilters f = newestNew();
        f.sponsorship = SponsorshipFilterMode::ExcludeNo;
        // Key text is lower-cased, but location is not trimmed here, hence "l: us", whereas region
        // is. Levels are sorted with duplicates kept, giving graduate,mba,mba. Search is trimmed
        // and lower-cased but not percent-encoded.
        f.locationFilter = QStringLiteral(" US");
        f.region = QStringLiteral(" Europe ");
        f.jobFunctions = QStringList{QStringLiteral("design"), QStringLiteral("data")};
        f.internshipLevels = QStringList{QStringLiteral("mba"), QStringLiteral("Graduate"), QStringLiteral("mba")};
        f.experienceRanges = QStringList{QStringLiteral("6+"), QStringLiteral("0-2")};
        f.workArrangements = QStringLiteral("Remote,hybrid");
        f.search = QStringLiteral(" Product Manager & Co ");
        f.companyId = 7;
        f.favoriteCompaniesOnly = true;
        f.usState = QStringLiteral("NY,ca");
        f.limit = 20;
        f.offset = 40;
        QTest::newRow("every segment")
            << f << "v4:sp:exclude_no|l: us|r:europe|m:all|role:fn:data,design|il:graduate,mba,mba|wa:hybrid,remote"
                    "|er:0-2,6+|st:new|so:newest|c:7|q:product manager & co|fav:true|usStates:ca,ny|caProvinces:|li:20|o:40";
    }
    {
        JobFeedFilters f = newestNew();
        f.jobFunctions = QStringList{};
        // An unset status becomes st:all. An unset sort becomes so:newest, so it shares a key with
        // an explicit newest. The empty role list reads all_roles, distinct from the saved of an
        // unset one.
        f.status.reset();
        f.sort.reset();
        QTest::newRow("all roles, no status, no sort")
            << f << "v4:sp:all|l:us|r:|m:all|role:all_roles|il:|wa:|er:|st:all|so:newest|c:-|q:|fav:false|usStates:|caProvinces:|li:50|o:0";
    }
}

void TestFeedQueryBuilder::feedCacheKey()
{
    QFETCH(JobFeedFilters, filters);
    QFETCH(QString, expected);
    QCOMPARE(FeedQueryBuilder::jobsFeedCacheKey(filters), expected);
}

void TestFeedQueryBuilder::countEndpoint_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<JobFeedFilters>("filters");
    QTest::addColumn<QString>("expected");

    JobFeedFilters none;
    // Location is cleared so that the expected path carries the status alone.
    none.locationFilter.reset();
    QTest::newRow("new") << int(JobStatusFilter::New) << none << "/api/roleseek/jobs/count?status=new";
    QTest::newRow("applying") << int(JobStatusFilter::Applying) << none << "/api/roleseek/jobs/count?status=check_later";
    QTest::newRow("applied") << int(JobStatusFilter::Applied) << none
                             << "/api/roleseek/jobs/count?status=applied_confirmed";
    // There is no count path for All. The empty expected string marks this row as an error case
    // for countEndpoint().
    QTest::newRow("all") << int(JobStatusFilter::All) << none << QString();
    JobFeedFilters filtered = newestNew();
    filtered.sponsorship = SponsorshipFilterMode::OnlyYes;
    filtered.search = QStringLiteral("a&b");
    filtered.favoriteCompaniesOnly = true;
    // Limit and sort are both set, yet neither may appear in the path: a count does not depend on
    // paging or order.
    filtered.limit = 99;
    QTest::newRow("new with filters")
        << int(JobStatusFilter::New) << filtered
        << "/api/roleseek/jobs/count?sponsorship=only_yes&locationFilter=us&status=new&search=a%26b&favoriteCompaniesOnly=true";
}

void TestFeedQueryBuilder::countEndpoint()
{
    QFETCH(int, status);
    QFETCH(JobFeedFilters, filters);
    QFETCH(QString, expected);
    const auto endpoint = FeedQueryBuilder::jobsCountEndpoint(JobStatusFilter(status), filters);
    // The error branch returns before value() is reached. In the success branch QVERIFY leaves the
    // function on failure, so value() is read only from a successful result.
    if (expected.isEmpty()) {
        QVERIFY(!endpoint.ok());
        QVERIFY(endpoint.error().is(APIError::Kind::InvalidResponse));
        return;
    }
    QVERIFY(endpoint.ok());
    QCOMPARE(endpoint.value(), expected);
}

void TestFeedQueryBuilder::companyQueries_data()
{
    QTest::addColumn<CompanyDiscoveryFilters>("filters");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("countKey");
    QTest::addColumn<QString>("listKey");

    // With no filters there are no query items, but the keys still fill location and modality with
    // all and leave the region blank. The list key is the count key plus an il: segment.
    QTest::newRow("nothing") << CompanyDiscoveryFilters{} << "" << "all|all||wa:|usStates:|caProvinces:"
                             << "all|all||wa:|usStates:|caProvinces:|il:";
    CompanyDiscoveryFilters f;
    f.locationFilter = QStringLiteral("US");
    f.region = QStringLiteral("canada");
    f.jobModality = QStringLiteral("internship");
    f.internshipLevels = QStringList{QStringLiteral("mba"), QStringLiteral("graduate")};
    f.workArrangements = QStringLiteral("Remote, hybrid");
    f.usState = QStringLiteral("NY");
    f.caProvinces = QStringLiteral("on,QC");
    QTest::newRow("everything")
        << f
        << "locationFilter=US&region=canada&jobModality=internship&internshipLevels=mba,graduate"
           "&workArrangements=hybrid,remote&usStates=ny&caProvinces=on,qc"
        << "us|internship|canada|wa:hybrid,remote|usStates:ny|caProvinces:on,qc"
        << "us|internship|canada|wa:hybrid,remote|usStates:ny|caProvinces:on,qc|il:graduate,mba";
    // Reordering the levels changes the query, which keeps the caller's order, but not the list
    // key, which sorts them.
    CompanyDiscoveryFilters swapped = f;
    swapped.internshipLevels = QStringList{QStringLiteral("graduate"), QStringLiteral("mba")};
    QTest::newRow("levels reordered share the list key")
        << swapped
        << "locationFilter=US&region=canada&jobModality=internship&internshipLevels=graduate,mba"
           "&workArrangements=hybrid,remote&usStates=ny&caProvinces=on,qc"
        << "us|internship|canada|wa:hybrid,remote|usStates:ny|caProvinces:on,qc"
        << "us|internship|canada|wa:hybrid,remote|usStates:ny|caProvinces:on,qc|il:graduate,mba";
    // The vocabulary check shapes the query items alone. The keys carry the same values as given,
    // so the items column is empty while both keys still show the text.
    CompanyDiscoveryFilters hostile;
    hostile.locationFilter = QStringLiteral("us/../../admin");
    hostile.jobModality = QStringLiteral("all#frag");
    hostile.workArrangements = QStringLiteral("remote&x=1");
    QTest::newRow("hostile values dropped") << hostile << "" << "us/../../admin|all#frag||wa:remote&x=1|usStates:|caProvinces:"
                                            << "us/../../admin|all#frag||wa:remote&x=1|usStates:|caProvinces:|il:";
}

void TestFeedQueryBuilder::companyQueries()
{
    QFETCH(CompanyDiscoveryFilters, filters);
    QFETCH(QString, items);
    QFETCH(QString, countKey);
    QFETCH(QString, listKey);
    QCOMPARE(joined(FeedQueryBuilder::companyDiscoveryQueryItems(filters)), items);
    // Internship levels are not passed here, so the count key cannot vary with them.
    QCOMPARE(FeedQueryBuilder::companiesCountCacheKey(filters.locationFilter, filters.jobModality, filters.region,
                                                      filters.workArrangements, filters.usState, filters.caProvinces),
             countKey);
    QCOMPARE(FeedQueryBuilder::companiesListCacheKey(filters), listKey);
}

void TestFeedQueryBuilder::workflowFoldersShareOneKey()
{
    JobFeedFilters a = newestNew();
    a.status = QStringLiteral("not_interested");
    // b starts as a copy of a and then differs in discovery filters alone. Both the key and the
    // items are compared, because sharing a cache entry is right only if the two requests are
    // identical.
    JobFeedFilters b = a;
    b.locationFilter = QStringLiteral("all");
    b.jobFunctions = QStringList{QStringLiteral("data")};
    b.experienceRanges = QStringList{QStringLiteral("0-2")};
    QCOMPARE(FeedQueryBuilder::jobsFeedCacheKey(a), FeedQueryBuilder::jobsFeedCacheKey(b));
    QCOMPARE(jobsQueryItems(a), jobsQueryItems(b));
}

PELLORA_TEST_GUILESS_MAIN(TestFeedQueryBuilder)
#include "tst_feedquerybuilder.moc"
