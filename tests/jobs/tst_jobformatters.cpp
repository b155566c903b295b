/*
 * Pins the display text that JobFormatters returns for job ages, salary ranges, location labels
 * and funding stages, mostly at the values where the output changes form. Tables hold optional
 * values, so a row can tell a missing input or result from a blank one. Each _data slot supplies
 * rows to the slot it is named after, and the remaining slots check cases that need a different
 * call, such as an omitted argument or a whole salary record.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobFormatters.h"

#include <QTest>
#include <QTimeZone>

using OptText = std::optional<QString>;
using OptAmount = std::optional<double>;

class TestJobFormatters : public QObject
{
    Q_OBJECT
private slots:
    // Rows sit on either side of each unit change, and partial units are cut off, not rounded:
    // 3599 s is 59m, 86399 s is 23h and 604799 s is 6d. Future dates read as Now.
    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59s") << qint64(59) << "Now";
        QTest::newRow("future") << qint64(-3600) << "Now";
        QTest::newRow("60s") << qint64(60) << "1m ago";
        QTest::newRow("3599s") << qint64(3599) << "59m ago";
        QTest::newRow("1h") << qint64(3600) << "1h ago";
        QTest::newRow("just under a day") << qint64(86399) << "23h ago";
        QTest::newRow("1d") << qint64(86400) << "1d ago";
        QTest::newRow("just under a week") << qint64(604799) << "6d ago";
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // A fixed clock is passed in, so results do not depend on when the test runs. A negative
        // secondsAgo places the date after now: -3600 means one hour ahead.
        const QDateTime now(QDate(2024, 3, 12), QTime(12, 0), QTimeZone::utc());
        QCOMPARE(JobFormatters::timeAgo(now.addSecs(-secondsAgo), now), text);
    }

    void timeAgoAbsoluteAndMissing()
    {
        // Noon UTC is the same calendar day in every zone the tests run in.
        const QDateTime date(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc());
        // 604800 s is exactly seven days, the first age shown as a date; one second less still
        // gives "6d ago".
        QCOMPARE(JobFormatters::timeAgo(date, date.addSecs(604800)), u"Mar 5, 2024");
        QCOMPARE(JobFormatters::timeAgo(std::nullopt), u"—");
    }

    void salaryRange_data()
    {
        QTest::addColumn<OptAmount>("lower");
        QTest::addColumn<OptAmount>("upper");
        QTest::addColumn<OptText>("currency");
        QTest::addColumn<OptText>("period");
        QTest::addColumn<OptText>("text");
        const OptText none;
        // Wraps text in the optional type the columns are declared with; a bare literal would be
        // stored as a plain QString and not match. fromUtf8 is needed for the euro, pound and dash
        // characters.
        const auto t = [](const char *s) { return OptText(QString::fromUtf8(s)); };
        QTest::newRow("usd yearly") << OptAmount(120000) << OptAmount(150000) << t("USD") << t("yearly") << t("$120K–$150K/yr");
        QTest::newRow("code suffix") << OptAmount(90000) << OptAmount(110000) << t("CHF") << none << t("90K CHF–110K CHF/yr");
        QTest::newRow("eur hourly") << OptAmount(25) << OptAmount(40.5) << t("EUR") << t("hourly") << t("€25–€41/hr");
        // Both bounds must be present, above zero, at most 10000000 and in ascending order,
        // otherwise there is no text. Equal bounds are accepted.
        QTest::newRow("zero bound") << OptAmount(0) << OptAmount(10) << none << none << none;
        QTest::newRow("negative bound") << OptAmount(-5) << OptAmount(10) << none << none << none;
        QTest::newRow("ten million ok") << OptAmount(9000000) << OptAmount(10000000) << none << none << t("$9000K–$10000K/yr");
        QTest::newRow("over ten million") << OptAmount(1) << OptAmount(10000001) << none << none << none;
        QTest::newRow("reversed") << OptAmount(150000) << OptAmount(120000) << none << none << none;
        QTest::newRow("one sided") << OptAmount(150000) << OptAmount() << none << none << none;
        QTest::newRow("equal bounds") << OptAmount(5000) << OptAmount(5000) << none << t("monthly") << t("$5K–$5K/mo");
        // The choice of K is made per bound before rounding. 999.5 is below 1000, so it rounds to
        // a plain 1000, while 1499 / 1000 = 1.499 rounds to 1K.
        QTest::newRow("999.5 rounds whole") << OptAmount(999.5) << OptAmount(1499) << none << none << t("$1000–$1K/yr");
        QTest::newRow("1500 rounds up") << OptAmount(1500) << OptAmount(2500000) << none << none << t("$2K–$2500K/yr");
        QTest::newRow("padded lower usd") << OptAmount(100) << OptAmount(200) << t("usd ") << t(" Hourly ") << t("$100–$200/hr");
        QTest::newRow("lower chf") << OptAmount(1000) << OptAmount(2000) << t("chf") << none << t("1K CHF–2K CHF/yr");
        QTest::newRow("US$") << OptAmount(1000) << OptAmount(2000) << t("US$") << none << t("$1K–$2K/yr");
        // A three-letter code such as CHF is written after the amount, but this four-letter one
        // falls back to the dollar sign.
        QTest::newRow("four letters") << OptAmount(1000) << OptAmount(2000) << t("USDT") << none << t("$1K–$2K/yr");
        // An unknown period gives no suffix, whereas a missing one counts as yearly and gives /yr.
        QTest::newRow("unknown period") << OptAmount(1000) << OptAmount(2000) << none << t("quarterly") << t("$1K–$2K");
        // Weekly and hourly amounts stay in whole units, so 1000 is not shortened to 1K; 1200.4
        // rounds to 1200.
        QTest::newRow("pound weekly") << OptAmount(1000) << OptAmount(1200.4) << t("GBP") << t("wk") << t("£1000–£1200/wk");
    }
    void salaryRange()
    {
        QFETCH(OptAmount, lower);
        QFETCH(OptAmount, upper);
        QFETCH(OptText, currency);
        QFETCH(OptText, period);
        QFETCH(OptText, text);
        QCOMPARE(JobFormatters::formatSalaryRange(lower, upper, currency, period), text);
    }

    void salaryRangeRecord()
    {
        const SalaryRange range{100000, 130000, QStringLiteral("CAD"), QStringLiteral("monthly")};
        QCOMPARE(JobFormatters::formatSalaryRange(range), u"C$100K–C$130K/mo");
        // The argument overrides the record's monthly period, which changes the suffix and also
        // turns off the K form.
        QCOMPARE(JobFormatters::formatSalaryRange(range, QStringLiteral("hourly")), u"C$100000–C$130000/hr");
        QVERIFY(!JobFormatters::formatSalaryRange(std::nullopt));
    }

    void locationLabel_data()
    {
        QTest::addColumn<OptText>("raw");
        QTest::addColumn<QString>("label");
        const auto t = [](const char *s) { return OptText(QString::fromUtf8(s)); };
        QTest::newRow("absent") << OptText() << "";
        QTest::newRow("blank") << t("  \n ") << "";
        QTest::newRow("more") << t("San Francisco, CA; +3 more") << "San Francisco, CA +3 more";
        QTest::newRow("pipe") << t("New York, NY | Remote") << "New York, NY +1 more";
        // Extra places and the stated count add up: Dallas is 1 and "+2 more" is 2, giving +3.
        QTest::newRow("pieces and more") << t("Austin; Dallas; +2 more") << "Austin +3 more";
        QTest::newRow("place prefix") << t("placeBoston, MA") << "Boston, MA";
        // The word place is stripped from "placeBoston" above but must stay in "placement".
        QTest::newRow("placement") << t("placement office") << "placement office";
        QTest::newRow("upper MORE") << t("Remote ; +2 MORE") << "Remote +2 more";
        // The empty piece between the two pipes is not counted, so just B and C make up the +2.
        QTest::newRow("double pipe") << t("A || B | C") << "A +2 more";
        QTest::newRow("only semicolons") << t(";;;") << "";
        // The number is too large for a 64-bit integer; it then adds nothing and the label is the
        // first place alone.
        QTest::newRow("huge count") << t("A; +99999999999999999999 more") << "A";
    }
    void locationLabel()
    {
        QFETCH(OptText, raw);
        QFETCH(QString, label);
        QCOMPARE(JobFormatters::formatLocationLabel(raw), label);
    }

    void fundingStage_data()
    {
        QTest::addColumn<OptText>("series");
        QTest::addColumn<OptText>("stage");
        QTest::addColumn<OptText>("picked");
        const auto t = [](const char *s) { return OptText(QString::fromUtf8(s)); };
        // Matching ignores case and outer spaces, but the result keeps the caller's casing, so
        // "series a" is not turned into "Series A".
        QTest::newRow("lower-case padded series") << t("  series a ") << OptText() << t("series a");
        QTest::newRow("unknown series") << t("Series Z") << OptText() << OptText();
        QTest::newRow("series wins") << t("Seed") << t("Series B") << t("Seed");
        // The stage is used when the series is not on the allowed list; when both are allowed, as
        // in the row above, the series wins.
        QTest::newRow("stage fallback") << t("Series Z") << t(" IPO ") << t("IPO");
        QTest::newRow("blank") << t("  ") << t("") << OptText();
    }
    void fundingStage()
    {
        QFETCH(OptText, series);
        QFETCH(OptText, stage);
        QFETCH(OptText, picked);
        QCOMPARE(JobFormatters::pickAllowedFundingStage(series, stage), picked);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobFormatters)
#include "tst_jobformatters.moc"
