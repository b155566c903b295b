/*
 * Checks how JobPosting turns decoded listing and detail JSON into the values a job card shows:
 * text, company data, logo address, location, dates and newness. JSON is decoded to APIJobPosting
 * or APIJobDetail, a JobPosting is built from that together with a build time, and the test reads
 * its accessors. Ages and newness are measured from one fixed instant, so results do not depend on
 * the clock of the machine. Table-driven tests split into a slot that fills rows and a slot that
 * runs once per row. The fixed instant is the only state the tests share, so they can run in any
 * order.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobPosting.h"
#include "jobs/JobsResponse.h"
#include "core/DateParsing.h"
#include "core/HtmlEntities.h"

#include <QSet>
#include <QTest>
#include <QUrlQuery>

namespace {

// Fixed reference time, noon UTC on 15 June 2024. Expected texts such as "3h ago" and the cut-offs
// in newness() are counted from it, so moving it means working out those rows again.
const QDateTime now(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc());

// Decodes one listing card and builds the record from it. builtAt stands in for a missing
// first-seen date, so two records made from the same JSON are equal only when they also get the
// same builtAt.
JobPosting listing(const QByteArray &json, const QDateTime &builtAt = now)
{
    auto decoded = Json::decode<APIJobPosting>(json);
    // QVERIFY contains a plain return and cannot be used in a function that returns a value, so
    // bad JSON ends the whole run through qFatal and prints the offending text.
    if (!decoded)
        qFatal("listing did not decode: %s", json.constData());
    return JobPosting(decoded.value(), builtAt);
}

// Same path as listing() but through the detail type, which also carries recommendations, quick
// wins and structured salary. The build time is fixed to now.
JobPosting detail(const QByteArray &json)
{
    auto decoded = Json::decode<APIJobDetail>(json);
    if (!decoded)
        qFatal("detail did not decode: %s", json.constData());
    return JobPosting(decoded.value(), now);
}

// Builds a UTC instant with midnight as the default time: utc(2024, 6, 1, 8) is 08:00:00Z on 1
// June.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::utc());
}

} // namespace

// Qt Test finds the private slots by name through the meta-object. A slot ending in _data fills
// the table for the slot with the same name before it, and that slot then runs once per row.
// QFETCH looks columns up by name and type, so a renamed column has to change in both slots.
class TestJobPosting : public QObject
{
    Q_OBJECT
private slots:
    // Each row feeds one text to both decoders. They differ here in a single row: &apos; is
    // decoded by the loose decoder and left alone by the wire decoder.
    void entityDecoders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wire");  // decodePelloraHTMLEntities
        QTest::addColumn<QString>("loose"); // decodeLooseHTMLEntities
        QTest::newRow("ampersand") << "Research &amp; Development" << "Research & Development" << "Research & Development";
        QTest::newRow("numeric apostrophe") << "Tom&#39;s Lab" << "Tom's Lab" << "Tom's Lab";
        QTest::newRow("named apostrophe") << "Tom&apos;s Lab" << "Tom&apos;s Lab" << "Tom's Lab";
        QTest::newRow("quote") << "&quot;Hi&quot;" << "\"Hi\"" << "\"Hi\"";
        // A single call removes up to two levels of escaping: &amp;amp; becomes &amp; and then &.
        QTest::newRow("double escaped") << "A&amp;amp;B" << "A&B" << "A&B";
        // Three levels show the limit. Two are removed and &amp; is left over, so decoding does
        // not repeat until the text stops changing.
        QTest::newRow("triple escaped stops") << "A&amp;amp;amp;B" << "A&amp;B" << "A&amp;B";
        QTest::newRow("escaped nbsp") << "a&amp;nbsp;b" << "a b" << "a b";
        QTest::newRow("tag stays text") << "&lt;b&gt;x&lt;/b&gt;" << "<b>x</b>" << "<b>x</b>";
        // The two levels may be of different kinds: &amp;lt; becomes &lt; and then <, all within
        // one call.
        QTest::newRow("escaped tag in one pass") << "&amp;lt;b&amp;gt;" << "<b>" << "<b>";
        // Matching is exact. Upper-case names and the zero-padded &#039; stay as they are,
        // although &#39; is decoded.
        QTest::newRow("upper case untouched") << "&AMP; &#039;" << "&AMP; &#039;" << "&AMP; &#039;";
        QTest::newRow("no ampersand") << "Plain" << "Plain" << "Plain";
        QTest::newRow("empty") << "" << "" << "";
    }
    void entityDecoders()
    {
        QFETCH(QString, text);
        QFETCH(QString, wire);
        QFETCH(QString, loose);
        QCOMPARE(decodePelloraHTMLEntities(text), wire);
        QCOMPARE(decodeLooseHTMLEntities(text), loose);
    }

    // Covers the fallbacks of a listing: unknown or missing values end in a defined state instead
    // of making the decode fail.
    void listingConstruction()
    {
        // The title carries three levels of escaping. The wire pass takes two and leaves "Tom
        // &amp; Jerry", and the record pass takes the last. In the company name the wire pass
        // turns &amp;apos; into &apos;, which only the loose decoder can then turn into an
        // apostrophe.
        const JobPosting job = listing(R"({
            "id": 1, "title": "Tom &amp;amp;amp; Jerry", "companyName": "O&amp;apos;Neil",
            "jobFunction": "operations", "isPM": true, "userStatus": "applying",
            "sponsorshipStatus": "maybe", "firstSeenAt": "2024-06-01T08:00:00Z",
            "company": {"id": 2, "name": "x", "fundingSeries": "Seed", "ycBatch": "W21"}
        })");
        QCOMPARE(job.title(), u"Tom & Jerry"); // wire pass then record pass
        QCOMPARE(job.companyName(), u"O'Neil");
        QCOMPARE(job.jobFunction(), JobFunction::Operations);
        // The JSON says isPM is true, yet the record answers false: the three flags follow
        // jobFunction, and "operations" sets the strategy and operations flag alone.
        QVERIFY(job.isStrategyOps() && !job.isPM() && !job.isPartnership());
        // "applying" is folded into CheckLater when the record is built, so code reading
        // userStatus() sees the canonical status.
        QCOMPARE(job.userStatus(), JobUserStatus::CheckLater);
        // "maybe" is not a known sponsorship value and reads as not given.
        QVERIFY(!job.sponsorshipStatus());
        QCOMPARE(job.atsSource(), u"unknown");
        QCOMPARE(job.firstSeenAt(), utc(2024, 6, 1, 8));
        QVERIFY(job.hasValidFirstSeenAt());
        QCOMPARE(job.fundingSeries(), u"Seed");
        QCOMPARE(job.ycBatch(), u"W21");
        // A listing has no source for these three, so they stay unset. That differs from an empty
        // list, which detailWithoutCompanyBlock() expects for a detail.
        QVERIFY(!job.structuredSkills() && !job.recommendations() && !job.quickWins());
        QVERIFY(!job.descriptionIsCurrentListingFallback());
    }

    // The function name is matched with its case. "Product" with a capital falls to Other, and the
    // isPM value sent along with it does not rescue the flag. "strategy" has its own enum value
    // but leaves isStrategyOps() false.
    void jobFunctionFlags_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<JobFunction>("function");
        QTest::addColumn<bool>("pm");
        QTest::addColumn<bool>("strategyOps");
        QTest::newRow("product") << QByteArray(R"({"id":1,"jobFunction":"product"})") << JobFunction::Product << true << false;
        QTest::newRow("capital Product") << QByteArray(R"({"id":1,"jobFunction":"Product","isPM":true})") << JobFunction::Other << false << false;
        QTest::newRow("strategy") << QByteArray(R"({"id":1,"jobFunction":"strategy"})") << JobFunction::Strategy << false << false;
        QTest::newRow("absent") << QByteArray(R"({"id":1})") << JobFunction::Other << false << false;
    }
    void jobFunctionFlags()
    {
        QFETCH(QByteArray, json);
        QFETCH(JobFunction, function);
        QFETCH(bool, pm);
        QFETCH(bool, strategyOps);
        const JobPosting job = listing(json);
        QCOMPARE(job.jobFunction(), function);
        QCOMPARE(job.isPM(), pm);
        QCOMPARE(job.isStrategyOps(), strategyOps);
    }

    // Covers what a detail adds to a listing: company data read from the nested block, salary
    // fields, and the clean-up of the two advice lists.
    void detailConstruction()
    {
        const JobPosting job = detail(R"({
            "id": 5, "location": "Austin;;", "jobFunction": "partnerships",
            "salaryMin": 95000.5, "salaryPeriod": "hourly", "descriptionIsCurrentListingFallback": true,
            "company": {"id": 9, "name": "Tom&amp;apos;s Lab", "atsType": "greenhouse", "domain": "toms.io"},
            "recommendations": ["Lead with  payments", {"headline": "lead with payments"}, {"headline": " Résumé  tips"}, {"headline": "resume tips"}, 3, {}],
            "quickWins": ["Update  résumé", "update resume", "", "  "]
        })");
        QCOMPARE(job.companyName(), u"Tom's Lab");
        QCOMPARE(job.companyId(), 9);
        QCOMPARE(job.companyDomain(), u"toms.io");
        // The JSON has no atsSource of its own, so the company block's atsType is used. It also
        // decides autoApplySupported(), which is true for "greenhouse".
        QCOMPARE(job.atsSource(), u"greenhouse");
        QCOMPARE(job.autoApplySupported(), true);
        QVERIFY(job.isPartnership());
        // Missing external id and job address read as empty strings, while a missing salary range
        // is an unset optional.
        QCOMPARE(job.externalId(), QString());
        QCOMPARE(job.jobUrl(), QString());
        QVERIFY(!job.salaryRange());
        QCOMPARE(job.structuredSalaryMin(), 95000.5);
        QCOMPARE(job.structuredSalaryPeriod(), u"hourly");
        QVERIFY(job.descriptionIsCurrentListingFallback());
        // Entries may be plain strings or objects with a headline; the number 3 and the empty
        // object yield no text and are dropped. Runs of spaces shrink to one and the ends are
        // trimmed. Duplicates are found without regard to case or accents, and the first spelling
        // wins, so "resume tips" gives way to "Résumé tips".
        QCOMPARE(job.recommendations(), (QStringList{QStringLiteral("Lead with payments"), QStringLiteral("Résumé tips")}));
        // Quick wins get the same treatment: the unaccented repeat goes, and so do the empty and
        // the blank entry, leaving one of four.
        QCOMPARE(job.quickWins(), QStringList{QStringLiteral("Update résumé")});
        QCOMPARE(job.displayLocation(), u"Austin");
    }

    // Without a company block the record falls back to the name "Unknown", id 0 and source
    // "unknown", while domain and funding stage stay unset.
    void detailWithoutCompanyBlock()
    {
        const JobPosting bare = detail(R"({"id": 5, "recommendations": [], "quickWins": ["  "]})");
        QCOMPARE(bare.companyName(), u"Unknown");
        QCOMPARE(bare.companyId(), 0);
        QCOMPARE(bare.atsSource(), u"unknown");
        QCOMPARE(bare.autoApplySupported(), false);
        // An unset optional does not compare equal to an empty QStringList, so this demands a list
        // that is present and empty. The quick wins reach the same state by another route: their
        // only entry is blank and is removed.
        QCOMPARE(bare.recommendations(), QStringList());
        QCOMPARE(bare.quickWins(), QStringList());
        QVERIFY(!bare.companyDomain() && !bare.fundingStage());
        // The source name is compared with its case, so "Greenhouse" does not enable auto-apply.
        QCOMPARE(detail(R"({"id":5,"company":{"id":1,"name":"A","atsType":"Greenhouse"}})").autoApplySupported(), false);
        // An atsSource on the job itself takes precedence over the company's atsType.
        QCOMPARE(detail(R"({"id":5,"atsSource":"lever","company":{"id":1,"name":"A","atsType":"greenhouse"}})").atsSource(),
                 u"lever");
    }

    void refreshedJobsMatchById()
    {
        // Cards without a first-seen date take the time they were built: the same page
        // loaded twice gives unequal records that are still the same jobs by id.
        const QByteArray body = R"({"jobs":[{"id":1,"title":"A"},{"id":2,"title":"B"}]})";
        // Two separate decodes of one body stand for loading the page twice.
        const auto first = Json::decode<JobsResponse>(body).value();
        const auto second = Json::decode<JobsResponse>(body).value();
        QSet<qint64> seen;
        // The set holds ids and not records, because the hash of a record changes with its build
        // time, as the last check of this test shows.
        for (const APIJobPosting &card : *first.jobs)
            seen.insert(JobPosting(card, now).id());
        QList<JobPosting> refreshed;
        for (const APIJobPosting &card : *second.jobs)
            refreshed.append(JobPosting(card, now.addSecs(30)));
        for (const JobPosting &job : refreshed) {
            QVERIFY(seen.contains(job.id()));
            // indexOf compares by equality, and the two cards differ in id and title, so it
            // returns the position of job itself. The card at that position is then rebuilt with
            // the earlier build time, which leaves 30 seconds as the difference.
            QVERIFY(job != JobPosting(first.jobs->at(refreshed.indexOf(job)), now));
        }
        const JobPosting a = listing(R"({"id":1})", now);
        QVERIFY(a == listing(R"({"id":1})", now));
        // Equal records must hash alike or QSet and QHash would lose them. The next check adds one
        // second of build time and expects a different hash.
        QCOMPARE(qHash(a), qHash(listing(R"({"id":1})", now)));
        QVERIFY(qHash(a) != qHash(listing(R"({"id":1})", now.addSecs(1))));
    }

    // Records built by moving each card match those built from copies, field for field.
    void pageOfListingsMovesEachCardOnce_data()
    {
        // The first row pairs a card with many fields and nested blocks with one that has only an
        // id, so absent values go through the moving path too. The second row covers a page with
        // no cards.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("full cards") << QByteArray(
            R"({"jobs":[{"id":1,"external_id":"e1","title":"PM &amp; Ops","company_name":"Smith &amp; Jones",)"
            R"("company_id":3,"company_domain":"sj.com","location":"NYC; +2 more","job_url":"https://x.example/1",)"
            R"("ats_source":"lever","posted_at":"2024-03-05T16:20:00Z","first_seen_at":"2024-03-05T18:00:00Z",)"
            R"("display_date_kind":"posted","job_function":"product","sponsorship_status":"yes",)"
            R"("source_date_meta":{"original":{"precision":"day","calendar_day":"2024-03-05"}},)"
            R"("user_status":"check_later","match_score":70,"match_reasons":["a","b"],)"
            R"("dimension_scores":[{"dimension":"Title","score":9,"weight":0.2}],)"
            R"("salary_range":{"min":1,"max":2,"currency":"USD","period":"yearly"},)"
            R"("company":{"id":3,"name":"S","funding_series":"Series B"},"seniority_level":"senior"},{"id":2}]})");
        QTest::newRow("no cards") << QByteArray(R"({"jobs":[]})");
    }
    void pageOfListingsMovesEachCardOnce()
    {
        QFETCH(QByteArray, body);
        // The list is copied out of the temporary decode result in this statement. A reference
        // would dangle once the temporary is gone.
        const QList<APIJobPosting> cards = *Json::decode<JobsResponse>(body).value().jobs;
        QList<JobPosting> copied;
        for (const APIJobPosting &card : cards)
            copied.append(JobPosting(card, now));
        QList<APIJobPosting> moved = cards;
        // QList shares its buffer after a copy. Detaching gives moved its own elements before they
        // are handed over, separate from those in cards.
        moved.detach();
        // Both sides must use the same now: the second card has no first-seen date, so a different
        // build time would make the records unequal.
        QCOMPARE(JobPosting::fromListings(std::move(moved), now), copied);
    }

    // Status and confirmation time can change after construction. They count towards equality, but
    // the id stays, so a changed record can still be matched to its job.
    void mutableStatusFields()
    {
        JobPosting job = listing(R"({"id":1})");
        const JobPosting before = job;
        job.setUserStatus(JobUserStatus::AppliedConfirmed);
        job.setAppliedConfirmedAt(now);
        QVERIFY(job != before);
        QCOMPARE(job.id(), before.id());
    }

    // Rows cover the order of sources: an explicit logo address, then the domain, then a domain
    // derived from the company name.
    void companyLogo_data()
    {
        // Cards are built from objects: addresses with "//" do not belong in raw strings
        // that moc has to read.
        QTest::addColumn<QJsonObject>("card");
        QTest::addColumn<QString>("expected"); // empty: no logo
        // A null argument leaves the key out, while "" writes the key with an empty value. The
        // "empty domain" row depends on that difference.
        const auto card = [](const char *logo, const char *domain, const char *name) {
            QJsonObject o{{"id", 1}};
            if (logo)
                o.insert("companyLogoUrl", QString::fromUtf8(logo));
            if (domain)
                o.insert("companyDomain", QString::fromUtf8(domain));
            if (name)
                o.insert("companyName", QString::fromUtf8(name));
            return o;
        };
        QTest::newRow("https override") << card("https://cdn.example.com/a.png", nullptr, nullptr) << "https://cdn.example.com/a.png";
        // An override with a scheme other than https ends the search. The row also supplies a.com,
        // and still no logo is expected.
        QTest::newRow("script override refused") << card("javascript:alert(1)", "a.com", nullptr) << "";
        QTest::newRow("file override refused") << card("file:///etc/passwd", nullptr, nullptr) << "";
        QTest::newRow("relative override refused") << card("/logo.png", "a.com", nullptr) << "";
        // An override on this host is treated as if it were absent, so the search goes on to the
        // domain. The refused overrides above stop it instead.
        QTest::newRow("retired service ignored") << card("https://logo.clearbit.com/a.com", "a.com", nullptr) << "url=http://a.com&size=128";
        // The name is lower-cased, stripped of everything but its letters and given ".com": "Acme
        // & Co." becomes acmeco.com.
        QTest::newRow("name derived") << card(nullptr, nullptr, "Acme & Co.") << "url=http://acmeco.com&size=128";
        // A domain that is present but empty blocks the fallback to the name, so "Acme" does not
        // become acme.com.
        QTest::newRow("empty domain") << card(nullptr, "", "Acme") << "";
        // The characters &, = and # are percent-encoded, so the domain stays one query value and
        // cannot add a second size or start a fragment.
        QTest::newRow("domain encoded") << card(nullptr, "a.com&size=1#frag", nullptr) << "url=http://a.com%26size%3D1%23frag&size=128";
    }
    void companyLogo()
    {
        QFETCH(QJsonObject, card);
        QFETCH(QString, expected);
        const auto logo = JobPosting(*APIJobPosting::fromJson(card), now).companyLogoURL();
        if (expected.isEmpty()) {
            QVERIFY(!logo);
            return;
        }
        QVERIFY(logo);
        // Full encoding keeps %26 and %23 visible in the text; a prettier form could decode some
        // escapes and hide a difference.
        const QString text = logo->toString(QUrl::FullyEncoded);
        // The rows list only the end of a favicon address. The fixed front part is checked once
        // below, and only for addresses of that service.
        QVERIFY2(text.endsWith(expected), qPrintable(text));
        if (text.contains(u"faviconV2"))
            QVERIFY(text.startsWith(u"https://t1.gstatic.com/faviconV2?client=SOCIAL&type=FAVICON&fallback_opts=TYPE,SIZE,URL&url=http://"));
    }

    // Covers the clean-up of the location line. Missing and blank locations both become "Remote".
    void displayLocation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QByteArray(R"({"id":1})") << "Remote";
        QTest::newRow("more removed") << QByteArray(R"({"id":1,"location":"New York, NY; +3 more"})") << "New York, NY";
        // A leading "place" is cut when it is stuck to a capitalised name, but the next row keeps
        // it as part of the word "placement".
        QTest::newRow("place prefix") << QByteArray(R"({"id":1,"location":"placeSan Francisco"})") << "San Francisco";
        QTest::newRow("placement kept") << QByteArray(R"({"id":1,"location":"placement office"})") << "placement office";
        QTest::newRow("trailing semicolons") << QByteArray(R"({"id":1,"location":"Austin;;"})") << "Austin";
        QTest::newRow("blank") << QByteArray(R"({"id":1,"location":"  \n"})") << "Remote";
        // The wire pass alone removes both levels of escaping here.
        QTest::newRow("entity") << QByteArray(R"({"id":1,"location":"Paris &amp;amp; Lyon"})") << "Paris & Lyon";
    }
    void displayLocation()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, line);
        QCOMPARE(listing(json).displayLocation(), line);
    }

    // Each row gives the structured presentation (label, instant, calendar day) and the short text
    // made from it. Where a calendar day is present, the text shows that day instead of an age.
    void compactDate_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<std::optional<QString>>("day");
        QTest::addColumn<QString>("text");
        using D = std::optional<QDateTime>;
        using S = std::optional<QString>;
        // "yesterday" does not parse. The record still has its build time, but that is not offered
        // as a posting date.
        QTest::newRow("no usable date") << QByteArray(R"({"id":1,"firstSeenAt":"yesterday"})")
                                        << "Date unavailable" << D() << S() << "Date unavailable";
        QTest::newRow("first seen only") << QByteArray(R"({"id":1,"firstSeenAt":"2024-06-15T09:00:00Z"})")
                                         << "Posted" << D(utc(2024, 6, 15, 9)) << S() << "3h ago";
        // The original day, 5 March, decides the text although the instant is yesterday's. The
        // year is left out because it matches the year of now; the next row has a 2023 day and
        // shows it.
        QTest::newRow("reposted with day evidence")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-14T12:00:00Z","displayDateKind":"reposted",
                            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-03-05"}}})")
            << "Posted" << D(utc(2024, 6, 14, 12)) << S(QStringLiteral("2024-03-05")) << "Mar 5";
        QTest::newRow("day from another year")
            << QByteArray(R"({"id":1,"originalPostedAt":"2023-12-30T12:00:00Z",
                            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2023-12-30"}}})")
            << "Posted" << D(utc(2023, 12, 30, 12)) << S(QStringLiteral("2023-12-30")) << "Dec 30, 2023";
        // Only evidence with day precision counts. With "hour" the text falls back to the age of
        // postedAt, exactly one day.
        QTest::newRow("hour precision ignored")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-14T12:00:00Z","displayDateKind":"reposted",
                            "sourceDateMeta":{"original":{"precision":"hour","calendarDay":"2024-03-05"}}})")
            << "Posted" << D(utc(2024, 6, 14, 12)) << S() << "1d ago";
        // 30 February does not exist, so the day is discarded and the instant is used, just as
        // with unusable precision.
        QTest::newRow("impossible day ignored")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-14T12:00:00Z","displayDateKind":"reposted",
                            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-02-30"}}})")
            << "Posted" << D(utc(2024, 6, 14, 12)) << S() << "1d ago";
        // The original day is ignored when the card is neither marked as reposted nor given an
        // originalPostedAt. The text then comes from postedAt, two minutes before now.
        QTest::newRow("posted without repost evidence")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-15T11:58:00Z",
                            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-06-01"}}})")
            << "Posted" << D(utc(2024, 6, 15, 11, 58)) << S() << "2m ago";
    }
    void compactDate()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(std::optional<QString>, day);
        QFETCH(QString, text);
        const JobPosting job = listing(json);
        const JobPosting::DatePresentation presentation = job.datePresentation();
        QCOMPARE(presentation.label, label);
        QCOMPARE(presentation.date, date);
        QCOMPARE(presentation.calendarDay, day);
        // Time and zone are passed in, so neither the system clock nor the local zone can shift an
        // age or a calendar day.
        QCOMPARE(job.dateActivityText(now, QTimeZone::utc()), text);
    }

    // A job without dates must not look new just because it was built a moment ago. Its effective
    // date is the first day of year 1, which lies before any real posting date.
    void undatedJob()
    {
        const JobPosting job = listing(R"({"id":1})");
        QVERIFY(!job.isNew(now));
        QVERIFY(!job.isNewSince(std::nullopt, now));
        QCOMPARE(job.effectiveDate(), QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
        QVERIFY(job.sourceDateRows().isEmpty());
        QVERIFY(!job.postedRowIsDiscoveryOnly());
    }

    // Rows appear in the order posted, reposted, and one without evidence is left out. Each row
    // holds an instant or a calendar day, with the other left unset.
    void historyRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<JobPosting::SourceDateRow>>("rows");
        using Row = JobPosting::SourceDateRow;
        using D = std::optional<QDateTime>;
        using S = std::optional<QString>;
        const QString posted = QStringLiteral("Posted");
        const QString reposted = QStringLiteral("Reposted");
        QTest::newRow("first seen only") << QByteArray(R"({"id":1,"firstSeenAt":"2024-06-01T00:00:00Z"})")
                                         << QList<Row>{{posted, D(utc(2024, 6, 1)), S()}};
        // The original day replaces postedAt in the posted row. There is no reposted row, since
        // neither displayDate nor repostedAt nor a repost day is given.
        QTest::newRow("reposted with original day")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-14T12:00:00Z","displayDateKind":"reposted",
                            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-03-05"}}})")
            << QList<Row>{{posted, D(), S(QStringLiteral("2024-03-05"))}};
        QTest::newRow("posted kind uses display date")
            << QByteArray(R"({"id":1,"displayDateKind":"posted","displayDate":"2024-06-10T00:00:00Z"})")
            << QList<Row>{{posted, D(utc(2024, 6, 10)), S()}};
        QTest::newRow("found kind has no row")
            << QByteArray(R"({"id":1,"displayDateKind":"found","displayDate":"2024-06-10T00:00:00Z"})") << QList<Row>{};
        // With kind "reposted" the display date, 12 June, beats repostedAt, 11 June. The next row
        // changes only the kind to "found", and repostedAt is used.
        QTest::newRow("reposted prefers display date")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-01T00:00:00Z","displayDateKind":"reposted",
                            "displayDate":"2024-06-12T00:00:00Z","repostedAt":"2024-06-11T00:00:00Z"})")
            << QList<Row>{{posted, D(utc(2024, 6, 1)), S()}, {reposted, D(utc(2024, 6, 12)), S()}};
        QTest::newRow("other kind uses reposted at")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-01T00:00:00Z","displayDateKind":"found",
                            "displayDate":"2024-06-12T00:00:00Z","repostedAt":"2024-06-11T00:00:00Z"})")
            << QList<Row>{{posted, D(utc(2024, 6, 1)), S()}, {reposted, D(utc(2024, 6, 11)), S()}};
        QTest::newRow("repost day without date")
            << QByteArray(R"({"id":1,"displayDateKind":"reposted",
                            "sourceDateMeta":{"repost":{"precision":"day","calendarDay":"2024-06-02"}}})")
            << QList<Row>{{reposted, D(), S(QStringLiteral("2024-06-02"))}};
    }
    void historyRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<JobPosting::SourceDateRow>, rows);
        QCOMPARE(listing(json).sourceDateRows(), rows);
    }

    // Pins both limits to the second. The age must be strictly below 3600 seconds for isNew() and,
    // without an earlier visit time, strictly below 86400 for isNewSince().
    void newness()
    {
        // Builds a card posted the given number of seconds before now. ISO text of a UTC time ends
        // in Z, so it is read back as the same instant.
        const auto at = [](int secondsAgo) {
            return listing(QByteArray(R"({"id":1,"postedAt":")")
                           + now.addSecs(-secondsAgo).toString(Qt::ISODate).toLatin1() + QByteArray(R"("})"));
        };
        QVERIFY(!at(3600).isNew(now));
        QVERIFY(at(3599).isNew(now));
        QVERIFY(!at(86400).isNewSince(std::nullopt, now));
        QVERIFY(at(86399).isNewSince(std::nullopt, now));
        // With a reference time the comparison is against that time: a job from 100 seconds ago is
        // later than a mark 200 seconds back, one from 300 seconds ago is not.
        QVERIFY(at(100).isNewSince(now.addSecs(-200), now));
        QVERIFY(!at(300).isNewSince(now.addSecs(-200), now));
    }

    // With day evidence the date comes from the calendar day, not from the 23:00 timestamp.
    // Without it the exact instant is kept, as the last check shows.
    void effectiveDateUsesCalendarDay()
    {
        const JobPosting job = listing(R"({"id":1,"originalPostedAt":"2024-03-05T23:00:00Z",
            "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-03-05"}}})");
        QCOMPARE(job.effectiveDate(), DateParsing::calendarDayDate(QStringLiteral("2024-03-05")).value());
        QCOMPARE(job.serverRecencyDate(), job.effectiveDate());
        QCOMPARE(listing(R"({"id":1,"postedAt":"2024-03-05T23:00:00Z"})").effectiveDate(), utc(2024, 3, 5, 23));
    }

    // A reference is returned only if the label is exactly "Req", disambiguatesTitle is true and
    // the value is not blank after trimming. Each later row breaks one of these conditions.
    void sourceReference_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("reference");
        using S = std::optional<QString>;
        QTest::newRow("trimmed") << QByteArray(R"({"id":1,"sourceReference":{"label":"Req","value":" R-1 \n","disambiguatesTitle":true}})") << S(QStringLiteral("R-1"));
        QTest::newRow("label case") << QByteArray(R"({"id":1,"sourceReference":{"label":"req","value":"R-1","disambiguatesTitle":true}})") << S();
        QTest::newRow("not disambiguating") << QByteArray(R"({"id":1,"sourceReference":{"label":"Req","value":"R-1","disambiguatesTitle":false}})") << S();
        QTest::newRow("blank value") << QByteArray(R"({"id":1,"sourceReference":{"label":"Req","value":"  ","disambiguatesTitle":true}})") << S();
    }
    void sourceReference()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, reference);
        QCOMPARE(listing(json).disambiguatingSourceReference(), reference);
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the moc output has to be
// included below it or its meta-object code would be missing at link time.
PELLORA_TEST_GUILESS_MAIN(TestJobPosting)
#include "tst_jobposting.moc"
